// The main menu's print: copies, the printer's job start and end, the
// printer chosen for each block's paper, the page order of a page printer,
// queuing, and a print stopped with the stop key.
#include <algorithm>

#include "formprt/channel.h"
#include "formprt/items.h"
#include "formprt/print_loop.h"
#include "formprt/propak.h"
#include "tests/unit/formprt/formprt_fixture.h"

namespace {

class PrintLoop : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        st.printer = 1;
        st.item = 'A';
    }
    // Item A's print script.
    void item(const std::string& blocks) {
        items[0].exists = true;
        items[0].path = pak_file("704-A.PAK", "V 110787\nT Item A\n" + blocks);
    }
    std::string lpt(int n) { return drive.read("PRINTOUT/LPT" + std::to_string(n) + "OUT.PRN"); }
};

TEST_F(PrintLoop, CopiesShareOneJob) {
    item("T Page\nN 1 1 1 0 0\nC 'p'\nE C:\\COPIES.TXT x\n*\n");
    main_print('3');
    // Printer 1's job start (ESC @) and end (a form feed) once, around three copies.
    EXPECT_EQ(lpt(1), "\x1B@ppp\x0C");
    EXPECT_EQ(drive.read("COPIES.TXT"), "x\r\nx\r\nx\r\n");
    EXPECT_EQ(row(15), "   PRINTING COPY 3 OF 3   ......   Hit P anytime to stop printing");
    EXPECT_FALSE(out.open);
    EXPECT_EQ(run.copies, 3);
}

TEST_F(PrintLoop, EachBlockPrintsOnThePrinterThatHoldsItsPaper) {
    // Papers: printer 1 the form (0), printer 2 plain paper (1), printer 3
    // letterhead (2); printers 2 and 3 are the laser printer on LPT2.
    item("T On the form\nN 1 1 1 1 0\nC 'a'\n*\n"
         "T On plain paper\nN 1 1 1 0 1\nC 'b'\n*\n"
         "T On a paper nobody has\nN 1 1 1 0 7\nC 'c'\n*\n"
         "T On the form again\nN 1 1 1 1 0\nC 'd'\n*\n");
    main_print('1');
    EXPECT_EQ(lpt(1), "\x1B@a\x0C" "\x1B@d\x0C");
    EXPECT_EQ(lpt(2), "\x1B" "Ebc\x1B" "E");
    // In the draft stage the draft papers count.
    drive.write("PRINTOUT/LPT1OUT.PRN", "");
    drive.write("PRINTOUT/LPT2OUT.PRN", "");
    st.stage_f = 'D';
    st.printer = 1;
    main_print('1');
    EXPECT_EQ(lpt(1), "\x1B@bc\x0C");
    EXPECT_EQ(lpt(2), "\x1B" "Ea\x1B" "E\x1B" "Ed\x1B" "E");
    // With configuration checking off the current printer prints it all.
    drive.write("PRINTOUT/LPT1OUT.PRN", "");
    drive.write("PRINTOUT/LPT2OUT.PRN", "");
    st.config_check = false;
    st.printer = 1;
    main_print('1');
    EXPECT_EQ(lpt(1), "\x1B@abcd\x0C");
    EXPECT_EQ(lpt(2), "");
}

TEST_F(PrintLoop, APagePrintersOrderHoldsForThePrintOnly) {
    // The laser printer's alignment end line is I: its pages come out
    // last first, so the print is made in inverted order.
    item("T One\nN 1 1 1 1 1\nC 'a'\n*\nT Two\nN 2 1 1 1 1\nC 'b'\n*\n");
    st.printer = 2;
    main_print('1');
    EXPECT_EQ(lpt(2), "\x1B" "Eba\x1B" "E");
    EXPECT_EQ(st.order_f, 'N');
}

TEST_F(PrintLoop, TheStopKeyEndsThePrintAndItsJob) {
    item("T Page\nN 1 1 1 0 0\nC 'p'\nC 'q'\n*\n");
    kbd_feed_script("\"P\" \"Y\"");
    main_print('5');
    // Printer 1's stop sequence is a form feed, its job end another.
    EXPECT_EQ(lpt(1), "\x1B@\x0C\x0C");
    EXPECT_FALSE(run.stop);
    EXPECT_FALSE(out.open);
    expect_all_keys_used();
}

TEST_F(PrintLoop, QueuingQueuesTheItemOnce) {
    item("T Page\nN 1 1 1 0 0\nC 'p'\n*\n");
    pak_file("704-Q.PAK", "V 110787\nT Queue\nH Queue\nN 1 1 0 1 1\nE C:\\DATA\\PRINT.70Q &FILE&.704\n*\n");
    st.queue_f = 'Q';
    main_print('3');
    EXPECT_EQ(drive.read("DATA/PRINT.70Q"), "TEST.704\r\n");
    EXPECT_FALSE(drive.exists("PRINTOUT/LPT1OUT.PRN"));
}

TEST_F(PrintLoop, DoprintRunsOnlyLoadedScripts) {
    for (int mode : {PAK_LOAD_ONLY, PAK_LOAD_RUN})
        EXPECT_EQ(error_of([&] { doprint(14, 10, "C:\\PAK\\704-A.PAK", mode); }),
                  "ERROR: DOPRINT() ARG4.");
}

}  // namespace
