// Long runs of random editing keys over the form's text areas: the editor
// must never write outside its area (the margin up to the wrap limit
// included) or the status place, must keep the string within its limits,
// and what it leaves on screen after all the partial redraws must be what
// drawing the final text afresh shows.
#include <random>
#include <string>
#include <vector>

#include "lib/keys.h"
#include "tests/unit/forment/text_fixture.h"

namespace {

constexpr uint8_t MARK = 0xEE;

// BIOS words of the keys the runs use; printable characters come more
// often, blanks and hyphens among them so that words wrap.
uint16_t random_key(std::mt19937& rng) {
    static const char* const names[] = {
        "Backspace", "Del",    "Left",      "Right",      "Home", "End",   "Up",
        "Down",      "Ctrl-T", "Ctrl-Left", "Ctrl-Right", "Ins",  "Alt-T", "Enter",
    };
    if (rng() % 400 == 0) return kbd_name_word("Ctrl-Y");
    unsigned r = rng() % 100;
    if (r < 12) return kbd_char_word(' ');
    if (r < 15) return kbd_char_word('-');
    if (r < 70) return kbd_char_word((uint8_t)('a' + rng() % 26));
    return kbd_name_word(names[rng() % (sizeof names / sizeof *names)]);
}

struct Area {
    int row0 = 99, row1 = -1;            // rows the area uses
    int col0[VID_ROWS], col1[VID_ROWS];  // columns text may reach on each row
};

Area area_of() {
    Area a;
    for (int r = 0; r < VID_ROWS; r++) a.col0[r] = 99, a.col1[r] = -1;
    int limit = te.has_cont ? std::min(te.wrap_limit, 78) : 78;  // column 79 holds frames
    for (int e = 0; e < te.entries; e++)
        for (int s = 0; s < 2; s++) {
            const text_seg& g = te.text_segs[e].seg[s];
            if (g.len <= 0) continue;
            a.row0 = std::min<int>(a.row0, g.row);
            a.row1 = std::max<int>(a.row1, g.row);
            a.col0[g.row] = std::min<int>(a.col0[g.row], g.col);
            a.col1[g.row] = std::max(a.col1[g.row], std::max<int>(g.col + g.len - 1, limit));
        }
    return a;
}

class RandomRun : public TextEditorTest {
  protected:
    void run(const text_geom& g, unsigned seed) {
        std::mt19937 rng(seed);
        std::memset(video.cells, MARK, VID_BYTES);
        open(g, "");
        Area a = area_of();
        for (int batch = 0; batch < 60; batch++) {
            area.block()[BLK_INSERT_MODE] = (uint8_t)(rng() % 4 != 0);
            for (int k = 0; k < 40; k++) kbd_feed(random_key(rng));
            kbd_feed(kbd_name_word("F3"));
            for (;;) {
                edit_text(te.edit_pos, 0);
                if (getkey() == KEY_F3) break;
            }
            kbd_clear();
            ASSERT_LE(text().size(), (size_t)EDIT_LIMIT);
            ASSERT_TRUE(te.display_done);
            ASSERT_FALSE(te.lay.run_over);
            for (int r = 0; r < VID_ROWS; r++)
                for (int c = 0; c < VID_COLS; c++) {
                    bool status = r == 24 && c >= 1 && c <= 9;
                    bool inside = r >= a.row0 && r <= a.row1 && c >= a.col0[r] && c <= a.col1[r];
                    if (!status && !inside) {
                        ASSERT_EQ(vid_cell(r, c)[0], MARK) << "row " << r << " col " << c;
                    }
                }
            expect_fresh_draw_matches(g, a);
        }
    }

    // The screen after incremental drawing equals the text drawn afresh
    // (cells beyond a segment's length count as blank whether they were
    // never drawn or cleaned up).
    void expect_fresh_draw_matches(const text_geom& g, const Area& a) {
        std::vector<uint8_t> now(video.cells, video.cells + VID_BYTES);
        int pos = te.edit_pos;
        std::string t = text();
        std::memset(video.cells, MARK, VID_BYTES);
        open(g, t.c_str());
        for (int e = 0; e < te.entries; e++)
            for (int s = 0; s < 2; s++) {
                const text_seg& sg = te.text_segs[e].seg[s];
                if (sg.len <= 0) continue;
                for (int c = sg.col; c <= a.col1[sg.row]; c++) {
                    const uint8_t* f = vid_cell(sg.row, c);
                    const uint8_t* n = &now[(sg.row * VID_COLS + c) * 2];
                    auto blank = [&](const uint8_t* x) {
                        return x[0] == MARK || (x[0] == ' ' && x[1] == attr(11));
                    };
                    if (c >= sg.col + sg.len && blank(f) && blank(n)) continue;
                    ASSERT_TRUE(f[0] == n[0] && f[1] == n[1])
                        << "row " << (int)sg.row << " col " << c << " fresh '" << (char)f[0]
                        << "' incremental '" << (char)n[0] << "' text \"" << t << '"';
                }
            }
        std::memcpy(video.cells, now.data(), VID_BYTES);
        // Reload the display state of the incremental run.
        std::memset(video.cells, MARK, VID_BYTES);
        open(g, t.c_str());
        text_goto(pos);
    }
};

TEST_F(RandomRun, CommentArea) {
    run(b213_geom(), 1);
}
TEST_F(RandomRun, AreaWithATwoRowFirstBlock) {
    run(c110_geom(), 2);
}
TEST_F(RandomRun, CertificationWithoutContinuationRows) {
    run(make_geom(80, 18, 17, 80, 40, 17, 40), 3);
}
TEST_F(RandomRun, OneRowField) {
    run(make_geom(15, 5, 20, 15, 15, 20, 15), 4);
}

}  // namespace
