// The sections menu of the addendum: the "*" of sections with text of their
// own, choosing by hot key, the section's field as the current one while it
// is open (none for the beginning and ending addenda), and the menu coming
// back on the last choice.
#include "tests/unit/forment/addendum_fixture.h"

namespace {

class AddendumMenu : public AddendumTest {
  protected:
    void SetUp() override {
        AddendumTest::SetUp();
        all_sections_empty();
        nav.cur_page = PAGE_H1;
        nav.cur_letter = 'H';
        ed.cur_field = 3;
        std::strcpy(ed.cur_field_code, "H-1-4");
    }
    // The menu's row of a section.
    static std::string item(int s) { return cells(7 + s, 20, 30); }
};

TEST_F(AddendumMenu, SectionsWithTextOfTheirOwnAreMarked) {
    set_section(3, {{"own words"}});
    set_section(4, {{"boilerplate", TL_DEFAULT | TL_PARA_END}});
    until_keys_out([] { addendum_menu(); });
    EXPECT_EQ(item(3), "* C. Subject Property Comments");
    EXPECT_EQ(item(4), "  H. General Comments         ");
    EXPECT_EQ(item(0), "  1. <Beginning Addenda>      ");
    EXPECT_EQ(cells(5, 28, 24), "ADDENDUM WRITER SECTIONS");
}

TEST_F(AddendumMenu, AChosenSectionIsEditedWithItsFieldAsTheCurrentOne) {
    struct Case {
        const char* keys;
        int section;
        const char* code;
        int page, field;
    } cases[] = {
        {"\"b\" Enter", 1, "B-2-13", PAGE_B2, 12},
        {"\"C\" Enter", 2, "C-1-10", PAGE_C1, 9},
        {"\"l\" Enter", 5, "L-1-1", PAGE_L1, 0},
        {"\"2\" Enter", 6, "", 0, 0},
        {"\"1\" Enter", 0, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        until_keys_out([&] { kbd_feed_script(c.keys), addendum_menu(); });
        EXPECT_TRUE(te.in_addendum);
        EXPECT_EQ(pe.section, c.section);
        EXPECT_STREQ(ed.cur_field_code, c.code);
        EXPECT_EQ(nav.cur_page, c.page);
        EXPECT_EQ(ed.cur_field, c.field);
        EXPECT_EQ(cells(12, 34, 10), " ADDENDUM ");
        te.in_addendum = false;
        screen.win_depth = -1;
        nav.cur_page = PAGE_H1;
        ed.cur_field = 3;
        std::strcpy(ed.cur_field_code, "H-1-4");
    }
}

TEST_F(AddendumMenu, TheMenuComesBackOnTheLastChoiceAndLeavesThePlaceAsItWas) {
    kbd_feed_script("\"h\" Enter \"typed\" F3 Down Enter Esc Esc");
    addendum_menu();
    expect_all_keys_used();
    EXPECT_EQ(texts(4), std::vector<std::string>{"typed"});
    EXPECT_EQ(adm.menu_choice, 5);  // Down from H, then Esc in the window
    EXPECT_EQ(nav.cur_page, PAGE_H1);
    EXPECT_EQ(ed.cur_field, 3);
    EXPECT_STREQ(ed.cur_field_code, "H-1-4");
    EXPECT_EQ(screen.win_depth, -1);
    until_keys_out([] { addendum_menu(); });
    EXPECT_EQ(attr_at(7 + 5, 20), attr(5));  // the current item
    EXPECT_EQ(item(4)[0], '*');
}

}  // namespace
