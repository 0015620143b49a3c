// The PDF writer, read back with the PDF tools a user has: the text at its
// rows and columns (pdftotext on one line's band of the page), the paper,
// the standard fonts and nothing embedded, no control byte as text, and one
// page rendered (pdftoppm) against a golden image.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "jobview/layout.h"
#include "jobview/pdf.h"
#include "tests/support/command_output.h"
#include "tests/support/png_compare.h"

namespace fs = std::filesystem;

namespace {

const std::string GOLDEN = std::string(KW_SOURCE_DIR) + "/tests/unit/jobview/golden_page.png";

std::string esc(const std::string& s) { return "\x1b" + s; }

std::string run(const std::string& cmd) { return command_output(cmd); }

class Pdf : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        char tmpl[] = "/tmp/kwpdf-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Lay out and write the job; the PDF's path.
    std::string write(const std::string& bytes, JvPaper paper = JV_LETTER,
                      const char* name = "job.pdf") {
        JvJob job;
        EXPECT_EQ(jv_layout((const uint8_t*)bytes.data(), bytes.size(), paper, &job), JV_OK);
        std::vector<uint8_t> pdf;
        EXPECT_EQ(jv_pdf(job, "TEST-A", &pdf), JV_OK);
        std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary).write((const char*)pdf.data(), (long)pdf.size());
        return path;
    }
};

// What pdftotext shows on one line of a page of elite print at 8 lines an
// inch: the band of that line, laid out in elite columns (the printable
// area's quarter inch is 3 of them).
std::string line_at(const std::string& pdf, int page, int row) {
    int top = 18 + 9 * row;
    std::string text = run("pdftotext -q -layout -fixed 6 -f " + std::to_string(page) + " -l " +
                           std::to_string(page) + " -x 0 -y " + std::to_string(top) +
                           " -W 700 -H 9 '" + pdf + "' -");
    size_t end = text.find_first_of("\n\f");
    return text.substr(0, end);
}

const std::string ELITE_8LPI = esc("@") + esc("M") + esc("0");

TEST_F(Pdf, TextStandsAtItsRowAndColumnOnItsPage) {
    std::string job = ELITE_8LPI + "\r\n" + std::string(10, ' ') + "FILE NO. 12345\r\n" +
                      "\r\n\r\n" + std::string(40, ' ') + "$125,000\r\n\f" + "\r\n\r\n" +
                      std::string(79, ' ') + "P2-0001";
    std::string pdf = write(job);
    EXPECT_EQ(line_at(pdf, 1, 1), std::string(13, ' ') + "FILE NO. 12345");
    EXPECT_EQ(line_at(pdf, 1, 4), std::string(43, ' ') + "$125,000");
    EXPECT_EQ(line_at(pdf, 1, 2), "");
    EXPECT_EQ(line_at(pdf, 2, 2), std::string(82, ' ') + "P2-0001");
    EXPECT_NE(run("pdfinfo '" + pdf + "'").find("Page size:       612 x 792 pts (letter)"),
              std::string::npos);
    std::string a4 = write("A4", JV_A4, "a4.pdf");
    EXPECT_NE(run("pdfinfo '" + a4 + "'").find("595.2"), std::string::npos);
}

// The words of a PDF with their boxes, as pdftotext's table gives them.
struct Word {
    int page;
    double left, top, width;
    std::string text;
};
std::vector<Word> words(const std::string& pdf) {
    std::vector<Word> out;
    std::string tsv = run("pdftotext -q -tsv '" + pdf + "' -");
    size_t pos = 0;
    while (pos < tsv.size()) {
        size_t end = tsv.find('\n', pos);
        if (end == std::string::npos) end = tsv.size();
        std::vector<std::string> f;
        size_t a = pos;
        for (size_t b; (b = tsv.find('\t', a)) < end; a = b + 1) f.push_back(tsv.substr(a, b - a));
        f.push_back(tsv.substr(a, end - a));
        if (f.size() == 12 && f[0] == "5")
            out.push_back({std::atoi(f[1].c_str()), std::atof(f[6].c_str()),
                           std::atof(f[7].c_str()), std::atof(f[8].c_str()), f[11]});
        pos = end + 1;
    }
    return out;
}

TEST_F(Pdf, PitchAndBoldChangeTheLayout) {
    // From column 10 (60 points in from the printable corner) a condensed
    // word and an elite one: 1/20 and 1/12 inch a character; what follows the
    // condensed word on its line comes that much earlier.
    std::string job = ELITE_8LPI + std::string(10, ' ') + "\x0f" "condensed" "\x12" " next\r\n" +
                      std::string(10, ' ') + "elite next";
    std::vector<Word> w = words(write(job));
    ASSERT_EQ(w.size(), 4u);
    auto word = [&](const std::string& text, int nth) {
        for (const Word& x : w)
            if (x.text == text && nth-- == 0) return x;
        ADD_FAILURE() << "no " << text;
        return Word{};
    };
    Word condensed = word("condensed", 0), elite = word("elite", 0);
    Word next0 = word("next", 0), next1 = word("next", 1);
    if (next0.top > next1.top) std::swap(next0, next1);
    EXPECT_DOUBLE_EQ(condensed.left, 78);
    EXPECT_NEAR(condensed.width, 9 * 3.6, 0.01);
    EXPECT_NEAR(next0.left, 78 + 9 * 3.6 + 6, 0.01);
    EXPECT_DOUBLE_EQ(elite.left, 78);
    EXPECT_NEAR(elite.width, 5 * 6, 0.01);
    EXPECT_NEAR(next1.left, 78 + 6 * 6, 0.01);
    EXPECT_NEAR(next1.top - next0.top, 9, 0.01);  // 8 lines an inch
    // Bold print uses the bold face; neither face is embedded.
    std::string plain = run("pdffonts '" + write("plain", JV_LETTER, "plain.pdf") + "'");
    std::string bold =
        run("pdffonts '" + write("a" + esc("E") + "b" + esc("F") + "c\bc", JV_LETTER, "bold.pdf") + "'");
    EXPECT_EQ(plain.find("Courier-Bold"), std::string::npos);
    EXPECT_NE(plain.find("Courier "), std::string::npos);
    EXPECT_NE(bold.find("Courier-Bold "), std::string::npos);
    EXPECT_EQ(bold.find(" yes "), std::string::npos) << bold;
}

TEST_F(Pdf, NoControlByteBecomesText) {
    // Every byte value, and the sequences around them.
    std::string job = ELITE_8LPI;
    for (int b = 0; b < 256; b++) {
        if (b == 0x80) job += "\r\n";  // the upper half on a line of its own
        if (b != 27) job += (char)b;
    }
    job += esc("(s3B") + "\r\n" + esc("&l1H") + esc("K") + std::string("\x01\x00\x07", 3) + "end";
    std::string text = run("pdftotext -q -layout '" + write(job) + "' -");
    for (unsigned char c : text) EXPECT_TRUE(c >= 0x20 || c == '\n' || c == '\f') << int(c);
    EXPECT_NE(text.find("!\"#$%&'()*+,-./0123456789"), std::string::npos);
    EXPECT_NE(text.find("end"), std::string::npos);
    // Code page 437's letters come out as themselves.
    EXPECT_NE(text.find("\xc3\x87\xc3\xbc\xc3\xa9"), std::string::npos);  // C-cedilla, u-umlaut, e-acute
}

// A page with every kind of print: pica, elite, condensed, bold, struck
// twice, underlined, 6 and 8 lines an inch, letters of code page 437.
std::string sample_page(bool bold_heading) {
    std::string s = esc("@") + (bold_heading ? esc("E") : "") + "SECOND MORTGAGE PROPERTY VALUE ANALYSIS" +
                    esc("F") + "\r\n\r\n" + esc("M") + "Borrower: John Q. Sample   File No. 2024-0117\r\n" +
                    "\x0f" "Condensed: 17 characters to the inch, for the market grid columns" "\x12" +
                    "\r\n" + esc("0");
    for (int i = 0; i < 12; i++)
        s += "Row " + std::to_string(i) + "  $" + std::to_string(100000 + 2500 * i) + "\r\n";
    s += esc("2") + "Struck twice: B\bBO\bOL\bLD\bD   underlined: _\bA_\bB_\bC\r\n";
    s += "Caf\x82 \x85 la carte, \xab acre, 90\xf8\r\n";
    return s;
}

TEST_F(Pdf, APageLooksAsTheGoldenImage) {
    std::string png = (dir / "page").string();
    GreyImage page = render_page(write(sample_page(true)), 1, 60, png);
    GreyImage golden = golden_image(GOLDEN, png + ".png");
    ASSERT_FALSE(golden.pixels.empty()) << GOLDEN;
    EXPECT_LT(image_difference(page, golden), 0.0005);
    // The tolerance sees a heading that lost its weight.
    GreyImage light = render_page(write(sample_page(false), JV_LETTER, "light.pdf"), 1, 60, png);
    EXPECT_GT(image_difference(light, golden), 0.0005);
}

}  // namespace
