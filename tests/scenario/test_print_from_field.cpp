// Printing from a field, as the appraiser does it: Alt-P in a field of the
// form saves the report, hands it to FORMPRT with FORMENT's return command
// line, and FORMENT comes back on the field Alt-P was pressed in, on an
// ordinary page and inside a market grid column.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/scenario/harness.h"

namespace {

// Header bytes of the resume position: section letter, page within the
// section, field.
constexpr int POS_SECTION = 18, POS_PAGE = 19, POS_FIELD = 20;

TEST(PrintFromField, FormentComesBackOnTheFieldAltPWasPressedIn) {
    // Each script starts on A-1-1 of a new report: Up shows A-1's page end
    // question, where Esc is no answer and Y goes on to B-1; F10 and a
    // section letter jump, Down moves to the field, the text is typed and
    // Alt-P prints.  The key script is typed once across the session:
    // FORMPRT's main print menu takes F3 and Y and hands back; back in
    // FORMENT, on that field, the keys after them end it: Up goes to the
    // field before, Esc asks to leave without saving and Y leaves.
    struct Case {
        const char* report;
        const char* to_field;
        const char* code;
        const char* typed;
        char section;
        int field;
    } cases[] = {
        {"STORIES.704", "F10 \"C\" Down Down", "C-1-3", "2 STORIES", 'C', 2},
        {"GRID.704", "F10 \"F\" Down", "F-1-57", "9 Oak Lane", 'F', 56},
    };
    Install inst;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::string keys = std::string("Up Esc \"Y\" ") + c.to_field + " \"" + c.typed +
                           "\" Alt-P F3 \"Y\" Up Esc \"Y\"";
        RunResult r = inst.run({"FORMENT", c.report}, keys);
        ASSERT_EQ(r.exit_code, 0) << r.err;

        // One hand-over to the print program, and FORMENT after it.
        int handovers = 0;
        const Screen* back = nullptr;
        bool printed = false;
        for (const Screen& s : r.screens) {
            if (s.program == "forment" && s.has("Loading Print Program...")) handovers++;
            if (s.program == "formprt") printed = true;
            if (printed && s.program == "forment" && !back) back = &s;
        }
        EXPECT_EQ(handovers, 1);
        ASSERT_TRUE(printed);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->row(0).substr(0, strlen(c.code) + 1), std::string(c.code) + " ");
        EXPECT_TRUE(back->has(c.typed));
        EXPECT_TRUE(r.screen_has("Exit Without Saving? (Y/N)"));

        // The report as it was handed over: the text and where it stood.
        std::string dos = std::string("C:\\DATA\\") + c.report;
        std::string bytes = inst.read(dos);
        ASSERT_GT(bytes.size(), (size_t)POS_FIELD);
        EXPECT_NE(bytes.find(c.typed), std::string::npos);
        EXPECT_EQ(bytes[POS_SECTION], c.section);
        EXPECT_EQ(bytes[POS_PAGE], 0);
        EXPECT_EQ((unsigned char)bytes[POS_FIELD], c.field);
        EXPECT_EQ(r.return_cmd, std::string("C:\\FORMS\\FORMENT ") + c.report);
    }
}

}  // namespace
