// A print job's bytes laid out on paper as the office's printers lay them
// out: lines and carriage returns, form feeds and full pages, backspace
// overstrikes (the same character struck twice is bold), tabs, and the
// control sequences of the installation's two kinds of printer that change
// the pitch (normal, elite, condensed, any pitch of the laser printer), the
// line spacing (6 and 8 lines per inch, n/216, n/72 inch, ...) and the weight
// (bold on and off).  Every other control sequence is taken apart by its
// syntax and dropped with its parameters and data, so that no byte of it is
// ever printed as text.
//
// The result is a page model that both the PDF device and FORMPRT's print
// preview draw from: each character where the paper has it (in units of
// 1/8640 inch) and where a text view shows it (the line and column counted
// as a printer counts them).  Pure computation: no file, no screen.
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// Lengths on the paper: every pitch and line spacing the printers know is a
// whole number of these units (10 characters per inch is 864, 12 is 720,
// condensed 17.14 is 504; 6 lines per inch 1440, 8 lines 1080, 1/216 inch 40).
constexpr int JV_UNITS_PER_INCH = 8640;
// The printer cannot print the outer quarter inch of the sheet: the page's
// first column and first line start this far from its left and top edges.
constexpr int JV_MARGIN = JV_UNITS_PER_INCH / 4;
// Bounds that no real job comes near; a job beyond them is refused whole.
constexpr int JV_MAX_PAGES = 2000;
constexpr size_t JV_MAX_GLYPHS = 4000000;
// A text view never has more lines or columns on one page than these.
constexpr int JV_MAX_ROWS = 255;
constexpr int JV_MAX_COLS = 511;

enum JvPaper { JV_LETTER, JV_A4 };
enum { JV_OK = 0, JV_TOO_LARGE = 1, JV_PDF_FAILED = 2 };

// The sheet's size in units.
struct JvSheet {
    int32_t width, height;
};
JvSheet jv_sheet(JvPaper paper);

// One character on the page.
struct JvGlyph {
    int32_t x, y;      // the left edge and the top of its cell, from the sheet's top-left corner
    uint16_t advance;  // the cell's width: the pitch it was printed at
    uint16_t row, col; // where a text view of the page shows it
    uint8_t ch;        // code page 437
    bool bold;
};

struct JvPage {
    std::vector<JvGlyph> glyphs;  // in the order they were printed
    int rows = 0, cols = 0;       // the text view's extent (last line and column + 1)
};

struct JvJob {
    JvPaper paper = JV_LETTER;
    std::vector<JvPage> pages;  // empty when the job printed nothing
};

// The interpreter.  Bytes may come in any pieces: a control sequence split
// between two writes is taken up where it stopped.
class JobLayout {
  public:
    explicit JobLayout(JvPaper paper = JV_LETTER);
    void feed(const uint8_t* bytes, size_t n);
    // The pages, without a last page that holds nothing; a job whose pages
    // are all empty has none.  JV_TOO_LARGE (and no pages) when the job went
    // beyond the bounds above.
    int finish(JvJob* out);

  private:
    enum class St { TEXT, ESC, ARGS, SKIP, TABLIST, PCL, TRANSPARENT, HPGL, PJL };

    // What the printer is set to.
    struct Mode {
        int pitch;        // advance of a character, before condensing
        bool condensed;   // SI: 10 and 12 pitch printed at 17.14 and 20
        bool emphasized;  // ESC E
        bool doubled;     // ESC G, double strike
        bool heavy;       // the laser printer's stroke weight above medium
        int spacing;      // line spacing
        bool cr_feeds;    // the laser printer's line termination: CR is CR LF
    };

    void byte(uint8_t b);
    void text(uint8_t b);
    void escape(uint8_t b);
    void dot_matrix(uint8_t cmd, const uint8_t* args);
    void pcl_byte(uint8_t b);
    void pcl_command(uint8_t terminator);
    void pjl_byte(uint8_t b);

    void reset();
    void laser_reset();
    void settle_e(bool laser);
    int advance() const;
    void place(uint8_t ch);
    void space(int cells);
    void back();
    void carriage_return();
    void line_feed(int distance, bool returns);
    void form_feed();
    void new_page();
    void expect(St next, size_t count);

    JvPaper paper_;
    JvSheet sheet_;
    Mode mode_;
    std::vector<JvPage> pages_;
    int32_t x_ = 0, y_ = 0;  // print position, from the printable area's corner
    int row_ = 0, col_ = 0;
    bool overflowed_ = false;  // the page was begun by running off the last one
    bool too_large_ = false;
    size_t glyph_count_ = 0;
    // The current line's glyphs by their left edge, for overstrikes: at
    // most four different characters struck at one place are kept.
    struct Cell {
        uint32_t glyph[4];
        uint8_t n;
    };
    std::unordered_map<int32_t, Cell> line_;

    // The parser.
    St st_ = St::TEXT;
    uint8_t cmd_ = 0;          // the escape's command byte
    uint8_t args_[8] = {};
    size_t want_ = 0, got_ = 0;
    size_t skip_ = 0;          // data bytes still to drop (or to print, TRANSPARENT)
    St after_skip_ = St::TEXT;
    bool laser_ = false;       // the job has spoken the laser printer's language
    bool pending_e_ = false;   // ESC E seen: bold on, or the laser printer's reset
    bool in_hpgl_ = false;     // an escape met inside a vector graphics block
    // A parameterized (laser) sequence: ESC, its family and group, a value
    // and the parameter letter, possibly several combined.
    uint8_t pcl_family_ = 0, pcl_group_ = 0;
    bool pcl_started_ = false, pcl_neg_ = false, pcl_frac_ = false;
    double pcl_value_ = 0, pcl_scale_ = 1;
    // The job language lines before a laser job ("@PJL ..."): the start of
    // the line seen so far.
    uint8_t pjl_[4] = {};
    size_t pjl_got_ = 0;
    bool pjl_in_line_ = false;
};

// Lay out a whole job at once.
int jv_layout(const uint8_t* bytes, size_t n, JvPaper paper, JvJob* out);

// A page as the text view shows it: `cols` characters a line, blanks where
// nothing is printed; where two different characters were struck over each
// other, the one that is not an underline.
struct JvTextPage {
    int rows = 0, cols = 0;
    std::vector<uint8_t> chars;  // rows * cols, code page 437
    std::vector<bool> bold;      // rows * cols
};
void jv_text_page(const JvPage& page, JvTextPage* out);
