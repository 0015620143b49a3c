// The job interpreter.  The office has two kinds of printer, and a job may
// be written for either:
//
// - the dot-matrix printer: one-letter escapes (ESC M elite, ESC P pica,
//   ESC g 15 pitch, ESC ! master select, ESC 0 and ESC 2 8 and 6 lines per
//   inch, ESC 3 n n/216 inch, ESC A n n/72 inch, ESC E and ESC F bold, ESC G
//   and ESC H double strike, ESC @ reset), SI and DC2 for condensed print,
//   and escapes with a fixed number of parameter bytes, graphics with a
//   counted block of data, and tab lists ended by NUL, all dropped;
// - the laser printer: parameterized escapes (ESC, a family character such
//   as & or (, a group letter, then values each ended by a parameter letter,
//   the last one a capital: ESC (s12H is 12 pitch, ESC &l8D 8 lines per inch,
//   ESC (s3B bold, ESC &l6C a line of 6/48 inch), ESC E the reset that ends
//   the page, blocks of data counted by a W parameter, vector graphics
//   between ESC %#B and ESC %#A, and the job language lines after the
//   universal exit (ESC %-12345X) "@PJL ...", all dropped but what changes
//   the pitch, the spacing and the weight.
//
// ESC E is bold on to the one and a reset to the other.  A job that has
// used the laser printer's escapes is a laser job; at the start of a job,
// where ESC E is usually the first thing sent, the decision waits for the
// next escape or character: a laser escape makes it the reset, anything
// else bold.
//
// LF returns the carriage as well as feeding the line, as the printers are
// set up to do (a text file with bare line ends prints as it reads), and a
// character that would run past the right edge goes to the start of the
// next line, as the dot-matrix printer does rather than lose it.
#include "jobview/layout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint8_t NUL = 0, BS = 8, HT = 9, LF = 10, VT = 11, FF = 12, CR = 13, SI = 15,
                  DC2 = 18, ESC = 27, DEL = 127;

constexpr int U = JV_UNITS_PER_INCH;
constexpr int PICA = U / 10, ELITE = U / 12, MICRON = U / 15;
constexpr int CONDENSED_PICA = U * 7 / 120, CONDENSED_ELITE = U / 20;  // 17.14 and 20 pitch
constexpr int LASER_COMPRESSED = 518;                                    // 16.67 pitch
constexpr int SIX_LPI = U / 6, EIGHT_LPI = U / 8, SEVEN_72 = U * 7 / 72;
constexpr int MIN_PITCH = U / 40, MAX_PITCH = U / 2;  // 40 down to 2 characters per inch
constexpr int MAX_SPACING = 2 * U;
constexpr int TAB = 8;
constexpr int CELL_STRIKES = 4;
// Data counts beyond this are as good as endless.
constexpr double MAX_COUNT = 1e9;

// Sizes of the sheets: Letter 8.5 x 11 inches, A4 210 x 297 mm.
constexpr JvSheet LETTER = {U * 17 / 2, U * 11};
constexpr JvSheet A4 = {71433, 101027};

int clamp_pitch(double v) {
    return (int)std::clamp(std::lround(v), (long)MIN_PITCH, (long)MAX_PITCH);
}
int clamp_spacing(double v) {
    return (int)std::clamp(std::lround(v), 0L, (long)MAX_SPACING);
}

bool lower_param(uint8_t b) { return b >= 0x60 && b <= 0x7E; }
bool upper_param(uint8_t b) { return b >= 0x40 && b <= 0x5E; }

// Parameter bytes of the dot-matrix escapes that take a fixed number.
int dot_matrix_args(uint8_t cmd, bool laser) {
    switch (cmd) {
        case ' ': case '!': case '-': case '/': case '3': case 'A': case 'J': case 'N':
        case 'Q': case 'R': case 'S': case 'U': case 'W': case 'a': case 'i': case 'j':
        case 'k': case 'l': case 'p': case 'q': case 'r': case 's': case 't': case 'w':
        case 'x': case 'I': case 'm': case 0x19: case '+': case 'h': case 'C': case 'b':
            return 1;
        case '$': case '\\': case '?': case 'e': case 'f': case 'c': case 'K': case 'L':
            return 2;
        case 'Y': case 'Z':
            return laser ? 0 : 2;  // the laser printer's display functions, else graphics
        case ':': case 'X': case '^':
            return 3;
        case '.':
            return 6;
        default:
            return 0;
    }
}

}  // namespace

JvSheet jv_sheet(JvPaper paper) { return paper == JV_A4 ? A4 : LETTER; }

JobLayout::JobLayout(JvPaper paper) : paper_(paper), sheet_(jv_sheet(paper)) {
    reset();
    pages_.emplace_back();
}

void JobLayout::reset() { mode_ = Mode{PICA, false, false, false, false, SIX_LPI, false}; }

// The laser printer's reset also ends a page that has something on it.
void JobLayout::laser_reset() {
    reset();
    if (!pages_.back().glyphs.empty()) {
        carriage_return();
        new_page();
    } else {
        carriage_return();
        y_ = 0;
        row_ = 0;
        line_.clear();
    }
}

void JobLayout::settle_e(bool laser) {
    if (!pending_e_) return;
    pending_e_ = false;
    if (laser)
        laser_reset();
    else
        mode_.emphasized = true;
}

int JobLayout::advance() const {
    if (mode_.condensed) {
        if (mode_.pitch == PICA) return CONDENSED_PICA;
        if (mode_.pitch == ELITE) return CONDENSED_ELITE;
    }
    return mode_.pitch;
}

void JobLayout::feed(const uint8_t* bytes, size_t n) {
    for (size_t i = 0; i < n && !too_large_; i++) byte(bytes[i]);
}

void JobLayout::expect(St next, size_t count) {
    st_ = next;
    want_ = count;
    got_ = 0;
}

void JobLayout::byte(uint8_t b) {
    switch (st_) {
        case St::TEXT:
            text(b);
            break;
        case St::ESC:
            escape(b);
            break;
        case St::ARGS:
            args_[got_++] = b;
            // ESC C NUL n gives the page length in inches: one byte more.
            if (cmd_ == 'C' && got_ == 1 && b == NUL) want_ = 2;
            if (got_ == want_) {
                st_ = St::TEXT;
                dot_matrix(cmd_, args_);
            }
            break;
        case St::SKIP:
            if (--skip_ == 0) st_ = after_skip_;
            break;
        case St::TRANSPARENT:
            if (b == ' ')
                space(1);
            else if (b > ' ' && b != DEL)
                place(b);
            if (--skip_ == 0) st_ = after_skip_;
            break;
        case St::TABLIST:
            if (b == NUL || ++got_ >= want_) st_ = St::TEXT;
            break;
        case St::PCL:
            pcl_byte(b);
            break;
        case St::HPGL:
            if (b == ESC) {
                in_hpgl_ = true;
                st_ = St::ESC;
            }
            break;
        case St::PJL:
            pjl_byte(b);
            break;
    }
}

void JobLayout::text(uint8_t b) {
    switch (b) {
        case ESC:
            st_ = St::ESC;
            break;
        case CR:
            carriage_return();
            if (mode_.cr_feeds) line_feed(mode_.spacing, true);
            break;
        case LF:
        case VT:
            line_feed(mode_.spacing, true);
            break;
        case FF:
            form_feed();
            break;
        case BS:
            back();
            break;
        case HT:
            space((col_ / TAB + 1) * TAB - col_);
            break;
        case SI:
            // To the laser printer SI selects the primary font: no change.
            if (!laser_) mode_.condensed = true;
            break;
        case DC2:
            mode_.condensed = false;
            break;
        case ' ':
            space(1);
            break;
        default:
            if (b > ' ' && b != DEL) place(b);
            break;  // every other control byte does nothing here
    }
}

void JobLayout::escape(uint8_t b) {
    st_ = St::TEXT;
    if (in_hpgl_) {
        // Inside vector graphics only the way out counts.
        if (b == 'E') {
            in_hpgl_ = false;
            laser_reset();
        } else if (b == '%') {
            cmd_ = b;
            pcl_started_ = false;
            st_ = St::PCL;
        } else {
            st_ = St::HPGL;
        }
        return;
    }
    switch (b) {
        case ESC:
            st_ = St::ESC;  // the first ESC was nothing
            return;
        case '&': case '(': case ')': case '*': case '%':
            // Whose escape this is shows in the byte after it.
            cmd_ = b;
            pcl_started_ = false;
            st_ = St::PCL;
            return;
        case 'E':
            if (laser_)
                laser_reset();
            else
                pending_e_ = true;
            return;
        default:
            break;
    }
    if (!laser_) settle_e(false);
    if (b == SI) {
        mode_.condensed = true;
        return;
    }
    if (b < ' ') {
        // An escape that is no escape: the byte stands for itself.
        text(b);
        return;
    }
    switch (b) {
        case 'D':
            expect(St::TABLIST, 32);  // horizontal tabs, up to NUL
            return;
        case 'B':
            expect(St::TABLIST, 16);  // vertical tabs
            return;
        default:
            break;
    }
    int args = dot_matrix_args(b, laser_);
    if (args > 0) {
        cmd_ = b;
        expect(St::ARGS, (size_t)args);
        return;
    }
    dot_matrix(b, nullptr);
}

void JobLayout::dot_matrix(uint8_t cmd, const uint8_t* a) {
    size_t data = 0;
    switch (cmd) {
        case '@':
            reset();
            break;
        case 'F':
            mode_.emphasized = false;
            break;
        case 'G':
            mode_.doubled = true;
            break;
        case 'H':
            mode_.doubled = false;
            break;
        case 'M':
            mode_.pitch = ELITE;
            break;
        case 'P':
            mode_.pitch = PICA;
            break;
        case 'g':
            mode_.pitch = MICRON;
            break;
        case '!':
            mode_.pitch = (a[0] & 1) ? ELITE : PICA;
            mode_.condensed = a[0] & 4;
            mode_.emphasized = a[0] & 8;
            mode_.doubled = a[0] & 16;
            break;
        case '0':
            mode_.spacing = EIGHT_LPI;
            break;
        case '1':
            mode_.spacing = SEVEN_72;
            break;
        case '2':
            mode_.spacing = SIX_LPI;
            break;
        case '3':
            mode_.spacing = a[0] * (U / 216);
            break;
        case 'A':
            mode_.spacing = a[0] * (U / 72);
            break;
        case '+':
            mode_.spacing = a[0] * (U / 360);
            break;
        case 'J':
            line_feed(a[0] * (U / 216), false);
            break;
        case 'b':
            expect(St::TABLIST, 16);
            return;
        case 'K': case 'L': case 'Y': case 'Z':
            if (a) data = a[0] + 256u * a[1];
            break;
        case '*':
            // Bit image: one, three or six bytes a column by its density.
            data = (a[1] + 256u * a[2]) * (a[0] >= 64 ? 6u : a[0] >= 32 ? 3u : 1u);
            break;
        case '^':
            data = 2u * (a[1] + 256u * a[2]);
            break;
        case '&':
            // User characters n to m: an attribute and 11 bytes each.
            data = a[2] >= a[1] ? (a[2] - a[1] + 1u) * 12u : 0;
            break;
        case '(':
            data = a[1] + 256u * a[2];
            break;
        case '.':
            data = a[3] * ((a[4] + 256u * a[5] + 7u) / 8u);
            break;
        default:
            break;  // a setting that does not change the layout
    }
    if (data > 0) {
        skip_ = data;
        after_skip_ = St::TEXT;
        st_ = St::SKIP;
    }
}

void JobLayout::pcl_byte(uint8_t b) {
    if (!pcl_started_) {
        // The byte after the family character tells the printers apart.
        uint8_t family = cmd_;
        bool dot = (family == '&' && b == NUL) || (family == '(' && b >= 'A' && b <= 'Z') ||
                   (family == '*' && !lower_param(b)) ||
                   (family == '%' && b != '-' && !(b >= '0' && b <= '9'));
        if (dot && !in_hpgl_) {
            if (!laser_) settle_e(false);
            if (family == '%') {
                st_ = St::TEXT;  // ESC % n: the character set
                return;
            }
            args_[0] = b;
            expect(St::ARGS, 3);
            got_ = 1;
            return;
        }
        if (dot) {
            st_ = St::HPGL;
            return;
        }
        laser_ = true;
        settle_e(true);
        pcl_started_ = true;
        pcl_family_ = family;
        pcl_group_ = 0;
        pcl_neg_ = pcl_frac_ = false;
        pcl_value_ = 0;
        pcl_scale_ = 1;
        if (lower_param(b)) {
            pcl_group_ = b;
            return;
        }
    }
    if (b >= '0' && b <= '9') {
        int d = b - '0';
        if (pcl_frac_) {
            pcl_scale_ /= 10;
            pcl_value_ += d * pcl_scale_;
        } else {
            pcl_value_ = std::min(pcl_value_ * 10 + d, MAX_COUNT);
        }
    } else if (b == '-') {
        pcl_neg_ = true;
    } else if (b == '.') {
        pcl_frac_ = true;
    } else if (b == '+') {
    } else if (lower_param(b) || upper_param(b)) {
        st_ = upper_param(b) ? (in_hpgl_ ? St::HPGL : St::TEXT) : St::PCL;
        pcl_command(b);
        pcl_neg_ = pcl_frac_ = false;
        pcl_value_ = 0;
        pcl_scale_ = 1;
    } else {
        // A broken sequence ends here; the byte is taken as it comes.
        st_ = in_hpgl_ ? St::HPGL : St::TEXT;
        if (!in_hpgl_) text(b);
    }
}

void JobLayout::pcl_command(uint8_t p) {
    bool more = lower_param(p);
    uint8_t up = more ? uint8_t(p - 0x20) : p;
    double v = pcl_neg_ ? -pcl_value_ : pcl_value_;
    uint8_t fam = pcl_family_, grp = pcl_group_;
    if (up == 'W' || (fam == '&' && grp == 'p' && up == 'X')) {
        // A block of data, or text the printer prints as it is.
        size_t n = v > 0 ? (size_t)v : 0;
        if (n == 0) return;
        skip_ = n;
        after_skip_ = st_;
        st_ = up == 'W' ? St::SKIP : St::TRANSPARENT;
        return;
    }
    if (fam == '(' && grp == 's') {
        if (up == 'H' && v > 0) {
            mode_.pitch = clamp_pitch(U / v);
            mode_.condensed = false;
        } else if (up == 'B') {
            mode_.heavy = v > 0;
        }
    } else if (fam == '&' && grp == 'l') {
        if (up == 'D' && v > 0)
            mode_.spacing = clamp_spacing(U / v);
        else if (up == 'C' && v >= 0)
            mode_.spacing = clamp_spacing(v * (U / 48));
    } else if (fam == '&' && grp == 'k') {
        if (up == 'S') {
            int m = (int)v;
            mode_.pitch = m == 2 ? LASER_COMPRESSED : m == 4 ? ELITE : PICA;
            mode_.condensed = false;
        } else if (up == 'H' && v > 0) {
            mode_.pitch = clamp_pitch(v * (U / 120));
            mode_.condensed = false;
        } else if (up == 'G') {
            int m = (int)v;
            mode_.cr_feeds = m == 1 || m == 3;
        }
    } else if (fam == '%' && grp == 0) {
        if (up == 'B') {
            in_hpgl_ = true;
            if (!more) st_ = St::HPGL;
        } else if (up == 'A') {
            in_hpgl_ = false;
            if (!more) st_ = St::TEXT;
        } else if (up == 'X' && v == -12345) {
            in_hpgl_ = false;
            st_ = St::PJL;
            pjl_got_ = 0;
            pjl_in_line_ = false;
        }
    }
}

// Lines of the job language start with "@PJL" and are dropped whole; the
// first line that does not is the job's own text.
void JobLayout::pjl_byte(uint8_t b) {
    static const char WORD[] = "@PJL";
    if (pjl_in_line_) {
        if (b == LF) {
            pjl_in_line_ = false;
            pjl_got_ = 0;
        }
        return;
    }
    if (pjl_got_ == 0 && (b == CR || b == LF)) return;
    if (pjl_got_ == 0 && b == ESC) {
        st_ = St::ESC;
        return;
    }
    uint8_t up = (b >= 'a' && b <= 'z') ? uint8_t(b - 0x20) : b;
    if (up == (uint8_t)WORD[pjl_got_]) {
        pjl_[pjl_got_++] = b;
        if (pjl_got_ == 4) pjl_in_line_ = true;
        return;
    }
    st_ = St::TEXT;
    uint8_t seen[4];
    size_t n = pjl_got_;
    std::copy(pjl_, pjl_ + n, seen);
    pjl_got_ = 0;
    for (size_t i = 0; i < n; i++) byte(seen[i]);
    byte(b);
}

void JobLayout::place(uint8_t ch) {
    settle_e(false);
    int adv = advance();
    if (x_ + adv > sheet_.width - 2 * JV_MARGIN) line_feed(mode_.spacing, true);
    if (too_large_) return;
    JvPage& page = pages_.back();
    bool bold = mode_.emphasized || mode_.doubled || mode_.heavy;
    auto it = line_.find(x_);
    bool add = true;
    if (it != line_.end()) {
        Cell& cell = it->second;
        for (int i = 0; i < cell.n && add; i++) {
            JvGlyph& g = page.glyphs[cell.glyph[i]];
            if (g.ch == ch) {
                g.bold = true;  // struck twice
                add = false;
            }
        }
        if (cell.n >= CELL_STRIKES) add = false;
    }
    if (add) {
        if (glyph_count_ >= JV_MAX_GLYPHS) {
            too_large_ = true;
            return;
        }
        glyph_count_++;
        uint32_t index = (uint32_t)page.glyphs.size();
        page.glyphs.push_back(JvGlyph{JV_MARGIN + x_, JV_MARGIN + y_, (uint16_t)adv,
                                      (uint16_t)row_, (uint16_t)col_, ch, bold});
        if (it == line_.end())
            line_.emplace(x_, Cell{{index}, 1});
        else
            it->second.glyph[it->second.n++] = index;
        page.rows = std::max(page.rows, row_ + 1);
        page.cols = std::max(page.cols, col_ + 1);
    }
    x_ += adv;
    col_ = std::min(col_ + 1, JV_MAX_COLS - 1);
    overflowed_ = false;
}

// Blanks and tabs move the head; past the right edge they stay there.
void JobLayout::space(int cells) {
    int adv = advance();
    int32_t right = sheet_.width - 2 * JV_MARGIN;
    for (int i = 0; i < cells; i++) {
        x_ = std::min(x_ + adv, right);
        col_ = std::min(col_ + 1, JV_MAX_COLS - 1);
    }
}

void JobLayout::back() {
    x_ = std::max(0, x_ - advance());
    col_ = std::max(0, col_ - 1);
}

void JobLayout::carriage_return() {
    x_ = 0;
    col_ = 0;
}

// Feed the paper; a line that would not fit on the sheet starts the next.
void JobLayout::line_feed(int distance, bool returns) {
    if (returns) carriage_return();
    y_ += distance;
    row_++;
    line_.clear();
    if (y_ + mode_.spacing > sheet_.height - 2 * JV_MARGIN || row_ >= JV_MAX_ROWS) {
        new_page();
        overflowed_ = true;
    }
}

void JobLayout::form_feed() {
    carriage_return();
    // The page that the last line ran onto is the one this form feed ends.
    if (overflowed_) {
        overflowed_ = false;
        return;
    }
    new_page();
}

void JobLayout::new_page() {
    if (pages_.size() >= (size_t)JV_MAX_PAGES) {
        too_large_ = true;
        return;
    }
    pages_.emplace_back();
    x_ = y_ = 0;
    row_ = col_ = 0;
    line_.clear();
    overflowed_ = false;
}

int JobLayout::finish(JvJob* out) {
    out->paper = paper_;
    out->pages.clear();
    if (too_large_) return JV_TOO_LARGE;
    if (!pages_.empty() && pages_.back().glyphs.empty()) pages_.pop_back();
    bool any = std::any_of(pages_.begin(), pages_.end(),
                           [](const JvPage& p) { return !p.glyphs.empty(); });
    if (any) out->pages = std::move(pages_);
    pages_.clear();
    pages_.emplace_back();
    return JV_OK;
}

int jv_layout(const uint8_t* bytes, size_t n, JvPaper paper, JvJob* out) {
    JobLayout layout(paper);
    layout.feed(bytes, n);
    return layout.finish(out);
}

void jv_text_page(const JvPage& page, JvTextPage* out) {
    out->rows = page.rows;
    out->cols = page.cols;
    size_t cells = (size_t)page.rows * (size_t)page.cols;
    out->chars.assign(cells, ' ');
    out->bold.assign(cells, false);
    for (const JvGlyph& g : page.glyphs) {
        size_t i = (size_t)g.row * (size_t)page.cols + g.col;
        uint8_t& c = out->chars[i];
        if (c == ' ' || c == '_') c = g.ch;
        if (g.bold) out->bold[i] = true;
    }
}
