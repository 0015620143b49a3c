// The single-page menu: letters and menu pages, the keys that choose, the
// print of the chosen pages (with the hidden ones, in copies, queued once),
// the stateline's selections, and Alt-B on the item whose pages are shown.
#include <algorithm>
#include <filesystem>

#include "formprt/items.h"
#include "formprt/single_page.h"
#include "formprt/stateline.h"
#include "lib/keys.h"
#include "lib/logon.h"
#include "tests/unit/formprt/formprt_fixture.h"

namespace {

class SinglePageMenu : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        st.printer = 1;
        st.item = 'B';
        clear_spage(0);
        clear_spage(1);
        make_single_page(1, 'A');
    }
    // Item A with `shown` blocks P1, P2, ... and hidden blocks H at the
    // given places (counted among all blocks); each block notes its name.
    void item_a(int shown, std::vector<int> hidden = {}) {
        std::string text = "V 110787\nT Item A\n";
        int n = 0;
        for (int b = 0; n < shown; b++) {
            bool h = std::find(hidden.begin(), hidden.end(), b) != hidden.end();
            std::string name = h ? "H" + std::to_string(b) : "P" + std::to_string(++n);
            text += (h ? "H " : "T ") + name + "\nN 1 1 1 0 0\nE C:\\OUT.TXT " + name + "\n*\n";
        }
        items[0].exists = true;
        items[0].printer = 1;
        items[0].path = pak_file("704-A.PAK", text);
    }
    std::string printed() {
        std::string t = drive.exists("OUT.TXT") ? drive.read("OUT.TXT") : "";
        std::string s;
        for (char c : t)
            if (c != '\r') s += c == '\n' ? ' ' : c;
        return s;
    }
    static int menu(const std::string& keys) {
        kbd_feed_script(keys);
        return single_page_menu(0);
    }
};

TEST_F(SinglePageMenu, ThirtyShownBlocksMakeTwoMenuPages) {
    item_a(30, {2});
    // Page 1: A to Z in two columns; PgDn: page 2 with A to D in one.
    kbd_feed_script("PgDn");
    until_keys_out([] { single_page_menu(0); });
    const SinglePage& sp = spage[0];
    EXPECT_EQ(sp.shown, 30);
    EXPECT_EQ(sp.pages, 2);
    EXPECT_EQ(sp.page, 2);
    EXPECT_EQ(sp.last_letter, 'D');
    EXPECT_EQ(sp.letter[2], 0);  // the hidden block
    EXPECT_EQ(sp.letter[27], 'A');
    EXPECT_EQ(sp.shownpg[27], 2);
    EXPECT_EQ(sp.first_block, 27);
    EXPECT_EQ(row(6), "              A P27");
    EXPECT_EQ(row(9), "              D P30");
    EXPECT_EQ(row(10), "");
    EXPECT_EQ(row(19), "                   Menu screen 2 of 2       Selected:   0 out of  30");
    EXPECT_EQ(row(22), " Enter: _  A-D PgUp/Dn Select   RETURN Execute   ESC Exit           ALT-H HELP");
    // PgDn on the last page wraps to the first: two columns, A to M and N to Z.
    clearkeys();
    kbd_feed_script("PgDn \"n\"");
    until_keys_out([] { single_page_menu(0); });
    EXPECT_EQ(spage[0].page, 1);
    EXPECT_EQ(spage[0].last_letter, 'Z');
    EXPECT_EQ(row(6).substr(0, 8), "  A P1  ");
    EXPECT_EQ(row(6).substr(42), "N P14");  // block 14: the hidden one is not counted
    EXPECT_EQ(row(18), "  M P13                                   Z P26");
    EXPECT_TRUE(spage[0].selected[14]);
    EXPECT_EQ(vid_cell(6, 42)[1], colour_attr(5));
    EXPECT_EQ(row(19).substr(44), "Selected:   1 out of  30");
    EXPECT_EQ(row(22).substr(0, 14), " Enter: N  A-Z");
}

TEST_F(SinglePageMenu, LettersChooseAndTheChosenPagesPrintWithTheHiddenOnes) {
    item_a(4, {2});
    // A and C chosen (C is the block after the hidden one), two copies.
    EXPECT_EQ(menu("\"a\" \"c\" \"2\" Esc"), KEY_ESC);
    EXPECT_EQ(printed(), "P1 H2 P3 P1 H2 P3 ");
    EXPECT_EQ(row(4), "                                     Item A");
    EXPECT_EQ(row(6), "              A P1");
    EXPECT_EQ(row(8), "              C P3");
    EXPECT_EQ(vid_cell(6, 14)[1], colour_attr(5));
    EXPECT_EQ(vid_cell(7, 14)[1], colour_attr(1));
    EXPECT_FALSE(st.infinite);
    // The selections stay for the next visit; Shift-F9 drops them all,
    // Shift-F10 chooses every shown block.
    EXPECT_TRUE(spage[0].selected[0]);
    EXPECT_EQ(menu("Shift-F9 Esc"), KEY_ESC);
    EXPECT_FALSE(any_selected(spage[0]));
    EXPECT_TRUE(spage[0].print[2]);
    std::filesystem::remove(drive.host("OUT.TXT"));
    EXPECT_EQ(menu("Shift-F10 Enter Esc"), KEY_ESC);  // Enter: the default copies (1)
    EXPECT_EQ(printed(), "P1 P2 H2 P3 P4 ");
}

TEST_F(SinglePageMenu, RefusedKeysAndNothingChosen) {
    item_a(3);
    long beeps = con_beep_count();
    // A letter past the last, PgDn with one menu page, a print of nothing.
    EXPECT_EQ(menu("\"d\" PgDn \"1\" Alt-0 Esc"), KEY_ESC);
    EXPECT_EQ(con_beep_count() - beeps, 4);
    EXPECT_FALSE(drive.exists("OUT.TXT"));
    EXPECT_FALSE(drive.exists("PRINTOUT/LPT1OUT.PRN"));
    EXPECT_FALSE(st.infinite);
    // Alt-B without a page chosen says what it needs.
    kbd_feed_script("Alt-B Enter Esc");
    single_page_menu(0);
    EXPECT_STREQ(err_msgx, "INFORMATIONAL: You must have at least one page selected for BUILD A PAK.");
    // F3 asks; yes leaves with F3 and the page order as it was.
    st.order_f = 'I';
    EXPECT_EQ(menu("F3 \"n\" F3 \"y\""), KEY_F3);
    EXPECT_EQ(st.order_f, 'I');
}

TEST_F(SinglePageMenu, AScriptWithoutShownBlocksIsAWarning) {
    items[0].exists = true;
    items[0].path = pak_file("704-A.PAK", "V 110787\nT A\nH Only\nN 1 1 1 0 0\nC 'x'\n*\n");
    kbd_feed_script("Enter");
    EXPECT_EQ(single_page_menu(0), KEY_ESC);
    EXPECT_STREQ(err_msgx, "WARNING: No single pages to select from this PAK.");
}

TEST_F(SinglePageMenu, ConfigurationCheckingOffShowsTheGeneralPrompt) {
    item_a(2);
    st.config_check = false;
    kbd_feed_script("Esc");
    single_page_menu(0);
    EXPECT_EQ(row(21), "          Press RETURN to process selected PAK.");
    EXPECT_EQ(row(3).substr(24, 13), "Config LOCKED");
}

TEST_F(SinglePageMenu, InfiniteCopiesRunPastNineUntilTheStopKey) {
    item_a(1);
    std::string text = drive.read("PAK/704-A.PAK");
    drive.write("PAK/704-A.PAK", text.insert(text.rfind('*'), "{ a copy\n"));
    std::string keys = "\"a\" Alt-0";
    for (int i = 0; i < 12; i++) keys += " Enter";
    kbd_feed_script(keys + " \"P\" \"Y\" Esc");
    EXPECT_EQ(single_page_menu(0), KEY_ESC);
    std::string p = printed();
    EXPECT_EQ(std::count(p.begin(), p.end(), 'P'), 12);
    EXPECT_EQ(st.sp_copy, '3');
    EXPECT_FALSE(st.infinite);
}

TEST_F(SinglePageMenu, WithQueuingOnAPrintOfThreeCopiesIsQueuedOnce) {
    item_a(3);
    pak_file("704-Q.PAK", "V 110787\nT Queue\nH Queue\nN 1 1 0 1 1\nE C:\\DATA\\PRINT.70Q &FILE&.704\n*\n");
    st.queue_f = 'Q';
    EXPECT_EQ(menu("\"a\" \"c\" \"3\" Esc"), KEY_ESC);
    EXPECT_EQ(drive.read("DATA/PRINT.70Q"), "TEST.704\r\n");
    EXPECT_FALSE(drive.exists("OUT.TXT"));
}

TEST_F(SinglePageMenu, TheStatelineCarriesTheSelection) {
    item_a(30);
    loadpak(items[0].path);
    letter_blocks(&spage[0]);
    SinglePage& sp = spage[0];
    sp.selected[1] = sp.selected[27] = sp.selected[29] = true;  // B on page 1, B and D on page 2
    std::string s = selection_text(sp);
    EXPECT_EQ(s, "@C@B" + std::string(22, '@'));
    SinglePage other = sp;
    std::fill(std::begin(other.selected), std::end(other.selected), false);
    apply_selection(&other, s);
    EXPECT_TRUE(std::equal(std::begin(sp.selected), std::end(sp.selected), std::begin(other.selected)));
    // A resumed run takes the stateline's selections and its block and copy.
    clear_spage(0);
    st.menu = MENU_SINGLE;
    st.selection = "@@A" + std::string(23, '@');
    st.sp_copy = '1';
    st.sp_block = 2;
    st.stateline = build_stateline('C');
    st.function = 'C';
    st.resuming = true;
    EXPECT_EQ(menu("\"1\" Esc"), KEY_ESC);
    EXPECT_EQ(printed(), "P3 ");
    EXPECT_FALSE(st.resuming);
}

TEST_F(SinglePageMenu, BuildingOverTheShownItemOpensTheMenuAgainOnTheNewScript) {
    item_a(3);
    // B chosen; Alt-B, Ctrl-A makes item A the target, Y, the title, Y to
    // overwrite; the menu then reads the Esc pushed for it.
    EXPECT_EQ(menu("\"b\" Alt-B Ctrl-A \"y\" \"Mine\" Enter \"y\""), KEY_ESC);
    EXPECT_EQ(getkey(), KEY_ENTER);
    EXPECT_EQ(items[0].title.substr(0, 8), "[CUSTOM ");
    EXPECT_EQ(items[0].title.substr(items[0].title.size() - 5), " Mine");
    EXPECT_FALSE(any_selected(spage[0]));
    kbd_feed_script("Esc");
    single_page_menu(0);
    EXPECT_EQ(spage[0].shown, 1);
    EXPECT_EQ(row(6), "              A P2");
}

}  // namespace
