// The PDF writer.  Characters that follow each other on a line at the same
// pitch and weight go out as one run of text, so a page is a few hundred
// text operations; the library compresses the page contents.  A font's
// size is chosen so that its advance is exactly the pitch: Courier's
// characters are 0.6 of the size wide, so 12 pitch (1/12 inch, 6 points)
// is Courier at 10 points.
#include "jobview/pdf.h"

#include <hpdf.h>

namespace {

constexpr double UNITS_PER_POINT = JV_UNITS_PER_INCH / 72.0;
// The baseline lies 7 points below the top of a line: the capitals of 10
// and 12 pitch fill a line of 8 to the inch, the descenders stay within it.
constexpr double BASELINE = 7 * UNITS_PER_POINT;

// Code page 437's upper half in WinAnsi, 16 a line.
constexpr uint8_t WINANSI_HIGH[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 'P',  0x83,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, '-',  0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    '#',  '#',  '#',  '|',  '+',  '+',  '+',  '+',  '+',  '+',  '|',  '+',  '+',  '+',  '+',  '+',
    '+',  '+',  '+',  '+',  '-',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '=',  '+',  '+',
    '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '#',  '#',  '#',  '#',  '#',
    'a',  0xDF, 'G',  'p',  'S',  's',  0xB5, 't',  'F',  'O',  'O',  'd',  '8',  'f',  'e',  'n',
    '=',  0xB1, '>',  '<',  '(',  ')',  0xF7, '~',  0xB0, 0xB7, 0xB7, 'v',  'n',  0xB2, '#',  0xA0,
};

void on_error(HPDF_STATUS error, HPDF_STATUS, void* user) {
    HPDF_STATUS* first = static_cast<HPDF_STATUS*>(user);
    if (*first == HPDF_OK) *first = error;
}

float points(double units) { return float(units / UNITS_PER_POINT); }

// A run of characters that goes out in one text operation.
struct Run {
    std::string text;
    int32_t x = 0, y = 0, end = 0;
    uint16_t advance = 0;
    bool bold = false;
};

void show(HPDF_Page page, HPDF_Font regular, HPDF_Font bold, const JvSheet& sheet,
          const Run& run) {
    if (run.text.empty()) return;
    // The font whose advance is the pitch, on the line the print head makes:
    // the same baseline for every pitch.
    double size = run.advance / UNITS_PER_POINT / 0.6;
    double baseline = run.y + BASELINE;
    HPDF_Page_SetFontAndSize(page, run.bold ? bold : regular, float(size));
    HPDF_Page_TextOut(page, points(run.x), points(sheet.height - baseline), run.text.c_str());
}

}  // namespace

uint8_t jv_winansi(uint8_t c) { return c < 0x80 ? c : WINANSI_HIGH[c - 0x80]; }

int jv_pdf(const JvJob& job, const std::string& title, std::vector<uint8_t>* out) {
    out->clear();
    HPDF_STATUS failed = HPDF_OK;
    HPDF_Doc pdf = HPDF_New(on_error, &failed);
    if (!pdf) return JV_PDF_FAILED;
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    HPDF_SetInfoAttr(pdf, HPDF_INFO_CREATOR, "kwell");
    if (!title.empty()) HPDF_SetInfoAttr(pdf, HPDF_INFO_TITLE, title.c_str());
    HPDF_Font regular = HPDF_GetFont(pdf, "Courier", "WinAnsiEncoding");
    HPDF_Font bold = HPDF_GetFont(pdf, "Courier-Bold", "WinAnsiEncoding");
    JvSheet sheet = jv_sheet(job.paper);
    size_t count = job.pages.empty() ? 1 : job.pages.size();
    for (size_t p = 0; p < count && failed == HPDF_OK; p++) {
        HPDF_Page page = HPDF_AddPage(pdf);
        if (!page) break;
        HPDF_Page_SetWidth(page, points(sheet.width));
        HPDF_Page_SetHeight(page, points(sheet.height));
        if (job.pages.empty()) continue;
        HPDF_Page_BeginText(page);
        Run run;
        for (const JvGlyph& g : job.pages[p].glyphs) {
            bool follows = !run.text.empty() && g.y == run.y && g.advance == run.advance &&
                           g.bold == run.bold && g.x == run.end;
            if (!follows) {
                show(page, regular, bold, sheet, run);
                run = Run{"", g.x, g.y, g.x, g.advance, g.bold};
            }
            run.text += (char)jv_winansi(g.ch);
            run.end += g.advance;
        }
        show(page, regular, bold, sheet, run);
        HPDF_Page_EndText(page);
    }
    if (failed == HPDF_OK && HPDF_SaveToStream(pdf) == HPDF_OK) {
        HPDF_UINT32 size = HPDF_GetStreamSize(pdf);
        out->resize(size);
        HPDF_UINT32 got = 0;
        while (got < size && failed == HPDF_OK) {
            HPDF_UINT32 n = size - got;
            HPDF_STATUS r = HPDF_ReadFromStream(pdf, out->data() + got, &n);
            got += n;
            if (r != HPDF_OK || n == 0) break;
        }
        if (got != size) failed = HPDF_FAILD_TO_ALLOC_MEM;
    } else if (failed == HPDF_OK) {
        failed = HPDF_FAILD_TO_ALLOC_MEM;
    }
    HPDF_Free(pdf);
    if (failed != HPDF_OK) {
        out->clear();
        return JV_PDF_FAILED;
    }
    return JV_OK;
}
