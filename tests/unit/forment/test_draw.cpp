// The drawing programs: where APEX II is looked for (the APEX3 variable),
// the drawing files (the DEFAULTS report's and template in defpath), the
// command lines, return command lines, the exchange file and the directory
// change that hand over to each program, the error windows when a program
// cannot be run or its command line would not fit; and the version screen.
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "forment/draw.h"
#include "forment/main_menu.h"
#include "lib/logon.h"
#include "tests/unit/forment/forment_fixture.h"

namespace {

// Checks the hand-over to the two drawing programs without starting them: trap_exit catches the
// exit that run_inkvale or run_apex ends in, and the tests read the command lines left in the
// shared area, the files written and the current directory. For menus, error windows and the
// version screen, until_keys_out stops the code once its key script is used up, so the display can
// be read; a window left open that way needs its depth set back to -1 by hand. APEX3 belongs to
// the whole process, so the fixture clears it before and after each test.
class Draw : public FormentTest {
  protected:
    void SetUp() override {
        FormentTest::SetUp();
        unsetenv("APEX3");
        drive.mkdir("PICS");
    }
    void TearDown() override {
        unsetenv("APEX3");
        FormentTest::TearDown();
    }
    // A program file the loader could run.
    void install(const std::string& rel) {
        drive.write(rel, "#!/bin/sh\n");
        // The loader's check needs an executable file, not just an existing one; the script's
        // content plays no part in these tests.
        chmod(drive.host(rel).c_str(), 0755);
    }
    std::string cwd() const {
        std::string here;
        dos_full_path(".", &here);
        return here;
    }
};

// DIR is found in either case and at either end of the semicolon list. The result is in capitals
// with one closing backslash: "d:\sketch" gains one, "c:\apex2\" gets no second. Without DIR, or
// without the variable, it is \APEX\.
TEST_F(Draw, TheApexDirectoryComesFromApex3) {
    struct Case {
        const char* apex3;
        const char* dir;
    } cases[] = {
        {nullptr, "\\APEX\\"},
        {"dir:d:\\sketch;units=ft", "D:\\SKETCH\\"},
        {"UNITS=FT;Dir:c:\\apex2\\", "C:\\APEX2\\"},
        {"units=ft", "\\APEX\\"},
        {"DIR:E:\\A", "E:\\A\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.apex3 ? c.apex3 : "(unset)");
        EXPECT_EQ(apex_directory(c.apex3), c.dir);
    }
}

TEST_F(Draw, DrawingFilesLiveInThePictureDirectoryOrInDefpath) {
    EXPECT_EQ(drawing_file(), "C:\\PICS\\TEST.70P");
    EXPECT_EQ(defaults_drawing_file(), "C:\\PICS\\DEFAULTS.70P");
    // From here on the template exists and wins over the picture directory, so the check above has
    // to come first.
    drive.write("DEFAULT/DEFAULTS.70P", "template");
    EXPECT_EQ(defaults_drawing_file(), "C:\\DEFAULT\\DEFAULTS.70P");
    // When the open report is the defaults report itself, its drawing is the template; the name
    // keeps its small letters.
    std::strcpy(fe.rpt_name, "defaults.704");
    EXPECT_EQ(drawing_file(), "C:\\DEFAULT\\defaults.70P");
}

TEST_F(Draw, InkvaleGetsBothDrawingsAndFormentComesBackWithDraw) {
    install("FORMS/SKETCHO.EXE");
    ExitTrap e = trap_exit([] { run_inkvale(); });
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.message, "Loading Draw Program...");
    EXPECT_EQ(area_text(AREA_NEXT_CMD),
              "C:\\FORMS\\SKETCHO.EXE C:\\PICS\\TEST.70P C:\\PICS\\DEFAULTS.70P "
              "-FORMENT-704-VALUE-ANALYSIS-REPORT");
    EXPECT_EQ(area_text(AREA_RETURN_CMD), "C:\\FORMS\\FORMENT TEST.704 DRAW");
    EXPECT_TRUE(drive.exists("DATA/TEST.704"));   // saved before the hand-over
}

TEST_F(Draw, ApexGetsItsExchangeFileAndItsDirectory) {
    const struct {
        int page, field;
        const char* value;
    } values[] = {
        {PAGE_A1, 0, "HRS-96-0871"}, {PAGE_A1, 7, "T. Halvorsen"}, {PAGE_A1, 8, "2417 Larkspur"},
        {PAGE_A1, 9, "Maple Hollow"}, {PAGE_A1, 10, "Ridge"},       {PAGE_A1, 11, "OR"},
        {PAGE_A1, 12, "97000"},       {PAGE_O1, 2, "First Lakes Bank"},
    };
    for (const auto& v : values) set_value(v.page, v.field, v.value);
    struct Case {
        const char* apex3;
        const char* dir;   // on drive C
        const char* program;
    } cases[] = {
        {nullptr, "APEX", "\\APEX\\APEX.EXE"},
        {"units=ft;dir:c:\\sketch\\apex;", "SKETCH/APEX", "C:\\SKETCH\\APEX\\APEX.EXE"},
    };
    // The case without APEX3 has to stay first: setenv lasts into later rounds, and nothing in the
    // loop takes it back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        if (c.apex3) setenv("APEX3", c.apex3, 1);
        install(std::string(c.dir) + "/APEX.EXE");
        // run_apex leaves the current directory at the drawing program's own, so each round starts
        // by going back.
        dos_chdir("\\FORMS");
        ExitTrap e = trap_exit([] { run_apex(); });
        EXPECT_EQ(e.code, 0);
        EXPECT_EQ(e.message, "Loading APEX II Program...");
        EXPECT_EQ(area_text(AREA_NEXT_CMD), std::string(c.program) + " TEST._70 -x C:\\FORMS NUL TEST");
        EXPECT_EQ(area_text(AREA_RETURN_CMD), "C:\\FORMS\\FORMENT TEST.704 APEX");
        // The eight fields set above come out one to a line in the order of the table, followed by
        // one empty line.
        EXPECT_EQ(drive.read(std::string(c.dir) + "/TEST.API"),
                  "HRS-96-0871\r\nT. Halvorsen\r\n2417 Larkspur\r\nMaple Hollow\r\nRidge\r\nOR\r\n"
                  "97000\r\nFirst Lakes Bank\r\n\r\n");
        // The drive helper takes forward slashes, while cwd gives the DOS form: SKETCH/APEX is
        // compared as C:\SKETCH\APEX.
        std::string dir = std::string("C:\\") + c.dir;
        for (char& ch : dir)
            if (ch == '/') ch = '\\';
        EXPECT_EQ(cwd(), dir);
    }
}

TEST_F(Draw, AProgramThatCannotRunOrALineTooLongIsRefusedInAWindow) {
    // A marker: if it is still there after a refusal, no command line was handed over.
    std::strcpy((char*)area.bytes + AREA_NEXT_CMD, "UNTOUCHED");
    struct Case {
        void (*run)();
        const char* installed;   // "" for none
        const char* message;
        int row, col;
        const char* second;
    } cases[] = {
        {run_inkvale, "", "Error...Cannot find Draw program", 12, 24, nullptr},
        {run_apex, "", "Error...Cannot find APEX II program", 12, 22, "\\APEX\\APEX.EXE"},
        {run_inkvale, "FORMS/SKETCHO.EXE", "Error...Command line too long", 12, 24, nullptr},
    };
    // A picture directory long enough to push Inkvale's line past 124.
    area.pair(BLK_PIMPATH, "0:", "\\PICTURES.OF\\THE.HOUSES\\DRAWN.WITH\\THE.PROGRAM\\SKETCHES\\");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        if (*c.installed) install(c.installed);
        std::string before = cwd();
        kbd_feed_script("");
        until_keys_out([&] { c.run(); });
        EXPECT_EQ(cells(c.row, c.col, (int)std::strlen(c.message)), c.message);
        if (c.second) {
            EXPECT_EQ(cells(c.row + 1, c.col, (int)std::strlen(c.second)), c.second);
        }
        // The run above was cut off with its window open, so the window count is reset before the
        // same refusal is run again.
        screen.win_depth = -1;
        // A key closes the window, and nothing was handed over.
        kbd_feed_script("Enter");
        ExitTrap e = trap_exit([&] { c.run(); });
        // -1 means that the function returned and no exit was trapped.
        EXPECT_EQ(e.code, -1);
        EXPECT_EQ(area_text(AREA_NEXT_CMD), "UNTOUCHED");
        EXPECT_EQ(cwd(), before);
        EXPECT_EQ(screen.win_depth, -1);
    }
}

TEST_F(Draw, TheDrawMenuComesBackToTheMainMenu) {
    kbd_feed_script("");
    until_keys_out([] { draw_menu(); });
    EXPECT_EQ(cells(10, 35, 9), "DRAW MENU");
    EXPECT_EQ(cells(12, 33, 10), "1. Inkvale");
    EXPECT_EQ(cells(13, 33, 10), "2. Apex II");
    screen.win_depth = -1;
    kbd_feed_script("Esc");
    EXPECT_TRUE(draw_menu());
    // From the main menu: Alt-D, then Esc, and the menu is the main menu's.
    fe.save_on_exit = 0;
    kbd_feed_script("Alt-D Esc");
    // The Esc is used up by the draw menu, and the main menu then returns the key that opened it,
    // with the report marked to be saved.
    EXPECT_EQ(main_menu(), KEY_ALT_D);
    EXPECT_EQ(fe.save_on_exit, 1);
}

TEST_F(Draw, TheVersionScreenShowsTheVersionsAndTheMemoryFigures) {
    kbd_feed_script("");
    until_keys_out([] { version_screen(); });
    EXPECT_EQ(row_text(0), "Form: SECOND MORTGAGE PROPERTY VALUE ANALYSIS REPORT");
    EXPECT_EQ(row_text(1), "Compile version: 021892");
    EXPECT_EQ(row_text(2), std::string("Release version: ") + release_version);
    EXPECT_EQ(row_text(3), "");
    EXPECT_EQ(row_text(4), "Heap:");
    const char* labels[] = {"_memavl()=", "stackavail()=", "sbrk(0)=", nullptr,
                            "Free system memory: ", "ds=", "cs="};
    // The labels belong to rows 5 to 11; the null entry leaves row 8 unchecked.
    for (int i = 0; i < 7; i++) {
        if (!labels[i]) continue;
        SCOPED_TRACE(labels[i]);
        std::string row = row_text(5 + i);
        // rfind from position 0 matches at the start of the row only. The figures differ between
        // runs, so the rest is just required to be decimal digits.
        ASSERT_EQ(row.rfind(labels[i], 0), 0u) << row;
        std::string figure = row.substr(std::strlen(labels[i]));
        EXPECT_FALSE(figure.empty());
        EXPECT_EQ(figure.find_first_not_of("0123456789"), std::string::npos) << row;
    }
    kbd_feed_script("Enter");
    EXPECT_TRUE(version_screen());
    EXPECT_EQ(row_text(0), "");
}

}  // namespace
