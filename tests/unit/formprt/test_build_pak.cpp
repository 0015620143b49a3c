// Custom print scripts: what is written reads back to the same blocks
// (long printer sequences, modifiers, every command type), the page order
// I, the title line's date, the questions of Alt-B, the item table, and a
// save that fails at any step keeping the file that was there.
#include <cerrno>

#include "formprt/build_pak.h"
#include "formprt/items.h"
#include "formprt/single_page.h"
#include "lib/keys.h"
#include "tests/support/fault_seam.h"
#include "tests/unit/formprt/formprt_fixture.h"

namespace {

class BuildPak : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        fault_plan.reset();
        clear_spage(0);
        clear_spage(1);
        make_single_page(1, 'A');
        st.item = 'B';
    }
    void TearDown() override {
        fault_plan.reset();
        PrintTest::TearDown();
    }
    // Item A's script loaded, with every shown block chosen.
    void load_all(const std::string& text) {
        items[0].exists = true;
        items[0].printer = 2;
        items[0].path = pak_file("704-A.PAK", text);
        loadpak(items[0].path);
        letter_blocks(&spage[0]);
        for (int b = 0; b < pak_table.count; b++) spage[0].selected[b] = spage[0].letter[b] != 0;
    }
    // The custom text of the chosen blocks, written and loaded again.
    std::string write_and_reload(bool inverted = false) {
        std::string why;
        std::string text = custom_pak_text(spage[0], "[CUSTOM 3-15-91] ABC", inverted, &why);
        EXPECT_NE(text, "") << why;
        EXPECT_EQ(save_custom_pak("C:\\PAK\\704-E.PAK", text), 0);
        // Loading it again must not end in the reader's error box.
        kbd_feed_script("Enter");
        ExitTrap t = trap_exit([] { loadpak("C:\\PAK\\704-E.PAK"); });
        set_exit_routine(throwing_exit_routine);
        kbd_clear();
        EXPECT_EQ(t.code, -1) << err_msgx << "\n" << text;
        return text;
    }
    static void expect_same_blocks(const PakTable& a, const PakTable& b) {
        ASSERT_EQ(a.count, b.count);
        for (int i = 0; i < a.count; i++) {
            const PakBlock &x = a.block[i], &y = b.block[i];
            EXPECT_EQ(x.title, y.title);
            EXPECT_EQ(x.hidden, y.hidden);
            EXPECT_EQ(x.order, y.order);
            EXPECT_EQ(x.repeat, y.repeat);
            EXPECT_EQ(x.page_type, y.page_type);
            EXPECT_EQ(x.draft_paper, y.draft_paper);
            EXPECT_EQ(x.final_paper, y.final_paper);
            ASSERT_EQ(x.count, y.count) << x.title;
            for (int c = 0; c < x.count; c++) {
                EXPECT_EQ(x.cmd[c], y.cmd[c]) << x.title << " " << c;
                EXPECT_EQ(x.mask1[c], y.mask1[c]) << x.title << " " << c;
                EXPECT_EQ(x.mask2[c], y.mask2[c]) << x.title << " " << c;
            }
        }
    }
};

const char EVERY_COMMAND[] =
    "V 110787\nT Item A\n"
    "T Form page 1\nN 1 1 1 0 0\n"
    "C3,1 27 \"&l1H\"\nC,2 27 'E'\nC 27 'C' NUL 11 34 \"a\"\"b\" 200 255\nC\n"
    "P 1\nP 3 7\nA 1 2 3 4 5 6 'N' 8\nX 0 \"Bye\"\nX NUL 12\n"
    ": top\nG top\nL top\nI \"Y\" \"C:\\X.TXT\" \"top\"\n"
    "J \"N\" \"a \"\"q\"\"\" \"==\" \"b\" \"L1\"\n"
    "B2 C:\\FILE.TXT /T\nD LPT1:\nE C:\\OUT.TXT a line\nK C:\\OLD.TXT\nO PROG.EXE x\n"
    "S dir\nW PROG.EXE\nZ PROG.EXE\n{ a note\n{\n"
    "*\n"
    "H The hidden one\nN 0 2 0 1 1\nC 12\n*\n"
    "T Large numbers\nN 40000 2 65535 255 3\nC 1\n*\n";

TEST_F(BuildPak, WrittenAndLoadedAgainGivesTheSameBlocks) {
    load_all(EVERY_COMMAND);
    PakTable before = pak_table;
    std::string text = write_and_reload();
    expect_same_blocks(before, pak_table);
    EXPECT_EQ(pak_table.title, "[CUSTOM 3-15-91] ABC");
    // The lines as written: CR LF, the head, texts in quotes, the modifiers.
    EXPECT_EQ(text.substr(0, 104),
              "V 071387\r\n\r\n  THIS CUSTOM PAK MADE BY BUILD-PAK FROM PRINT.\r\n\r\n"
              "T [CUSTOM 3-15-91] ABC\r\n\r\nT Form page 1\r\n");
    EXPECT_NE(text.find("\r\nC3,1 27 \"&l1H\"\r\nC,2 27 'E'\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nC 27 'C' NUL 11 \"\"\"a\"\"b\" 200 255\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nX 0 \"Bye\"\r\nX NUL 12\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nA 1 2 3 4 5 6 78 8\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nN 40000 2 65535 255 3\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nH The hidden one\r\n"), std::string::npos);
}

TEST_F(BuildPak, TheJLine) {
    load_all("V 110787\nT A\nT Page\nN 1 1 1 0 0\nJ \"N\" \"a\" \"==\" \"b\" \"L1\"\n*\n");
    std::string why;
    std::string text = custom_pak_text(spage[0], "T", false, &why);
    EXPECT_NE(text.find("\r\nJ \"N\" \"a\" \"==\" \"b\" \"L1\"\r\n"), std::string::npos) << text;
}

TEST_F(BuildPak, OnlyTheChosenAndTheHiddenBlocksAreKept) {
    load_all("V 110787\nT A\nT One\nN 1 1 1 0 0\nC 1\n*\nH Two\nN 2 1 1 0 0\nC 2\n*\n"
             "T Three\nN 3 1 1 0 0\nC 3\n*\n");
    spage[0].selected[0] = false;
    write_and_reload();
    ASSERT_EQ(pak_table.count, 2);
    EXPECT_EQ(pak_table.block[0].title, "Two");
    EXPECT_EQ(pak_table.block[1].title, "Three");
}

TEST_F(BuildPak, WithOrderIThePagesAreWrittenFromTheLastToTheFirst) {
    std::string blocks;
    for (int i = 0; i < 5; i++)
        blocks += "T B" + std::to_string(i) + "\nN 1 1 1 0 0\nC " + std::to_string(i + 1) + "\n*\n";
    st.order_f = 'I';
    load_all("V 110787\nT A\n" + blocks);
    EXPECT_EQ(pak_table.block[0].title, "B4");  // the order the menu shows
    write_and_reload(true);
    // Read in the same order, the custom script prints them as they were seen.
    for (int i = 0; i < 5; i++) EXPECT_EQ(pak_table.block[i].title, "B" + std::to_string(4 - i));
    st.order_f = 'N';
    loadpak("C:\\PAK\\704-E.PAK");
    EXPECT_EQ(pak_table.block[0].title, "B0");
}

TEST_F(BuildPak, LongPrinterSequencesLoadAgain) {
    // Lines of 119 characters of control bytes, as an office's laser
    // printer needs them; written one decimal number to a byte they would
    // pass the reader's limit.
    std::string many = "C";
    while (many.size() < 116) many += " 1";
    std::string text = "V 110787\nT A\nT Laser set-up\nN 1 1 1 0 0\n" + many + "\n" +
                       "C3 27 \"(s0p16.67h8.5v0s0b0T\" 27 \"&l6D\" 27 \"&a0L\" 27 \"&l0E\" 27 \"(10U\" 27 \"&k2G\" "
                       "27 \"*t300R\"\n*\n";
    load_all(text);
    PakTable before = pak_table;
    write_and_reload();
    expect_same_blocks(before, pak_table);
}

TEST_F(BuildPak, AByteStringNoLineHoldsGoesOnInCommandsOfItsOwn) {
    // 128 escape bytes and a long text with quotes, printer modifiers on it.
    load_all("V 110787\nT A\nT Page\nN 1 1 1 0 0\nC 1\n*\n");
    PakBlock& b = pak_table.block[0];
    b.cmd[0] = "C" + std::string(PAK_BYTES_MAX, '\x1B');
    b.mask1[0] = 0x08;
    b.cmd[1] = "C" + std::string(60, '"') + std::string(60, 'x');
    b.mask2[1] = 0x02;
    b.count = 2;
    std::string sent = b.cmd[0].substr(1) + b.cmd[1].substr(1);
    write_and_reload();
    ASSERT_EQ(pak_table.count, 1);
    const PakBlock& r = pak_table.block[0];
    ASSERT_GT(r.count, 2);
    std::string got;
    for (int c = 0; c < r.count; c++) {
        EXPECT_EQ(r.cmd[c][0], 'C');
        got += r.cmd[c].substr(1);
        // Every piece keeps the modifiers of the command it came from.
        bool first = got.size() <= (size_t)PAK_BYTES_MAX;
        EXPECT_EQ(r.mask1[c], first ? 0x08 : 0) << c;
        EXPECT_EQ(r.mask2[c], first ? 0 : 0x02) << c;
    }
    EXPECT_EQ(got, sent);
}

TEST_F(BuildPak, WhatNoPakCanHoldIsRefusedAndNothingIsWritten) {
    load_all("V 110787\nT A\nT Page\nN 1 1 1 0 0\nC 1\n*\n");
    // An exit message no line holds: an X command cannot be split.
    pak_table.block[0].cmd[0] = "X" + std::string(1, '\x01') + std::string(PAK_BYTES_MAX - 1, '\x02');
    std::string why;
    EXPECT_EQ(custom_pak_text(spage[0], "T", false, &why), "");
    EXPECT_EQ(why, "Command too long for a PAK line in block [Page]");
    // 34 commands whose bytes need two lines each are too many for a block.
    PakBlock& b = pak_table.block[0];
    for (int c = 0; c < PAK_COMMANDS; c++) b.cmd[c] = "C" + std::string(40, '\x1B');
    b.count = PAK_COMMANDS;
    EXPECT_EQ(custom_pak_text(spage[0], "T", false, &why), "");
    EXPECT_EQ(why, "Too many commands in block [Page]");
}

TEST_F(BuildPak, TheTitleLineCarriesTheDate) {
    EXPECT_EQ(custom_title(DosDate{1991, 3, 15, 5}, "ABC"), "[CUSTOM 3-15-91] ABC");
    EXPECT_EQ(custom_title(DosDate{2001, 12, 1, 6}, "ABC"), "[CUSTOM 12-1-101] ABC");
    EXPECT_EQ(custom_title(DosDate{2001, 12, 1, 6}, "  "), "[CUSTOM 12-1-101]");
    load_all("V 110787\nT A\nT Page\nN 1 1 1 0 0\nC 1\n*\n");
    std::string why;
    std::string text = custom_pak_text(spage[0], custom_title(DosDate{1991, 3, 15, 5}, "ABC"), false, &why);
    EXPECT_NE(text.find("\r\nT [CUSTOM 3-15-91] ABC\r\n\r\n"), std::string::npos);
}

TEST_F(BuildPak, CtrlEMakesItemETheTargetAndTheMenuHasIt) {
    load_all("V 110787\nT A\nT Page\nN 1 1 1 0 0\nC 1\n*\n");
    // Ctrl-E, Y, the title; item E did not exist: no overwrite question.
    kbd_feed_script("Ctrl-E \"y\" \"Two pages\" Enter");
    build_a_pak(0);
    EXPECT_EQ(row(21).substr(0, 21), "   BUILD CUSTOM PAK: ");
    ASSERT_TRUE(drive.exists("PAK/704-E.PAK"));
    const PrintItem& e = items[4];
    EXPECT_TRUE(e.exists);
    EXPECT_EQ(e.path, "C:\\PAK\\704-E.PAK");
    EXPECT_EQ(e.title.substr(0, 8), "[CUSTOM ");
    EXPECT_EQ(e.title.substr(e.title.size() - 10), " Two pages");
    EXPECT_EQ(e.printer, 2);  // item A's
    int printer;
    std::string title;
    ASSERT_TRUE(probe_pak(e.path, &printer, &title));
    EXPECT_EQ(title, e.title);
    EXPECT_EQ(key_stack.top, -1);  // the menu shown stays
}

TEST_F(BuildPak, NoAndEscWriteNothing) {
    load_all("V 110787\nT A\nT Page\nN 1 1 1 0 0\nC 1\n*\n");
    pak_file("704-C.PAK", "old");
    for (const char* keys : {"\"n\"", "Esc", "\"y\" Esc", "\"y\" \"x\" Enter \"n\"", "\"y\" \"x\" Enter Esc"}) {
        kbd_feed_script(keys);
        build_a_pak(0);
        EXPECT_EQ(drive.read("PAK/704-C.PAK"), "old") << keys;
        EXPECT_FALSE(items[2].exists) << keys;
    }
    // The overwrite question rings the bell; yes replaces the file.
    long beeps = con_beep_count();
    kbd_feed_script("\"y\" \"x\" Enter \"y\"");
    build_a_pak(0);
    EXPECT_EQ(con_beep_count() - beeps, 1);
    EXPECT_EQ(drive.read("PAK/704-C.PAK").substr(0, 8), "V 071387");
    // C's pages are a new script's: D stands for them.
    EXPECT_TRUE(items[2].exists);
    EXPECT_EQ(items[3].title, "Single page menu for above item C.");
}

TEST_F(BuildPak, ASaveThatFailsAtAnyStepKeepsTheOldFile) {
    load_all("V 110787\nT A\nT Page\nN 1 1 1 0 0\nC 1\n*\n");
    pak_file("704-E.PAK", "old");
    fault_plan.reset();
    ASSERT_EQ(save_custom_pak("C:\\PAK\\704-F.PAK", "V 071387\r\n"), 0);
    size_t steps = fault_plan.trace.size();
    ASSERT_GE(steps, 4u);
    for (size_t n = 0; n + 1 < steps; n++) {
        fault_plan.fail_call((int)n, ENOSPC);
        kbd_feed_script("Ctrl-E \"y\" \"x\" Enter \"y\" Enter");
        build_a_pak(0);
        EXPECT_EQ(drive.read("PAK/704-E.PAK"), "old") << n;
        EXPECT_STREQ(err_msgx,
                     "WARNING: build_a_pak() file write error [C:\\PAK\\704-E.PAK]: the file there is as it was.")
            << n;
        EXPECT_FALSE(items[4].exists) << n;
    }
    // The last step commits the folder: the new file is in place by then.
    fault_plan.fail_call((int)steps - 1, EIO);
    kbd_feed_script("Ctrl-E \"y\" \"x\" Enter \"y\"");
    build_a_pak(0);
    EXPECT_EQ(drive.read("PAK/704-E.PAK").substr(0, 8), "V 071387");
    EXPECT_TRUE(items[4].exists);
}

}  // namespace
