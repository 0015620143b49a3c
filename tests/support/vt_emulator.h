// A small model of a terminal for the renderer's tests: an 80 x 25 screen
// that takes exactly the bytes the frame encoder writes (CR, LF, cursor
// moves CUP/CUF/CUB, SGR colours, the erases EL, ECH and ED, REP, the
// cursor's visibility and shape, UTF-8 text) and refuses anything else, so that an
// encoder that strays fails the test instead of passing by luck.
//
// Erasing follows the terminal's kind: with `bce` (background colour erase)
// erased cells take the current background, without it the terminal's
// default one, which no DOS colour is.  A write into the last column leaves
// a pending wrap, as real terminals do; anything but a move or CR after it
// is an error here, since terminals disagree on what it does.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video.h"

struct VtEmulator {
    static constexpr int DEFAULT_FG = 39, DEFAULT_BG = 49;
    struct Cell {
        uint32_t glyph = ' ';
        int fg = DEFAULT_FG, bg = DEFAULT_BG;
    };
    Cell cell[VID_ROWS][VID_COLS];
    bool bce = false;
    int row = 0, col = 0, fg = DEFAULT_FG, bg = DEFAULT_BG;
    bool wrap = false;        // the last column was just written
    bool cursor_on = true;
    int cursor_style = -1;    // DECSCUSR parameter, or the console's ?Nc
    std::string error;        // the first thing the model refused

    explicit VtEmulator(bool erases_in_background = false) : bce(erases_in_background) {}

    static uint32_t decode_utf8(const char* s, size_t n, size_t* len) {
        uint8_t b = (uint8_t)s[0];
        *len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        if (*len > n) {
            *len = n;
            return 0xFFFD;
        }
        if (*len == 1) return b;
        uint32_t cp = b & (0x7F >> *len);
        for (size_t k = 1; k < *len; k++) cp = (cp << 6) | (s[k] & 0x3F);
        return cp;
    }

    void feed(const std::string& s) {
        size_t i = 0;
        while (i < s.size() && error.empty()) {
            uint8_t b = (uint8_t)s[i];
            if (b == '\r') {
                col = 0, wrap = false, i++;
            } else if (b == '\n') {
                if (++row >= VID_ROWS) error = "scrolled";
                wrap = false, i++;
            } else if (b == 0x1b && i + 1 < s.size() && s[i + 1] == '[') {
                size_t j = i + 2;
                while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';' ||
                                        s[j] == '?' || s[j] == ' '))
                    j++;
                if (j >= s.size()) {
                    error = "cut sequence";
                    return;
                }
                csi(s.substr(i + 2, j - i - 2), s[j]);
                i = j + 1;
            } else if (b >= 0x20 && b != 0x7F) {
                size_t used;
                uint32_t cp = decode_utf8(s.data() + i, s.size() - i, &used);
                if (wrap) error = "wrote past the line end";
                print(cp);
                i += used;
                last = cp;
                continue;
            } else {
                error = "control byte " + std::to_string(b);
            }
            last = 0;
        }
    }

private:
    uint32_t last = 0;   // the character just written, else 0 (for REP)

    void print(uint32_t cp) {
        if (wrap) error = "wrote past the line end";
        cell[row][col] = Cell{cp, fg, bg};
        if (col == VID_COLS - 1) wrap = true;
        else col++;
    }
    void sgr(int p) {
        if (p == 0) fg = DEFAULT_FG, bg = DEFAULT_BG;
        else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) fg = p;
        else if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107)) bg = p;
        else error = "SGR " + std::to_string(p);
    }
    void erase(int r, int from, int to) {   // columns [from, to)
        for (int c = from; c < to && c < VID_COLS; c++)
            cell[r][c] = Cell{' ', fg, bce ? bg : DEFAULT_BG};
    }
    void csi(const std::string& par, char fin) {
        std::vector<int> p;
        std::string cur;
        bool priv = !par.empty() && par[0] == '?';
        for (char ch : par.substr(priv ? 1 : 0) + ";") {
            if (ch == ';') p.push_back(cur.empty() ? -1 : std::stoi(cur)), cur.clear();
            else if (ch != ' ') cur += ch;
        }
        auto arg = [&](size_t k, int def) { return k < p.size() && p[k] >= 0 ? p[k] : def; };
        if (fin == 'b' && !priv) {   // REP: right after the character it repeats
            if (!last) error = "REP after no character";
            for (int k = 0; k < arg(0, 1) && error.empty(); k++) print(last);
            return;
        }
        bool erasing = fin == 'K' || fin == 'X' || fin == 'J';
        if (erasing && wrap) error = std::string("erase at a pending wrap: ") + fin;
        wrap = false;
        if (priv && fin == 'h' && arg(0, 0) == 25) cursor_on = true;
        else if (priv && fin == 'l' && arg(0, 0) == 25) cursor_on = false;
        else if (priv && fin == 'c') cursor_style = arg(0, 0);
        else if (!priv && fin == 'q') cursor_style = arg(0, 0);
        else if (fin == 'H') row = arg(0, 1) - 1, col = arg(1, 1) - 1;
        else if (fin == 'C') col += arg(0, 1);
        else if (fin == 'D') col -= arg(0, 1);
        else if (fin == 'm') for (size_t k = 0; k < p.size(); k++) sgr(arg(k, 0));
        else if (fin == 'K' && arg(0, 0) == 0) erase(row, col, VID_COLS);
        else if (fin == 'X') erase(row, col, col + arg(0, 1));
        else if (fin == 'J' && (arg(0, 0) == 0 || arg(0, 0) == 2)) {
            bool all = arg(0, 0) == 2;
            for (int r = all ? 0 : row; r < VID_ROWS; r++)
                erase(r, all || r > row ? 0 : col, VID_COLS);
        } else {
            error = std::string("CSI ") + par + fin;
        }
        if (row < 0 || row >= VID_ROWS || col < 0 || col >= VID_COLS) error = "moved off";
    }
};

// DOS colour numbers to ANSI, written out rather than computed.
constexpr int VT_ANSI_OF_DOS[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Where the emulated screen does not look like the cell buffer `cells`
// (drawn as UTF-8 or ASCII look-alikes), "" when it does.  A blank shows no
// foreground, so only its background must match.
inline std::string vt_mismatch(const VtEmulator& t, const uint8_t* cells, bool utf8 = true) {
    if (!t.error.empty()) return "terminal: " + t.error;
    for (int r = 0; r < VID_ROWS; r++)
        for (int c = 0; c < VID_COLS; c++) {
            const uint8_t* cl = cells + (r * VID_COLS + c) * 2;
            const char* text = vid_cp437(cl[0], utf8);
            size_t len;
            uint32_t glyph = VtEmulator::decode_utf8(text, std::string(text).size(), &len);
            int a = cl[1];
            int fg = (a & 8 ? 90 : 30) + VT_ANSI_OF_DOS[a & 7];
            int bg = (a & 0x80 ? 100 : 40) + VT_ANSI_OF_DOS[(a >> 4) & 7];
            const VtEmulator::Cell& got = t.cell[r][c];
            std::string at = " at " + std::to_string(r) + "," + std::to_string(c);
            if (got.glyph != glyph)
                return "glyph " + std::to_string(got.glyph) + " for " + std::to_string(glyph) + at;
            if (got.bg != bg) return "background " + std::to_string(got.bg) + at;
            if (glyph != ' ' && got.fg != fg) return "foreground " + std::to_string(got.fg) + at;
        }
    return "";
}
