// Message boxes, the stop question, line input, the critical-error box on a
// printer that fails, the text helpers and the exit check.
#include "formprt/crit.h"
#include "formprt/prompts.h"
#include "formprt/text.h"
#include "lib/keys.h"
#include "platform/dosfs.h"
#include "tests/unit/formprt/formprt_fixture.h"

namespace {

// These tests feed scripted keys to the message boxes and prompts, then compare the screen rows,
// beep counts, cursor position and return values. A call with enough keys runs to its end and
// shows what is restored afterwards; a call wrapped in until_keys_out stops while still waiting
// for a key, so the box or prompt can be read from the screen. The fixture derived from this one
// adds a failing printer, which makes a DOS write raise the critical-error box. Unread keys matter
// as much as read ones, since they show exactly which key ended a wait.
class Messages : public FormprtTest {
  protected:
    // Keys left unread in the script.
    static bool keys_left() { return kbd_waiting() != 0; }
};

TEST_F(Messages, AOneLineWarningIsABoxOfThreeRows) {
    putstr(11, 0, "under the box", 1);
    // Enter takes the box away and the screen under it comes back.
    kbd_feed_script("Enter");
    warning("Disk %c is full", 'C');
    EXPECT_EQ(row(11), "under the box");
    // No key is fed this time, so the box is still up when the wait breaks off. It starts at
    // column 5, which leaves the first five letters of the row beneath visible.
    until_keys_out([] { warning("Disk %c is full", 'C'); });
    EXPECT_EQ(row(9), "");
    EXPECT_EQ(row(10), "     ┌───────────────────────── Warning Message ──────────────────────────┐");
    EXPECT_EQ(row(11), "under│WARNING: Disk C is full.                                            │");
    EXPECT_EQ(row(12), "     └───────────────────── Press RETURN to continue ─────────────────────┘");
    EXPECT_EQ(row(13), "");
    EXPECT_EQ(vid_cell(11, 6)[1], colour_attr(9));
}

TEST_F(Messages, CtrlVDismissesWarningsAndErrorsButNotInformation) {
    kbd_feed_script("Ctrl-V Enter");
    warning("Check the paper");
    EXPECT_TRUE(keys_left());  // Enter is still to come
    kbd_clear();
    kbd_feed_script("Ctrl-V");
    // Left with Ctrl-V, an error still ends through the exit routine, but with code 0 and no text.
    ExitTrap t = trap_exit([] { error("Cannot go on"); });
    EXPECT_EQ(t.code, 0);
    EXPECT_EQ(t.message, "");
    set_exit_routine(throwing_exit_routine);
    // Information ignores the first two keys, so the script is empty only once Enter has been
    // taken.
    kbd_feed_script("Ctrl-V Alt-P Enter");
    long beeps = con_beep_count();
    info("Ready");
    EXPECT_FALSE(keys_left());
    EXPECT_EQ(con_beep_count() - beeps, 3);  // one for each key it read
}

// The text is 10 times 41 characters, plus the prefix. The cut message fills ERR_MSGX_SIZE
// characters, so the buffer needs one more byte for the terminator.
TEST_F(Messages, ALongMessageIsCutToItsBufferAndTheBoxStillShows) {
    std::string word(40, 'w');
    std::string text;
    for (int i = 0; i < 10; i++) text += word + " ";
    until_keys_out([&] { warning("%s", text.c_str()); });
    EXPECT_EQ(std::strlen(err_msgx), (size_t)ERR_MSGX_SIZE);
    EXPECT_EQ(std::string(err_msgx).substr(0, 9), "WARNING: ");
    int lines = wraplines(err_msgx, MSG_LEFT, MSG_RIGHT);
    // The bottom border follows the top row and the wrapped lines. Three bytes are compared
    // because the corner is one character of three bytes in UTF-8.
    EXPECT_EQ(row(MSG_TOP + lines + 1).substr(5, 3), "└");
    // An error box of such a length ends through the exit routine.
    kbd_clear();
    EXPECT_EQ(error_of([&] { error("%s", text.c_str()); }).size(), (size_t)ERR_MSGX_SIZE);
}

// Columns 5 to 74 are 70 wide and the two borders take one each, which leaves 68 for text. In the
// sixth case the leading blank is the only place to break, so it uses up a line, and the 80
// letters then take 68 and 12. The last case would need 148 lines and is held at MSG_LINES_MAX.
TEST_F(Messages, Wraplines) {
    struct Case {
        std::string text;
        int lines;
    } cases[] = {
        {"", 0},
        {std::string(68, 'x'), 1},
        {std::string(69, 'x'), 2},                                // no blank: cut at the width
        {std::string(60, 'x') + " " + std::string(20, 'y'), 2},  // broken at the blank
        {std::string(68, 'x') + " " + std::string(68, 'y'), 2},  // the blank after a full line
        {" " + std::string(80, 'x'), 3},                          // a blank first, then no blank
        {std::string(10000, 'x'), MSG_LINES_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(wraplines(c.text.c_str(), 5, 74), c.lines) << c.text;
}

TEST_F(Messages, FatalTextsAreUpperCaseOnOneLine) {
    // The tab turns into a blank, the trailing line end and blanks go, and the full stop is added
    // after that trimming.
    EXPECT_EQ(error_of([] { fatal("prtopen()\topen error\r\n  "); }), "ERROR: PRTOPEN() OPEN ERROR.");
}

// Enter, Y and F3 all mean stop, and only N declines. Esc is refused with a beep like any other
// wrong key, so it cannot be used to back out.
TEST_F(Messages, AskStop) {
    struct Case {
        const char* keys;
        int answer;
        int beeps;
    } cases[] = {{"Enter", 1, 0}, {"\"y\"", 1, 0}, {"F3", 1, 0}, {"\"n\"", 0, 0},
                 {"\"x\" Esc \"N\"", 0, 2}};
    for (const Case& c : cases) {
        kbd_feed_script(c.keys);
        gotorc(5, 7);
        long beeps = con_beep_count();
        EXPECT_EQ(askstop(), c.answer) << c.keys;
        EXPECT_EQ(con_beep_count() - beeps, c.beeps) << c.keys;
        EXPECT_EQ(row(24), "") << c.keys;
        int r, col;
        readcursor(&r, &col);
        // Row and column are packed into one number: row 5, column 7 gives 507, so the prompt must
        // put the cursor back where it was.
        EXPECT_EQ(r * 100 + col, 507) << c.keys;
    }
    kbd_feed_script("\"q\"");
    until_keys_out([] { askstop(); });
    EXPECT_EQ(row(24), "Do you want to stop. Y/N <Y> _");
}

// A refused character beeps and is left out while the input goes on. The same happens to a
// character beyond the maximum: with 3, the d of abcd is dropped. Backspace beeps when there is
// nothing to delete, and in the hidden class it deletes nothing at all.
TEST_F(Messages, GetlineClasses) {
    struct Case {
        int cls;
        int max;
        const char* keys;
        const char* result;
        int beeps;
    } cases[] = {
        {GL_FILENAME, 12, "\"A b$\" Enter", "Ab$", 1},   // a blank is no file-name character
        {GL_PRINTABLE, 12, "\"A b\" Enter", "A b", 0},
        {GL_PATH, 12, "\"C:\\\\X.7*\" Enter", "C:\\X.7", 1},
        {GL_PATTERN, 12, "\"*.70?\" Enter", "*.70?", 0},
        {GL_WILD, 12, "\"*.7\" Enter", "*7", 1},
        {GL_ALLOWED, 12, "\"12x3\" Enter", "123", 1},
        {GL_PRINTABLE, 3, "\"abcd\" Enter", "abc", 1},
        {GL_PRINTABLE, 8, "\"ab\" Backspace \"c\" Enter", "ac", 0},
        {GL_HIDDEN, 8, "\"ab\" Backspace Enter", "ab", 1},
        {GL_PRINTABLE, 8, "Backspace Enter", "", 1},
    };
    for (const Case& c : cases) {
        kbd_feed_script(c.keys);
        char buf[16];
        long beeps = con_beep_count();
        int n = getline(buf, c.max, 0, c.cls, 1, "0123456789");
        EXPECT_STREQ(buf, c.result) << c.keys;
        EXPECT_EQ(n, (int)std::strlen(c.result)) << c.keys;
        EXPECT_EQ(con_beep_count() - beeps, c.beeps) << c.keys;
    }
    kbd_feed_script("\"ab\" Esc");
    char buf[16];
    // Esc discards what was typed and returns 1 with code 27 in the buffer. One ordinary character
    // also returns 1, so a caller has to look at the first byte to tell them apart.
    EXPECT_EQ(getline(buf, 8, 0, GL_PRINTABLE, 1, nullptr), 1);
    EXPECT_EQ(buf[0], 27);
    // Echo at the cursor; class 4 shows nothing; upper case on request.
    clearscreen(11);
    gotorc(3, 0);
    kbd_feed_script("\"ab\" Backspace \"c\" Enter");
    // The third argument asks for upper case; the calls above pass 0 and keep the letters as
    // typed.
    getline(buf, 8, 1, GL_PRINTABLE, 1, nullptr);
    EXPECT_STREQ(buf, "AC");
    EXPECT_EQ(row(3), "AC");
    gotorc(4, 0);
    kbd_feed_script("\"secret\" Enter");
    getline(buf, 8, 0, GL_HIDDEN, 1, nullptr);
    EXPECT_EQ(row(4), "");
}

// The critical-error box over a printer that cannot print: LPT1 goes to
// a file on a device that is always full.
class CriticalError : public Messages {
  protected:
    void SetUp() override {
        Messages::SetUp();
        install_crit_handler();
        dev_route("LPT1", "/dev/full");
    }
    void TearDown() override {
        dev_route("LPT1", "");
        Messages::TearDown();
    }
    // Opening the device succeeds; the failure comes in the write, so the box appears inside
    // dos_write and the user's answer decides what it returns.
    static int print(unsigned* done) {
        int h;
        EXPECT_EQ(dos_open("LPT1", DOS_OPEN_WRITE, &h), DOS_OK);
        int err = dos_write(h, "page\r\n", 6, done);
        dos_close(h);
        return err;
    }
};

TEST_F(CriticalError, APrinterDeviceShowsItsNameAndFailsOnF) {
    putstr(4, 20, "the menu", 1);
    gotorc(2, 2);
    // x is no answer, R retries (and the device fails again), F fails.
    kbd_feed_script("\"x\" \"r\" \"f\"");
    // Preset to a value the write cannot leave by chance, so the 0 below shows that the count was
    // really set.
    unsigned done = 9;
    long beeps = con_beep_count();
    EXPECT_EQ(print(&done), DOSERR_OUT_OF_PAPER);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(con_beep_count() - beeps, 3);  // two boxes and the refused x
    EXPECT_EQ(row(4), "                    the menu");
    EXPECT_EQ(video.cur_row * 100 + video.cur_col, 202);

    until_keys_out([&] { print(&done); });
    EXPECT_EQ(row(3).substr(18), "┌───────────────────────────────────────┐");
    EXPECT_EQ(row(4).substr(18), "│ The following error has occurred:     │");
    EXPECT_EQ(row(5).substr(18), "│    PRINTER OUT OF PAPER               │");
    EXPECT_EQ(row(7).substr(18), "│ Device name.............LPT1          │");
    // DOS numbers its extended errors for critical errors from 19 up, so critical error 9 appears
    // below as 19 + 9 = 28.
    EXPECT_EQ(row(8).substr(18), "│ DOS critical error......9             │");
    // Bit 15 of the attribute word marks a character device; the drive in the next test shows 0x0.
    EXPECT_EQ(row(9).substr(18), "│ Device attribute word...0x8000        │");
    EXPECT_EQ(row(10).substr(18), "│ Extended error..........28            │");
    EXPECT_EQ(row(13).substr(18), "│ Locus...................4             │");
    EXPECT_EQ(row(20).substr(18), "│        (R)etry (F)ail (Q)uit?         │");
    EXPECT_EQ(row(21).substr(18), "└───────────────────────────────────────┘");
    // Row 20, column 50: the question covers columns 27 to 48, and the cursor waits after one
    // blank.
    EXPECT_EQ(video.cur_row * 100 + video.cur_col, 2050);
}

TEST_F(CriticalError, QuitGivesTheCallerBackBeforeTheAbort) {
    std::strcpy(fp.return_cmd, "C:\\FORMS\\FORMENT SAMPLE.704");
    // Cleared first, so that finding FAMILY_CODE afterwards proves the handler wrote it. Quit must
    // store the caller's command and this code before it answers abort, since the program does not
    // carry on after that.
    area.bytes[AREA_FAMILY] = 0;
    kbd_feed_script("\"q\"");
    EXPECT_EQ(crit_handler(CRIT_NOT_READY, true, "C:"), CRIT_ABORT);
    EXPECT_STREQ((const char*)area.bytes + AREA_NEXT_CMD, "C:\\FORMS\\FORMENT SAMPLE.704");
    EXPECT_EQ(area.bytes[AREA_FAMILY], FAMILY_CODE);
    // A drive is named as a drive.
    until_keys_out([] { crit_handler(CRIT_WRITE_PROTECT, true, "A:"); });
    EXPECT_EQ(row(5).substr(18), "│    WRITE-PROTECTED                    │");
    EXPECT_EQ(row(7).substr(18), "│ Device name.............Drive A:      │");
    EXPECT_EQ(row(9).substr(18), "│ Device attribute word...0x0           │");
}

TEST_F(Messages, TextHelpers) {
    char buf[32];
    // The text is trimmed before it is centred, and an odd blank goes to the right: abc in 6
    // columns gets one blank before and two after. Text of blanks alone becomes empty.
    EXPECT_STREQ(centerstr(std::strcpy(buf, "  ab "), 6), "  ab  ");
    EXPECT_STREQ(centerstr(std::strcpy(buf, "abc"), 6), " abc  ");
    EXPECT_STREQ(centerstr(std::strcpy(buf, "   "), 6), "");
    // A width of 101 leaves the text untouched, blanks included; padding to it would overrun this
    // 32-byte buffer.
    EXPECT_STREQ(centerstr(std::strcpy(buf, " x "), 101), " x ");
    EXPECT_STREQ(rightstr(std::strcpy(buf, "ab"), 5), "   ab");
    EXPECT_STREQ(rightstr(std::strcpy(buf, "abcdef"), 5), "abcdef");
    EXPECT_EQ(strfind("Laser PRINTER", "printer", false), 6);
    EXPECT_EQ(strfind("Laser PRINTER", "printer", true), NOT_FOUND);
    // Occurrences count from 1 and the result is an index from 0: the tildes stand at 1, 3 and 5.
    EXPECT_EQ(nthchr("a~b~c~d", '~', 3), 5);
    EXPECT_EQ(nthchr("a~b", '~', 2), NOT_FOUND);
    // Bits run from 0 to 15; a number outside that range gives an empty mask instead of a shifted
    // one.
    EXPECT_EQ(bitmask(15), 0x8000);
    EXPECT_EQ(bitmask(16), 0);
    EXPECT_EQ(bitmask(-1), 0);
    EXPECT_STREQ(blankctl(std::strcpy(buf, "a\tb\r\n ")), "a b");
    EXPECT_STREQ(addslash(std::strcpy(buf, "C:\\PAK"), sizeof buf), "C:\\PAK\\");
    EXPECT_STREQ(addslash(std::strcpy(buf, "C:\\PAK\\"), sizeof buf), "C:\\PAK\\");
    // An empty path stays empty, since a lone backslash would name the root folder.
    EXPECT_STREQ(addslash(std::strcpy(buf, ""), sizeof buf), "");
    EXPECT_STREQ(fillstr(buf, '-', 3), "---");
    drive.write("PAK/X.PAK", "12345");
    EXPECT_EQ(filesize("C:\\PAK\\X.PAK"), 5);
    EXPECT_EQ(filesize("C:\\PAK\\NONE.PAK"), -1);
}

TEST_F(Messages, TheExitCheckFindsAWriteBeyondARunBuffer) {
    EXPECT_EQ(exit_check_text(), "");
    // Each run buffer has check bytes around it. The byte after the path buffer and the one before
    // the copy buffer are damaged here, and each yields its own line of text.
    rb.path[PATH_BUF_SIZE] = 'x';  // one byte too far
    rb.copy[-1] = 'x';
    EXPECT_EQ(exit_check_text(), "\nBad node in near heap.\nBad start of far heap.");
    fp.check_at_exit = true;
    clearscreen(11);
    // The check text begins with a line feed, so from row 0 its first line lands on row 1.
    gotorc(0, 0);
    kbd_feed_script("\"x\"");
    // With check_at_exit set, freeing the buffers shows the damage and waits for one key, which
    // uses up the x.
    free_run_buffers();
    EXPECT_EQ(row(1), "Bad node in near heap.");
    EXPECT_EQ(row(2), "Bad start of far heap.");
    EXPECT_EQ(row(3), "PRESS ANY KEY TO FINISH EXIT.");
    EXPECT_FALSE(keys_left());
    alloc_run_buffers();  // for the fixture's tear-down
}

}  // namespace
