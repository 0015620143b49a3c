// Shared set-up of the text editor's tests: the headless screen, an
// in-memory logon area, the edit string, the editor's modes reset, and
// helpers that lay out a geometry on a blank area (as the field editor
// does) and read back screen cells.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "forment/field_editor.h"
#include "forment/text_editor.h"
#include "lib/keyboard.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "tests/support/block_fixture.h"

inline text_geom make_geom(int maxlen, int row, int col, int first_len, int first_row_len,
                           int cont_col, int cont_len) {
    text_geom g{};
    g.maxlen = (uint16_t)maxlen;
    g.row = (uint8_t)row;
    g.col = (uint8_t)col;
    g.first_len = (uint16_t)first_len;
    g.first_row_len = (uint16_t)first_row_len;
    g.cont_row = (uint8_t)(row + 1);
    g.cont_col = (uint8_t)cont_col;
    g.pair_len = (uint16_t)(2 * cont_len);
    g.cont_len = (uint16_t)cont_len;
    return g;
}

// B-2-13: one first row of 46 and six continuation rows, rows 14-20.
inline text_geom b213_geom() {
    return make_geom(322, 14, 16, 46, 46, 16, 46);
}
// C-1-10: the first block on two rows (35 at column 35, then 46 at 24).
inline text_geom c110_geom() {
    return make_geom(173, 16, 35, 81, 35, 24, 46);
}

class TextEditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vid_init_backend(VID_HEADLESS);
        area.attach();
        screen_init();
        std::memset(video.cells, 0, VID_BYTES);
        kbd_clear();
        clearkeys();
        kbd_set_stop_handler([](const char* m) { throw std::runtime_error(m); });
        if (!lib.work_buf) lib_alloc_buffers();
        lib.work_buf[0] = 0;
        te.in_addendum = false;
        te.ruler_line = -1;
        te.align_count = 0;
        te.align_decimal = false;
        te.line_full = false;
        ed.cur_field_code[0] = 0;
    }
    void TearDown() override {
        kbd_set_stop_handler(nullptr);
        kbd_clear();
        clearkeys();
        area_attach_memory(nullptr, 0);
        logon_block = nullptr;
    }

    // Lay out a geometry on a blank area (underscores in colour 6), then
    // load a text.
    void open(const text_geom& g, const char* text) {
        SCREEN_CONVERT(g);
        for (int e = 0; e < te.entries; e++)
            for (int s = 0; s < 2; s++) {
                const text_seg& sg = te.text_segs[e].seg[s];
                for (int c = 0; c < sg.len; c++) putchr(sg.row, sg.col + c, '_', 6);
            }
        INIT_TEXT(text);
    }

    // Run the editor on a key script; returns the key it pushed back (0
    // when it pushed none).
    uint16_t edit(const std::string& keys, int start = 0, int plain = 0) {
        kbd_feed_script(keys);
        edit_text(start, plain);
        uint16_t k = key_stack.top >= 0 ? getkey() : 0;
        kbd_clear();
        return k;
    }

    static std::string cells(int row, int col, int n) {
        std::string s;
        for (int i = 0; i < n; i++) s += (char)vid_cell(row, col + i)[0];
        return s;
    }
    uint8_t attr(int colour) const { return area.bytes[AREA_BLOCK + BLK_COLOURS + colour]; }
    static uint8_t attr_at(int row, int col) { return vid_cell(row, col)[1]; }
    static std::string text() { return lib.work_buf; }

    TestArea area;
};
