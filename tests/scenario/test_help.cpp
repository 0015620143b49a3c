// The help viewer on the installation's own FORM.HLP, opened from the main
// menu of a real FORMENT run and paged through.
#include <gtest/gtest.h>

#include "tests/scenario/harness.h"

namespace {

// The first screen from `from` on that shows the text, or -1.
int find_screen(const RunResult& r, const std::string& text, int from = 0) {
    for (int i = from; i < (int)r.screens.size(); i++)
        if (r.screens[i].has(text)) return i;
    return -1;
}

TEST(HelpViewer, PagesThroughTheInstalledHelpFile) {
    Install inst;
    // The sample report opens at A-1; F1 is the main menu, Alt-H its help.
    RunResult r =
        inst.run({"FORMENT", "SAMPLE.704"}, "F1 Alt-H PgDn PgDn PgDn PgUp PgUp PgUp PgUp Esc Esc N F3");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    int menu = find_screen(r, "Please Make a Selection");
    ASSERT_GE(menu, 0);
    int main_help = find_screen(r, "HELP: THE MAIN MENU", menu);
    ASSERT_EQ(main_help, menu + 1);   // Alt-H opens the main menu's page
    EXPECT_TRUE(r.screens[main_help + 1].has("HELP: THE PAGE END QUESTION"));
    EXPECT_TRUE(r.screens[main_help + 2].has("HELP: THE REPORT LIST"));
    // PgDn on the last page stays there; PgUp goes back page by page.
    EXPECT_TRUE(r.screens[main_help + 3].has("HELP: THE REPORT LIST"));
    EXPECT_TRUE(r.screens[main_help + 4].has("HELP: THE PAGE END QUESTION"));
    EXPECT_TRUE(r.screens[main_help + 5].has("HELP: THE MAIN MENU"));
    EXPECT_TRUE(r.screens[main_help + 6].has("HELP: PRINTING"));
    EXPECT_TRUE(r.screens[main_help + 7].has("HELP: THE ADDENDUM EDITOR"));
    // Esc closes the viewer: the menu is back as it was.
    EXPECT_TRUE(r.screens[main_help + 8].has("Please Make a Selection"));
    for (int row = 1; row < 25; row++)
        EXPECT_EQ(r.screens[main_help + 8].row(row), r.screens[menu].row(row)) << row;
}

}  // namespace
