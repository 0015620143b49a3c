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
