// The job interpreter: any bytes sent to a printer become pages or the
// refusal of a job too large, never a crash.  The first byte cuts the rest
// into pieces of its size (a sequence split between writes) and picks the
// paper.  Every glyph is a printable character inside the sheet and inside
// its page's text view; a small job goes on to a PDF.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "jobview/layout.h"
#include "jobview/pdf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t piece = (data[0] & 0x3F) + 1;
    JvPaper paper = (data[0] & 0x40) ? JV_A4 : JV_LETTER;
    JobLayout layout(paper);
    for (size_t at = 1; at < size; at += piece)
        layout.feed(data + at, at + piece <= size ? piece : size - at);
    JvJob job;
    if (layout.finish(&job) != JV_OK) {
        if (!job.pages.empty()) std::abort();
        return 0;
    }
    JvSheet sheet = jv_sheet(paper);
    size_t glyphs = 0;
    for (const JvPage& page : job.pages) {
        if (page.rows > JV_MAX_ROWS || page.cols > JV_MAX_COLS) std::abort();
        for (const JvGlyph& g : page.glyphs) {
            if (g.ch <= ' ' || g.ch == 0x7F) std::abort();
            if (g.x < 0 || g.x + g.advance > sheet.width || g.y < 0 || g.y >= sheet.height)
                std::abort();
            if (g.row >= page.rows || g.col >= page.cols) std::abort();
        }
        glyphs += page.glyphs.size();
        JvTextPage text;
        jv_text_page(page, &text);
        if (text.chars.size() != (size_t)page.rows * (size_t)page.cols) std::abort();
    }
    if (glyphs <= 5000 && job.pages.size() <= 20) {
        std::vector<uint8_t> pdf;
        if (jv_pdf(job, "FUZZ", &pdf) != JV_OK || pdf.size() < 5 || pdf[0] != '%') std::abort();
    }
    return 0;
}
