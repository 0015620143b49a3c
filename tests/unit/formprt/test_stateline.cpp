// The stateline: its checks, its fields read into the print state and
// written from it, its keys, and the statelines that must be refused.
#include <cstdlib>

#include "formprt/channel.h"
#include "formprt/propak.h"
#include "formprt/stateline.h"
#include "lib/keys.h"
#include "tests/unit/formprt/formprt_fixture.h"

namespace {

// One character for each letter A to Z of the single-page menu. An '@' means the letter is not
// chosen on either menu page, so 26 of them make an empty selection.
const std::string SELECT = std::string(26, '@');
// A valid line for item A with one copy, 73 characters long in nine groups parted by eight tildes.
// The tests below spoil one place at a time, so their expected errors depend on its exact length
// and layout. The last group is the version.
const std::string ITEM_A = "C~A1~0101NF1F01TN0000FFFF~1~130~F000100~FF~01" + SELECT + "~4";

class Stateline : public PrintTest {};

// trap_exit gives -1 when the call returns normally and 0 when the error path ends the program.
TEST_F(Stateline, ChecksOfItsForm) {
    EXPECT_EQ(trap_exit([] { ck_stateline(ITEM_A); }).code, -1);  // no error box
    // Keys only: no groups needed, in either case.
    EXPECT_EQ(trap_exit([] { ck_stateline("k~A1"); }).code, -1);
    // The extra caret makes 74 characters, the longest line accepted. The first two cases below
    // have 75 and are refused for their size before anything else is looked at.
    EXPECT_EQ(trap_exit([] { ck_stateline(ITEM_A.substr(0, 45) + "^" + ITEM_A.substr(45)); }).code,
              -1);  // 74 characters
    struct Case {
        std::string line;
        std::string error;
    } cases[] = {
        {ITEM_A + "~~", "ERROR: CK_STATELINE() OVERSIZED."},
        {std::string(75, 'K'), "ERROR: CK_STATELINE() OVERSIZED."},
        {"C~A1 ~x", "ERROR: CK_STATELINE() BAD CHAR/S < ~X>."},
        {"C~A1\x7F", "ERROR: CK_STATELINE() BAD CHAR/S <\x7F>."},
        {"C~A1~4", "ERROR: CK_STATELINE # OF ~ <C~A1~4>."},
        {ITEM_A.substr(0, ITEM_A.size() - 1) + "5", "ERROR: CK_STATELINE() BAD VER <" +
                                                         ITEM_A.substr(0, ITEM_A.size() - 1) + "5>."},
    };
    for (const Case& c : cases) {
        // The Enter dismisses the error box; without it the check would wait for a key.
        ExitTrap t = trap_exit([&] {
            kbd_feed_script("Enter");
            ck_stateline(c.line);
        });
        EXPECT_EQ(t.code, 0) << c.line;
        EXPECT_EQ(std::string(err_msgx), c.error) << c.line;
    }
}

TEST_F(Stateline, ItsFieldsAreTakenIntoThePrintState) {
    // The third group packs fields of fixed width: 0A and 07 are hex 10 and 7, then come the order
    // A, N for infinite copies, copies 3, stage d, printer 02, two flags, and block, command and
    // redirection as two hex digits each. In 21E the 2 is the copy and 1E the block.
    st.stateline = "J~C2~0A07AN3d02FF01050304~4~21E~T020301~TF~12" + std::string(25, '@') + "B~4";
    get_stateline_data();
    EXPECT_EQ(st.v1, 10);
    EXPECT_EQ(st.prtline, 7);
    EXPECT_EQ(st.order_f, 'A');
    EXPECT_TRUE(st.infinite);
    EXPECT_EQ(st.copies_f, '3');
    EXPECT_EQ(st.stage_f, 'd');
    EXPECT_EQ(st.printer, 2);
    EXPECT_FALSE(st.align_first);
    EXPECT_FALSE(st.config_check);
    EXPECT_EQ(st.block, 1);
    EXPECT_EQ(st.command, 5);
    EXPECT_EQ(out.redir_block, 3);
    EXPECT_EQ(out.redir_cmd, 4);
    EXPECT_EQ(st.main_copy, '4');
    EXPECT_EQ(st.sp_copy, '2');
    EXPECT_EQ(st.sp_block, 0x1E);
    EXPECT_TRUE(run.loop_done);
    EXPECT_EQ(run.loop_count, 2);
    EXPECT_EQ(run.reps_left, 3);
    EXPECT_EQ(run.shown, 1);
    EXPECT_TRUE(st.debug);
    EXPECT_FALSE(st.trace);
    EXPECT_EQ(st.sp_set, 1);
    EXPECT_EQ(st.sp_page, 2);
    EXPECT_EQ(st.selection, std::string(25, '@') + "B");
}

TEST_F(Stateline, WrittenAndReadBackTheStateIsTheSame) {
    st.item = 'C';
    st.copies_key = '3';
    st.v1 = 1;
    st.prtline = 255;
    st.order_f = 'i';
    st.infinite = true;
    st.copies_f = '9';
    st.stage_f = 'D';
    st.printer = 3;
    st.align_first = false;
    st.config_check = true;
    st.block = 104;
    st.command = 33;
    out.redir_block = 2;
    out.redir_cmd = 7;
    st.main_copy = '0';
    run.loop_count = 9;
    run.reps_left = 1;
    run.shown = 104;
    st.trace = false;
    st.menu = MENU_MAIN;
    std::string line = build_stateline('J');
    EXPECT_EQ(line, "J~C3~01FFiN9D03FN6821" "0207~0~130~F090168~FF~01" + SELECT + "~4");
    PrintState before = st;
    // All three objects are reset, because the stateline's fields are spread over them; a value
    // left in one would hide a field that is not read back.
    st = PrintState();
    out = OutputChannel();
    run = PakRun();
    st.stateline = line;
    get_stateline_data();
    EXPECT_EQ(st.order_f, before.order_f);
    EXPECT_EQ(st.infinite, before.infinite);
    EXPECT_EQ(st.printer, 3);
    EXPECT_EQ(st.block, 104);
    EXPECT_EQ(st.command, 33);
    EXPECT_EQ(run.shown, 104);
    EXPECT_EQ(out.redir_cmd, 7);
    // The single-page menu writes the Enter of its key group.
    st.menu = MENU_SINGLE;
    // Set again because the reset above put the defaults back.
    st.item = 'C';
    st.copies_key = '3';
    st.sp_copy = '5';
    st.sp_block = 12;
    EXPECT_EQ(build_stateline('Q').substr(0, 6), "Q~C^3~");
    // The main copy is written as 1 here, although the line read back held 0. Copy 5 and block 12
    // give 50C.
    EXPECT_NE(build_stateline('Q').find("~1~50C~"), std::string::npos);
    st.menu = MENU_CONFIG;
    EXPECT_EQ(error_of([] { build_stateline('Q'); }), "ERROR: BUILD_STATELINE() ST.MENU BAD.");
}

// Each message quotes the line from the field that failed, which shows how far the reading got:
// printer 04, copies 0, then G1, which is not hex.
TEST_F(Stateline, ValuesThatChooseATableEntryAreChecked) {
    struct Case {
        std::string line;
        std::string error;
    } cases[] = {
        // Three printers are configured.
        {"C~A1~0101NF1F04TN0000FFFF~1~130~F000100~FF~01" + SELECT + "~4",
         "ERROR: GET_STATELINE_DATA() BAD <04TN0000FFFF~1~130~F000100~FF~01" + std::string(26, '@') +
             "~4>."},
        {"C~A1~0101NF0F01TN0000FFFF~1~130~F000100~FF~01" + SELECT + "~4",
         "ERROR: GET_STATELINE_DATA() BAD <0F01TN0000FFFF~1~130~F000100~FF~01" + std::string(26, '@') +
             "~4>."},
        {"C~A1~01G1NF1F01TN0000FFFF~1~130~F000100~FF~01" + SELECT + "~4",
         "ERROR: GET_STATELINE_DATA() BAD <G1NF1F01TN0000FFFF~1~130~F000100~FF~01" +
             std::string(26, '@') + "~4>."},
        // A group of the wrong width.
        {"C~A1~0101NF1F01TN0000FFFF~12~30~F000100~FF~01" + SELECT + "~4",
         "ERROR: GET_STATELINE_DATA() BAD <2~30~F000100~FF~01" + std::string(26, '@') + "~4>."},
    };
    for (const Case& c : cases) {
        st.stateline = c.line;
        EXPECT_EQ(error_of([] { get_stateline_data(); }), c.error) << c.line;
    }
}

TEST_F(Stateline, TheKeyGroupIsReadFirstAndInOrder) {
    // A key already waiting must come out after the whole group, so the replayed keys go in front
    // of it.
    pushkey(KEY_F3);
    st.stateline = "K~B^7";
    replay_keys();
    EXPECT_EQ(getkey(), 'B');
    EXPECT_EQ(getkey(), '^');
    EXPECT_EQ(getkey(), '7');
    EXPECT_EQ(getkey(), KEY_F3);
}

TEST_F(Stateline, TheDebugVariableUnlocksEverything) {
    st.copies_lock = true;
    st.queue_f = 'n';
    st.spawn_f = 's';
    // The order and stage are lower case and both debug flags are F, so the values expected below
    // can come only from the variable overriding what the line says.
    st.stateline = "C~A1~0101aF1d01TN0000FFFF~1~130~F000100~FF~01" + SELECT + "~4";
    setenv("PRINT_QZJ", "1", 1);
    get_stateline_data();
    // Removed at once, since the environment outlasts this test and would unlock the later ones
    // too.
    unsetenv("PRINT_QZJ");
    EXPECT_TRUE(st.debug && st.trace);
    EXPECT_EQ(std::string() + st.order_f + st.stage_f + st.queue_f + st.spawn_f, "ADNS");
    EXPECT_FALSE(st.copies_lock);
}

TEST_F(Stateline, HexFields) {
    EXPECT_EQ(to_hex(0), "00");
    EXPECT_EQ(to_hex(171), "AB");
    EXPECT_EQ(to_hex(255), "FF");
    // A field is exactly two digits wide, so 255 is the largest value; a third digit would shift
    // every field after it.
    EXPECT_EQ(error_of([] { to_hex(256); }), "ERROR: TO_HEX().");
    EXPECT_EQ(error_of([] { to_hex(-1); }), "ERROR: TO_HEX().");
}

}  // namespace

namespace {

// A J stateline at block `block`, command `command` (two hex digits each),
// with no repetitions of the block left.
std::string chained_at(const std::string& block, const std::string& command) {
    // FFFF fills the redirection's block and command. In F000000 the loop is not done, and its
    // count, the repetitions left and the blocks shown are all zero.
    return "J~A1~0101NF1F01TF" + block + command + "FFFF~1~130~F000000~FF~01" + SELECT + "~4";
}

class Resume : public Stateline {
  protected:
    // Resume the script from the stateline into C:\RUN.OUT; what it wrote.
    std::string resumed(const std::string& line) {
        // Each command writes one letter, so the output shows exactly which commands ran: block 0
        // has commands 0 to 2, block 1 has only command 0.
        std::string path = pak_file("T.PAK", "V 110787\nT Test\n"
                                             "T one\nN 1 1 1 1 1\nC 'a'\nC 'b'\nC 'c'\n*\n"
                                             "T two\nN 1 1 1 1 1\nC 'd'\n*\n");
        loadpak(path);
        st.stateline = line;
        st.function = 'J';
        st.resuming = true;
        // Emptied on each call, so that a second resume in the same test does not show the output
        // of the first.
        drive.write("RUN.OUT", "");
        out.redirect = "C:\\RUN.OUT";
        prtopen();
        propak(path, PAK_RUN_ALL, false, 0, 0);
        prtclose();
        return drive.read("RUN.OUT");
    }
};

TEST_F(Resume, AChainedRunGoesOnAfterTheCommandThatChained) {
    // Block 0, command 1 is the 'b' that chained. The run goes on with 'c' and then block 1,
    // giving "cd"; after command 2 only 'd' is left, and after the script's last command nothing
    // is.
    EXPECT_EQ(resumed(chained_at("00", "01")), "cd");
    EXPECT_FALSE(st.resuming);
    EXPECT_EQ(resumed(chained_at("00", "02")), "d");
    EXPECT_EQ(resumed(chained_at("01", "00")), "");
}

TEST_F(Resume, APositionOutsideTheScriptIsABadStateline) {
    // Counting starts at 0, so block 2 and command 3 are each one past the end of this script, and
    // FF is far beyond it. The error must come before anything is looked up at that position, and
    // its quote starts at the block field.
    for (const char* at : {"0200", "0003", "FF00"}) {
        std::string line = chained_at(std::string(at, 2), std::string(at + 2, 2));
        EXPECT_EQ(error_of([&] { resumed(line); }), "ERROR: GET_STATELINE_DATA() BAD <" +
                                                         std::string(at) +
                                                         "FFFF~1~130~F000000~FF~01" + SELECT + "~4>.")
            << at;
    }
}

}  // namespace
