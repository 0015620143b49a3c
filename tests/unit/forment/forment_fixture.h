// Shared set-up of the form-entry tests (field editor, navigation, main
// menu, main loop): the headless screen, an in-memory logon area, a
// temporary drive C with DATA, DEFAULT and FORMS, the value buffers, a clean
// editor, navigation and program state, and a counter of report saves.
// Keys come from a script; when it runs out the test's handler throws
// KeysOut, so a test either feeds exactly the keys a path needs or catches
// the end on purpose to look at the screen the program was waiting on.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "form/page_index.h"
#include "forment/field_editor.h"
#include "forment/field_ops.h"
#include "forment/forment.h"
#include "forment/hooks.h"
#include "forment/navigation.h"
#include "forment/questions.h"
#include "forment/text_editor.h"
#include "lib/fatal.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "report/report_file.h"
#include "report/values.h"
#include "tests/support/block_fixture.h"
#include "tests/support/exit_trap.h"
#include "tests/support/keys_out.h"
#include "tests/support/temp_drive.h"

class FormentTest : public ::testing::Test {
  protected:
    TempDrive drive;
    TestArea area;
    inline static int saves = 0;  // report saves that reached the disk check

    void SetUp() override {
        vid_init_backend(VID_HEADLESS);
        drive.mkdir("DATA");
        drive.mkdir("DEFAULT");
        drive.mkdir("FORMS");
        area.attach();
        screen_init();
        std::memset(video.cells, 0, VID_BYTES);
        lib_alloc_buffers();
        allocvalues();
        clearvalues();
        rpt = ReportFile{};
        rpt.position = current_position;
        saves = 0;
        rpt.free_space = [](int) -> long {
            saves++;
            return 1L << 30;
        };
        kbd_clear();
        clearkeys();
        kbd_set_stop_handler(throw_keys_out);
        set_exit_routine(throwing_exit_routine);

        fe = FormentState{};
        std::strcpy(fe.rpt_name, "TEST.704");
        fe.save_on_exit = 1;
        fe.resume_section = -1;
        fe.resume_field = -1;
        fe.saved_field = -1;
        nav = NavState{0, 0, 'A', 0, 0, 0, 0};
        ed.cur_field = ed.goto_field = ed.resume_field = -1;
        ed.page_end = ed.restart_base = ed.cursor_hint = 0;
        ed.in_editor = ed.rating_shown = 0;
        review_view = 0;
        te = TextEditorState{};  // ordinary mode, whatever a text test left
        te.ruler_line = -1;
        field_ops.show_enabled = 1;
        ed.cur_field_code[0] = 0;
        beeps_before = con_beep_count();
    }

    void TearDown() override {
        kbd_set_stop_handler(nullptr);
        set_exit_routine(nullptr);
        kbd_clear();
        clearkeys();
        freevalues();
        lib_free_buffers();
        area_attach_memory(nullptr, 0);
        logon_block = nullptr;
    }

    // Make `page` the current page and draw it as the section loop does.
    static void show(int page) {
        nav.cur_page = (int16_t)page;
        nav.cur_letter = page_table[page].letter;
        nav.page_in_section = (int16_t)(page_number_in_section(page) - 1);
        nav.grid_column = 0;
        redraw_page();
    }

    // Run the field editor on a page with a key script, starting at field
    // `start` (-1: where the page starts by itself).  Returns the key that
    // ended the page; every key must have been used.
    static int edit(int page, const std::string& keys, int start = -1, int menu_mode = 0) {
        show(page);
        if (start >= 0) ed.goto_field = (int16_t)start;
        kbd_feed_script(keys);
        int r = edit_page(page_table[page].fields, page_table[page].geoms, menu_mode);
        expect_all_keys_used();
        return r;
    }

    static field_def& field(int page, int i) { return page_table[page].fields[i]; }
    static std::string value(int page, int i) { return field(page, i).fval; }
    static void set_value(int page, int i, const char* text) {
        std::snprintf(field(page, i).fval, (size_t)field(page, i).flen + 1, "%s", text);
    }

    static std::string cells(int row, int col, int n) {
        std::string s;
        for (int i = 0; i < n; i++) s += (char)vid_cell(row, col + i)[0];
        return s;
    }
    static std::string row_text(int row) {
        std::string s = cells(row, 0, 80);
        while (!s.empty() && (s.back() == ' ' || s.back() == 0)) s.pop_back();
        return s;
    }
    static uint8_t attr_at(int row, int col) { return vid_cell(row, col)[1]; }
    uint8_t attr(int colour) const { return area.bytes[AREA_BLOCK + BLK_COLOURS + colour]; }
    std::string area_text(int off) const { return (const char*)area.bytes + off; }
    long beeps() const { return con_beep_count() - beeps_before; }

    long beeps_before = 0;
};
