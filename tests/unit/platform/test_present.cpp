// Whole presents over a realistic session (present_scenes.h): the bytes
// of every present against golden data, so that a change meant to make
// presents cheaper cannot change what they write, and the picture a
// terminal shows after every present against the cell buffer, on a
// terminal model (tests/support/vt_emulator.h).
//
// KW_UPDATE_GOLDEN=1 writes the golden file anew from what the encoder
// writes now; do that only for a change that means to write other bytes,
// after the terminal-state tests have passed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/frame_encode.h"
#include "platform/video.h"
#include "tests/support/vt_emulator.h"
#include "tests/unit/platform/present_scenes.h"

namespace {

std::string golden_path() {
    return std::string(KW_SOURCE_DIR) + "/tests/unit/platform/golden/present_session.txt";
}

// Terminal output as one line of text: ESC as \e, other control bytes and
// the backslash escaped, the rest (UTF-8 included) as it is.
std::string escaped(const std::string& bytes) {
    static const char HEX[] = "0123456789abcdef";
    std::string s;
    for (unsigned char b : bytes) {
        if (b == 0x1b) s += "\\e";
        else if (b == '\\') s += "\\\\";
        else if (b < 0x20 || b == 0x7F) s += std::string("\\x") + HEX[b >> 4] + HEX[b & 15];
        else s.push_back((char)b);
    }
    return s;
}

// The terminals a present is written for: what they take and how they
// erase.
struct TerminalKind {
    const char* name;
    bool utf8, bce, ech, rep;
};
const TerminalKind KINDS[] = {
    {"utf8", true, false, false, false},   {"ascii", false, false, false, false},
    {"bce", true, true, false, false},     {"bce-ech", true, true, true, false},
    {"rep", true, false, false, true},     {"bce-ech-rep", true, true, true, true},
    {"ascii-bce-ech-rep", false, true, true, true},
};

// Run the session on a fresh screen; `each` sees every present's output.
template <class F>
void run_session(const TerminalKind& kind, F each) {
    vid_init_backend(VID_HEADLESS);
    FrameState st;
    st.utf8 = kind.utf8;
    st.bce = kind.bce;
    st.ech = kind.ech;
    st.rep = kind.rep;
    std::string out;
    for (const scenes::Step& step : scenes::session()) {
        step.change(&st);
        out.clear();
        frame_present(&out, &st, video);
        each(step.name, out);
    }
}

TEST(PresentSession, WritesTheBytesTheGoldenFileHolds) {
    std::string got;
    for (const TerminalKind& kind : KINDS) {
        // The plain encoding in both character sets, and with every means
        // to be shorter; the terminal-state test covers the others.
        if (kind.bce != kind.rep) continue;
        int n = 0;
        run_session(kind, [&](const std::string& name, const std::string& out) {
            got += std::string(kind.name) + " " + std::to_string(++n) + " " + name + "\t" +
                   escaped(out) + "\n";
        });
    }
    if (std::getenv("KW_UPDATE_GOLDEN")) std::ofstream(golden_path(), std::ios::binary) << got;
    std::ifstream in(golden_path(), std::ios::binary);
    ASSERT_TRUE(in) << golden_path();
    std::stringstream want;
    want << in.rdbuf();
    // The first present that differs, by its line.
    std::istringstream g(got), w(want.str());
    std::string gl, wl;
    while (true) {
        bool more_g = (bool)std::getline(g, gl), more_w = (bool)std::getline(w, wl);
        if (!more_g && !more_w) break;
        ASSERT_EQ(gl, wl);
    }
}

TEST(PresentSession, TheTerminalShowsTheBufferAfterEveryPresent) {
    for (const TerminalKind& kind : KINDS) {
        VtEmulator term(kind.bce);
        int n = 0;
        run_session(kind, [&](const std::string& name, const std::string& out) {
            n++;
            term.feed(out);
            ASSERT_EQ(vt_mismatch(term, video.cells, kind.utf8), "")
                << kind.name << " present " << n << " (" << name << ")";
            bool on = vid_cursor_visible(video);
            ASSERT_EQ(term.cursor_on, on) << n;
            if (on) {
                ASSERT_EQ(term.row, video.cur_row) << n;
                ASSERT_EQ(term.col, video.cur_col) << n;
            }
        });
    }
}

}  // namespace

namespace {

// One row changing on a screen of blanks in 0x17, on terminals that can
// do more or less: the exact bytes.
TEST(PresentErase, BlanksAreErasedAndRunsRepeatedOnlyWhereTheTerminalCan) {
    struct Case {
        const char* what;
        bool bce, ech, rep;
        const char* before;   // row 5 from column 0, in 0x17
        const char* after;
        const char* bytes;
    } cases[] = {
        {"line end by EL", true, true, false, "Borrower: JOHN Q. SAMPLE", "Borrower:",
         "\x1b[6;11H\x1b[K"},
        {"few blanks are written", true, true, false, "ab", "  ", "\x1b[6H  "},
        {"within the line by ECH", true, true, false, "x Property Address: here y",
         "x                        y", "\x1b[6;3H\x1b[22X"},
        {"no ECH: to the end by EL, and what follows again", true, false, false,
         "x Property Address: here y", "x                        y",
         "\x1b[6;3H\x1b[K\x1b[23Cy"},
        {"no bce: written", false, true, true, "Borrower: JOHN", "Borrower:",
         "\x1b[6;11H    "},
        {"a line by REP", false, false, true, "", "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4",
         "\x1b[6H\xE2\x94\x80\x1b[7b"},
        {"short runs are written", false, false, true, "", "___", "\x1b[6H___"},
    };
    for (const Case& c : cases) {
        vid_init_backend(VID_HEADLESS);
        vid_scroll(0, 0, 24, 79, 0, 0x17);
        scenes::put(5, 0, c.before, 0x17);
        vid_set_shape(15, 0);   // hidden: the cursor adds nothing
        FrameState st;
        st.bce = c.bce, st.ech = c.ech, st.rep = c.rep;
        std::string out;
        frame_present(&out, &st, video);
        st.pen = TermPen{-1, -1, 0x17};   // each case moves from nowhere
        vid_scroll(5, 0, 5, 79, 0, 0x17);
        scenes::put(5, 0, c.after, 0x17);
        out.clear();
        frame_present(&out, &st, video);
        EXPECT_EQ(out, c.bytes) << c.what;
    }
}

// A terminal that erases in the background is cleared in the colour of
// most blanks, which are then not written; one that does not is cleared
// in its own colours and everything is written.
TEST(PresentErase, AFullScreenOnlyWritesWhatTheClearDidNotShow) {
    for (bool bce : {false, true}) {
        vid_init_backend(VID_HEADLESS);
        scenes::page_a();
        FrameState st;
        st.bce = st.ech = bce;
        frame_invalidate(&st, true);
        std::string out;
        frame_present(&out, &st, video);
        EXPECT_EQ(out.rfind(bce ? "\x1b[0;37;44m\x1b[H\x1b[2J" : "\x1b[0m\x1b[H\x1b[2J", 0), 0u);
        size_t blanks_written = 0;
        for (char ch : out) blanks_written += ch == ' ';
        if (bce) EXPECT_LT(blanks_written, 150u);
        else EXPECT_GT(blanks_written, 1000u);
    }
}

// The model refuses what a terminal without bce would show wrongly: the
// erasing encoder's picture differs there.
TEST(PresentErase, ErasingOnATerminalWithoutBceIsCaught) {
    vid_init_backend(VID_HEADLESS);
    scenes::page_a();
    FrameState st;
    st.bce = st.ech = true;
    std::string out;
    frame_present(&out, &st, video);
    VtEmulator with(true), without(false);
    with.feed(out);
    without.feed(out);
    EXPECT_EQ(vt_mismatch(with, video.cells), "");
    EXPECT_NE(vt_mismatch(without, video.cells), "");
}

}  // namespace

namespace {

// Random screens that give every encoding its turn: rectangles of blanks
// in random colours (erases), runs of one character (repeats), scattered
// cells and text, whole new pages and lost screens (repaints), the cursor
// anywhere.  After every present the model must show the buffer.
TEST(PresentRandom, TheTerminalShowsTheBufferAfterEveryPresent) {
    for (const TerminalKind& kind : KINDS) {
        std::mt19937 rng(1994);
        auto pick = [&](int n) { return (int)(rng() % (unsigned)n); };
        vid_init_backend(VID_HEADLESS);
        FrameState st;
        st.utf8 = kind.utf8, st.bce = kind.bce, st.ech = kind.ech, st.rep = kind.rep;
        VtEmulator term(kind.bce);
        std::string out;
        for (int step = 0; step < 400; step++) {
            int what = pick(10);
            if (what == 0) {
                frame_invalidate(&st, pick(2));
            } else if (what == 1) {
                (pick(2) ? scenes::page_a : scenes::page_e)();
            } else {
                for (int e = 0, edits = 1 + pick(6); e < edits; e++) {
                    int top = pick(VID_ROWS), left = pick(VID_COLS);
                    int bottom = top + pick(4), right = left + pick(50);
                    uint8_t attr = (uint8_t)(pick(3) ? 0x17 : rng());
                    uint8_t ch = (uint8_t)(pick(3) ? "  _\xC4\xCD-"[pick(6)] : rng());
                    for (int r = top; r <= bottom && r < VID_ROWS; r++)
                        for (int c = left; c <= right && c < VID_COLS; c++)
                            if (pick(8)) vid_cell(r, c)[0] = ch, vid_cell(r, c)[1] = attr;
                }
            }
            scenes::cursor(pick(VID_ROWS), pick(VID_COLS), pick(5) != 0);
            out.clear();
            frame_present(&out, &st, video);
            term.feed(out);
            ASSERT_EQ(vt_mismatch(term, video.cells, kind.utf8), "")
                << kind.name << " step " << step;
            if (vid_cursor_visible(video)) {
                ASSERT_EQ(term.row, video.cur_row) << kind.name << " step " << step;
                ASSERT_EQ(term.col, video.cur_col) << kind.name << " step " << step;
            }
        }
    }
}

}  // namespace
