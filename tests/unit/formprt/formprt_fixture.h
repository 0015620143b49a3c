// Shared set-up of the print program's tests: the headless screen, an
// in-memory logon area, a temporary drive C with a PAK folder, the library
// and run buffers, and a clean print state.  Keys come from a script; when
// it runs out the test's handler throws KeysOut.  The program's exits throw
// ExitTrap, so an error box is dismissed with a key and then caught.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "formprt/channel.h"
#include "formprt/formprt.h"
#include "formprt/items.h"
#include "formprt/messages.h"
#include "formprt/pak.h"
#include "formprt/pak_load.h"
#include "formprt/print_state.h"
#include "formprt/printer_config.h"
#include "formprt/propak.h"
#include "formprt/run_buffers.h"
#include "lib/fatal.h"
#include "lib/keyboard.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "platform/console.h"
#include "platform/devices.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "report/report_file.h"
#include "report/values.h"
#include "tests/support/block_fixture.h"
#include "tests/support/exit_trap.h"
#include "tests/support/keys_out.h"
#include "tests/support/temp_drive.h"

// A printer configuration to build on: two definitions, three printers.
inline std::string config_text() {
    return "V 110787\n"
           "N 1 0 0 2\n"
           "N 2 1 1 3\n"
           "N 2 2 2 3\n"
           "N 0 0 0 0\n"
           "N 0 0 0 0\n"
           "*\n"
           "T F\nT 1\nT N\nT N\nT N\n"
           "*\n"
           "T Matrix\nT LPT1:\n"
           "C 27 '@'\nC 12\nC\nC\nC 13\nC 13 10\nC 12\nC\nC 'N'\nC\nC 32\n"
           "N 88 0 2 0\n"
           "*\n"
           "T Laser\nT LPT2\n"
           "C 27 \"E\"\nC 27 \"E\"\nC\nC\nC\nC 13 10\nC 12\nC\nC 'I'\nC\nC\n"
           "N 88 2 3 0\n"
           "*\n"
           "*\n"
           "T Plain\nT File\nT Printer\nT Laser\n*\n"
           "*\n"
           "T Tractor\nT Upper tray\nT Lower tray\n*\n"
           "T Form\nT Plain paper\nT Letterhead\n*\n";
}

class FormprtTest : public ::testing::Test {
  protected:
    TempDrive drive;
    TestArea area;

    void SetUp() override {
        vid_init_backend(VID_HEADLESS);
        drive.mkdir("PAK");
        drive.mkdir("DATA");
        drive.mkdir("DEFAULT");
        drive.mkdir("PRINTOUT");
        area.attach();
        screen_init();
        clearscreen(11);
        lib_alloc_buffers();
        alloc_run_buffers();
        allocvalues();
        rpt = ReportFile{};
        kbd_clear();
        clearkeys();
        kbd_set_stop_handler(throw_keys_out);
        set_exit_routine(throwing_exit_routine);
        fp = FormprtState{};
        st = PrintState{};
        clear_config();
        clear_paktable();
        clear_items();
        pak = PakReader{};
        err_msgx[0] = 0;
    }
    void TearDown() override {
        set_exit_routine(nullptr);
        kbd_set_stop_handler(nullptr);
        dev_set_criterr(nullptr);
        free_run_buffers();
        lib_free_buffers();
    }

    // A file of the PAK folder, and its DOS path.
    std::string pak_file(const std::string& name, const std::string& text) {
        drive.write("PAK/" + name, text);
        return "C:\\PAK\\" + name;
    }
    void write_config(const std::string& text = config_text()) { pak_file("VESK.PCD", text); }

    // Run `body`, which must end through an error box: the box is dismissed
    // with Enter and the box's text is returned ("" when there was none).
    template <class F>
    std::string error_of(F body) {
        kbd_feed_script("Enter");
        ExitTrap t = trap_exit(body);
        set_exit_routine(throwing_exit_routine);
        EXPECT_EQ(t.code, 0) << "no error box: " << err_msgx;
        return t.code == 0 ? err_msgx : "";
    }
    // The text of parser error `n` for the line and the file.
    static std::string pak_error(const char* text, int line, const std::string& path) {
        return std::string("ERROR: ") + text + ". {L" + std::to_string(line) + " [" + path + "]}.";
    }

    static std::string row(int r) {
        std::string s = vid_text_row(r);
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
};

// Tests that print: the printer configuration read for the report
// TEST.704, a closed output channel and a fresh run; a channel left open
// is closed at the end, and LPT1 goes where it goes by default.
class PrintTest : public FormprtTest {
  protected:
    void SetUp() override {
        FormprtTest::SetUp();
        write_config();
        fp.rpt_name = "TEST.704";
        fp.rpt_base = "TEST";
        fp.rpt_path = "C:\\DATA\\TEST.704";
        loadpaper();
        out = OutputChannel();
        run = PakRun();
        dev_route("LPT1", "");
    }
    void TearDown() override {
        prt_shutdown();
        dev_route("LPT1", "");
        FormprtTest::TearDown();
    }
};
