// What the report desk's tests share: a temporary drive C with the
// installation's folders, the in-memory logon area, the headless screen,
// and a folder of fixture reports (a new report, the demo report, reports
// of older versions, a damaged file, a file that is no report at all) with
// changes at known times.  Keys come from a script; when it runs out the
// test's handler throws KeysOut.
#pragma once
#include <gtest/gtest.h>
#include <sys/time.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "lib/keyboard.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "picker/picker.h"
#include "platform/area.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "tests/support/block_fixture.h"
#include "tests/support/exit_trap.h"
#include "tests/support/temp_drive.h"
#include "tests/unit/report/report_fixture.h"

// The key script ran out.
struct KeysOut {
    std::string message;
};

// A report of 625 (version 5) or 605 (version 4) values whose first page
// holds a file number, a borrower and a property address.
inline std::string fixture_report(const std::string& number, const std::string& borrower,
                                  const std::string& address, int version = 5) {
    std::vector<std::string> values(version == 4 ? 605 : 625);
    values[0] = number;
    values[7] = borrower;
    values[8] = address;
    return report_bytes(values, version);
}

// The demo report as the installation holds it.
inline std::string sample_report() {
    return read_text(KW_BINARY_DIR "/share/kwell/DATA/SAMPLE.704");
}

class DeskTest : public ::testing::Test {
  protected:
    TempDrive drive;
    TestArea area;

    void SetUp() override {
        vid_init_backend(VID_HEADLESS);
        for (const char* d : {"FORMS", "DATA", "DEFAULT", "ADDEND", "DOCS", "PICS", "ARCHIVE"})
            drive.mkdir(d);
        area.attach();
        screen_init();
        lib_alloc_buffers();
        kbd_clear();
        clearkeys();
        kbd_set_stop_handler([](const char* m) { throw KeysOut{m}; });
        desk = DeskState{};
    }
    void TearDown() override {
        kbd_set_stop_handler(nullptr);
        set_exit_routine(nullptr);
        kbd_clear();
        clearkeys();
        lib_free_buffers();
        area_attach_memory(nullptr, 0);
        logon_block = nullptr;
    }

    // A file of drive C changed at day `day` of March 2024, `hour` o'clock
    // (local time, as DOS dates are).
    void put(const std::string& rel, const std::string& bytes, int day = 1, int hour = 12) const {
        drive.write(rel, bytes);
        touch(rel, day, hour);
    }
    void touch(const std::string& rel, int day, int hour = 12) const {
        struct tm tm {};
        tm.tm_year = 124;
        tm.tm_mon = 2;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_isdst = -1;
        struct timeval tv[2] = {{mktime(&tm), 0}, {mktime(&tm), 0}};
        utimes(drive.host(rel).c_str(), tv);
    }

    // The folder of the list tests, newest change first: OAK (a new report,
    // day 9), SAMPLE (day 8), ELM (version 4, day 7), OLDFORM (version 2,
    // day 6), BROKEN (the demo report cut short, day 5), NOTES (no report,
    // day 4), and DEFAULTS in its own folder (day 3).
    void fixture_folder() const {
        put("DATA/OAK.704", fixture_report("", "", ""), 9);
        put("DATA/SAMPLE.704", sample_report(), 8);
        put("DATA/ELM.704", fixture_report("F-17", "Ada Quill", "12 Elm Row", 4), 7);
        put("DATA/OLDFORM.704", fixture_report("F-2", "Old Owner", "1 Old Rd", 2), 6);
        put("DATA/BROKEN.704", sample_report().substr(0, 700), 5);
        put("DATA/NOTES.704", "call the borrower on Monday\r\n", 4);
        put("DEFAULT/DEFAULTS.704", fixture_report("", "", ""), 3);
    }

    std::string area_text(int off) const { return (const char*)area.bytes + off; }
    void set_return_cmd(const std::string& text) {
        std::memset(area.bytes + AREA_RETURN_CMD, 0, AREA_CMD_SIZE);
        std::memcpy(area.bytes + AREA_RETURN_CMD, text.data(), text.size());
    }

    static std::string row_text(int row) {
        std::string s = vid_text_row(row);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    // Cells of a row as the screen shows them (UTF-8), from a column.
    static std::string cells(int row, int col, int n) {
        std::string s;
        for (int i = 0; i < n; i++) s += vid_cp437(vid_cell(row, col + i)[0], true);
        return s;
    }
    uint8_t attr(int colour) const { return area.bytes[AREA_BLOCK + BLK_COLOURS + colour]; }
};
