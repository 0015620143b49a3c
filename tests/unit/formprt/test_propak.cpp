// Running print scripts: the page orders, repeat counts and jumps between
// blocks, labels, the copies loop, the file test and the compare, the
// modifiers of the printers, skipped commands, the stop key and queuing.
// Each block writes letters to a file, so the file shows what ran.
#include "formprt/channel.h"
#include "formprt/propak.h"
#include "formprt/stateline.h"
#include "lib/keys.h"
#include "tests/unit/formprt/formprt_fixture.h"

namespace {

class Propak : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        loadpt(1);  // printer 1: the matrix printer (kind 2, feed 0)
        st.config_check = false;  // the blocks' papers do not switch printers here
    }
    // A block: its title, its N line's numbers and its command lines.
    static std::string block(const std::string& title, const std::string& numbers,
                             const std::string& commands) {
        return "T " + title + "\nN " + numbers + "\n" + commands + "*\n";
    }
    static std::string pak(const std::string& blocks) { return "V 110787\nT Test\n" + blocks; }
    // Run the script (mode as propak's) into C:\RUN.OUT; what it wrote.
    std::string ran(const std::string& text, int mode = PAK_LOAD_RUN) {
        path = pak_file("T.PAK", text);
        drive.write("RUN.OUT", "");
        out.redirect = "C:\\RUN.OUT";
        prtopen();
        if (mode > 0) loadpak(path);
        propak(path, mode, false, 0, 0);
        prtclose();
        return drive.read("RUN.OUT");
    }
    std::string path;
};

TEST_F(Propak, PageOrders) {
    std::string five;
    for (char c : std::string("abcde")) five += block(std::string(1, c), "0 1 1 1 1", "C '" + std::string(1, c) + "'\n");
    struct Case {
        char order;
        std::string text;
        const char* want;
    } cases[] = {
        {'N', pak(five), "abcde"},
        {'I', pak(five), "edcba"},
        {'i', pak(block("one", "0 1 1 1 1", "C 'x'\n")), "x"},
        // Alternate: the blocks with an order key, in key order.
        {'A',
         pak(block("k2", "2 1 1 1 1", "C 'b'\n") + block("k0", "0 1 1 1 1", "C 'z'\n") +
             block("k1", "1 1 1 1 1", "C 'a'\n")),
         "ab"},
        // A gap in the keys loses none of the blocks after it.
        {'A',
         pak(block("k2", "2 1 1 1 1", "C 'b'\n") + block("k0", "0 1 1 1 1", "C 'z'\n") +
             block("k3", "3 1 1 1 1", "C 'c'\n") + block("k0", "0 1 1 1 1", "C 'y'\n") +
             block("k1", "1 1 1 1 1", "C 'a'\n")),
         "abc"},
    };
    for (const Case& c : cases) {
        st.order_f = c.order;
        EXPECT_EQ(ran(c.text), c.want) << c.order << " " << c.want;
    }
    st.order_f = 'X';
    EXPECT_EQ(error_of([&] { ran(pak(five)); }), "ERROR: SET_PAKORDER().");
}

TEST_F(Propak, RepeatCountsAndJumpsIntoAnotherBlock) {
    EXPECT_EQ(ran(pak(block("twice", "0 2 1 1 1", "C 'a'\n") + block("once", "0 1 1 1 1", "C 'b'\n"))),
              "aab");
    // G into another block: that block runs once to its end, the run goes
    // on after it; the first block's second repetition is not run.
    std::string jump = pak(block("first", "0 2 1 1 1", "C 'a'\nG THERE\nC 'z'\n") +
                           block("second", "0 3 1 1 1", "C 'b'\n: there\nC 'c'\n") +
                           block("third", "0 1 1 1 1", "C 'd'\n"));
    EXPECT_EQ(ran(jump), "acd");
    // One block alone (mode 2: block 1), the jump's block likewise ends it.
    EXPECT_EQ(ran(jump, 2), "bcbcbc");
    EXPECT_EQ(ran(jump, 1), "ac");
    // A label that is nowhere.
    std::string missing = pak(block("b", "0 1 1 1 1", "C 'a'\nG NOWHERE\n"));
    EXPECT_EQ(error_of([&] { ran(missing); }),
              "ERROR: Label missing. {B0 C1 [C:\\PAK\\T.PAK]}.");
}

TEST_F(Propak, TheCopiesLoop) {
    std::string text = pak(block("b", "0 1 1 1 1", ": TOP\nC 'x'\nL top\nC '.'\n: AGAIN\nC 'y'\nL AGAIN\n"));
    run.copies = 3;
    EXPECT_EQ(ran(text), "xxx.yyy");
    run.copies = 1;
    EXPECT_EQ(ran(text), "x.y");
}

TEST_F(Propak, TheFileTestAndTheCompare) {
    drive.write("THERE.TXT", "x");
    struct Case {
        const char* line;
        const char* want;  // "j" when it jumped
    } cases[] = {
        {"I \"Y\" \"C:\\THERE.TXT\" \"HIT\"", "j"},
        {"I \"N\" \"C:\\THERE.TXT\" \"HIT\"", "n"},
        {"I \"Y\" \"C:\\GONE.TXT\" \"HIT\"", "n"},
        {"I \"N\" \"C:\\GONE.TXT\" \"HIT\"", "j"},
        {"I \"?\" \"C:\\THERE.TXT\" \"HIT\"", "j"},
        {"J \"N\" \"abc\" \"==\" \"ABCDEF\" \"HIT\"", "j"},
        {"J \"Y\" \"abc\" \"==\" \"ABCDEF\" \"HIT\"", "n"},
        {"J \"N\" \"abc\" \"!=\" \"ABCDEF\" \"HIT\"", "n"},
        {"J \"Y\" \"abd\" \"!=\" \"abc\" \"HIT\"", "j"},
        {"J \"Y\" \"\" \"==\" \"\" \"HIT\"", "j"},
        {"J \"Y\" \"\" \"==\" \"b\" \"HIT\"", "n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ran(pak(block("b", "0 1 1 1 1", std::string(c.line) + "\nC 'n'\n: HIT\nC 'j'\n")))
                      .substr(0, 1),
                  c.want)
            << c.line;
    struct Bad {
        const char* line;
        const char* error;
    } bad[] = {
        {"I \"Y\" \"C:\\THERE.TXT\"", "ERROR: Bad I line. {B0 C0 [C:\\PAK\\T.PAK]}."},
        {"J \"N\" \"a\" \"==\" \"b\"", "ERROR: Bad J line. {B0 C0 [C:\\PAK\\T.PAK]}."},
        {"J \"N\" \"a\" \"<\" \"b\" \"HIT\"", "ERROR: Bad J line. {B0 C0 [C:\\PAK\\T.PAK]}."},
    };
    for (const Bad& b : bad)
        EXPECT_EQ(error_of([&] { ran(pak(block("b", "0 1 1 1 1", std::string(b.line) + "\n: HIT\n"))); }),
                  b.error)
            << b.line;
}

TEST_F(Propak, ModifiersChooseThePrinters) {
    // Printer 1 is of kind 2 with feed 0; printer 2 of kind 3 with feed 1.
    std::string text = pak(block("b", "0 1 1 1 1", "C2 '2'\nC3 '3'\nC23 'k'\nC,0 'f'\nC,1 'g'\nC3,1 'h'\nC 'a'\n"));
    EXPECT_EQ(ran(text), "2kfa");
    st.printer = 2;
    EXPECT_EQ(ran(text), "3kgha");
}

TEST_F(Propak, ACommandWhoseSubstitutionFailsIsSkipped) {
    kbd_feed_script("Enter");
    std::string got = ran(pak(block("b", "0 1 1 1 1", "E C:\\&NOPE&.TXT x\nC 'a'\n")));
    EXPECT_EQ(got, "a");
    EXPECT_STREQ(err_msgx, "WARNING: hard_replace() block 0, com 0 <EC:\\&NOPE&.TXT x>.");
    EXPECT_FALSE(drive.exists("&NOPE&.TXT"));
    EXPECT_FALSE(drive.exists(".TXT"));
}

TEST_F(Propak, TheStopKey) {
    std::string text = pak(block("b", "0 1 1 1 1", "C 'a'\nC 'b'\n"));
    // P and yes: the print stops before its first command and the
    // printer's stop sequence (a form feed) is sent.
    kbd_feed_script("\"p\" \"Y\"");
    EXPECT_EQ(ran(text), "\x0C");
    EXPECT_TRUE(run.stop);
    run.stop = false;
    // P and no: the print goes on.
    kbd_feed_script("\"P\" \"N\"");
    EXPECT_EQ(ran(text), "ab");
    EXPECT_FALSE(run.stop);
    // Keys the program pushed back are neither read nor lost; a key
    // script's next key that is no P is kept for what follows.
    pushkey(KEY_F3);
    kbd_feed_script("\"x\"");
    EXPECT_EQ(ran(text), "ab");
    EXPECT_EQ(getkey(), KEY_F3);
    EXPECT_EQ(getkey(), 'x');
    pushkey(KEY_F3);
    kbd_feed_script("\"P\" \"Y\"");
    EXPECT_EQ(ran(text), "\x0C");
    EXPECT_EQ(getkey(), KEY_F3);
    expect_all_keys_used();
}

TEST_F(Propak, QueuingRunsTheQueueScriptInstead) {
    allocvalues();
    fp.rpt_path = "C:\\DATA\\TEST.704";
    st.queue_f = 'Q';
    st.menu = MENU_MAIN;
    std::string item = pak(block("b", "0 1 1 1 1", "C 'a'\n"));
    pak_file("704-Q.PAK", pak("H Queue\nN 1 1 1 1 1\nE C:\\DATA\\PRINT.70Q &FILE&.704\n*\n"));
    EXPECT_EQ(ran(item), "");
    EXPECT_EQ(drive.read("DATA/PRINT.70Q"), "TEST.704\r\n");
    // The report keeps the stateline the queue prints it with.
    ASSERT_EQ(loadrpt("C:\\DATA\\TEST.704"), 0);
    char stored[STATE_LINE_SIZE];
    stored_stateline(stored);
    EXPECT_EQ(std::string(stored).substr(0, 25), "Q~A1~0000NF1F01TF0000FFFF");
    // The item's own script is loaded again.
    EXPECT_EQ(pak_table.path, path);
    // Without the queue script: a warning, and nothing printed.
    drive.write("PAK/704-Q.PAK", "");
    std::filesystem::remove(drive.host("PAK/704-Q.PAK"));
    kbd_feed_script("Enter");
    EXPECT_EQ(ran(item), "");
    EXPECT_STREQ(err_msgx, "WARNING: Q PAK not found ......... will continue.");
}

}  // namespace
