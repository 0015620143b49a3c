// The document printer: how a document is laid out on paper, and a whole
// file printed to the printer device, each document with text on a page of
// its own, emptied documents left out, files it cannot print refused.
#include <gtest/gtest.h>

#include <string>

#include "docout/docout.h"
#include "platform/devices.h"
#include "platform/dosfs.h"
#include "tests/support/temp_drive.h"

namespace {

TEST(DocoutPage, LinesParagraphsAndHeading) {
    // The paragraph is 95 characters long. An 80-column line ends among the b's, so the break goes
    // back to the blank at index 70, which is dropped: 70 a's, then a second line of 24.
    const std::string long_para = std::string(70, 'a') + " " + std::string(20, 'b') + " end";
    const std::string word(85, 'w');
    struct Case {
        const char* what;
        DocStrings doc;
        bool heading;
        std::string page;
    } cases[] = {
        {"strings are lines", {"City", "", "Zip"}, false, "City\r\n\r\nZip\r\n\f"},
        {"paragraph ends", {"one\r\ntwo\rthree\nfour\r\n"}, false, "one\r\ntwo\r\nthree\r\nfour\r\n\f"},
        {"wrapped at a blank", {long_para}, false,
         std::string(70, 'a') + "\r\n" + std::string(20, 'b') + " end\r\n\f"},
        {"a word longer than a line", {word}, false, std::string(80, 'w') + "\r\nwwwww\r\n\f"},
        {"heading", {"x"}, true, "Document 7\r\n\r\nx\r\n\f"},
        {"control characters", {std::string("a\tb")}, false, "a b\r\n\f"},
    };
    // All cases pass number 7, but it is expected on paper only where heading is true.
    for (const Case& c : cases) EXPECT_EQ(docout_page(c.doc, 7, c.heading), c.page) << c.what;
}

class DocoutPrint : public ::testing::Test {
  protected:
    TempDrive drive;
    // NODIR is deliberately not created here; the last test needs a path that cannot be opened.
    void SetUp() override {
        drive.mkdir("DOCS");
        drive.mkdir("PRINTOUT");
        dev_route("PRN", "C:\\PRINTOUT\\OUT.PRN");
    }
    void TearDown() override { dev_route("PRN", ""); }
    // Builds a documents file: two lead bytes, the count in one byte and a zero byte, so at most
    // 255 documents, then each document's strings, each closed by a NUL, and 0x1A after the last
    // one.
    static std::string file(const std::vector<std::vector<std::string>>& docs) {
        std::string b = "\xff\x01";
        b += (char)docs.size();
        b += '\0';
        for (const auto& d : docs) {
            for (const auto& s : d) b += s + std::string(1, '\0');
            b += '\x1a';
        }
        return b;
    }
};

// The second document holds four empty strings and gives no page, yet it keeps its number: the
// next heading reads Document 3, the position in the file.
TEST_F(DocoutPrint, EveryDocumentWithTextOnAPageOfItsOwn) {
    drive.write("DOCS/B-2-13.70D", file({{"Quiet street."}, {"", "", "", ""}, {"Near the park."}}));
    EXPECT_EQ(docout_print("C:\\DOCS\\B-2-13.70D", "PRN"), "");
    EXPECT_EQ(drive.read("PRINTOUT/OUT.PRN"),
              "Document 1\r\n\r\nQuiet street.\r\n\fDocument 3\r\n\r\nNear the park.\r\n\f");
}

TEST_F(DocoutPrint, ABlockFileIsItsText) {
    drive.write("DOCS/TERMS.70D", file({{"Net 30 days.\r\nThank you."}}));
    EXPECT_EQ(docout_print("C:\\DOCS\\TERMS.70D", "PRN"), "");
    EXPECT_EQ(drive.read("PRINTOUT/OUT.PRN"), "Net 30 days.\r\nThank you.\r\n\f");
}

// Messages are searched for a fragment, so their remaining wording is free. The exists check after
// the first three refusals proves that none of them opened the output.
TEST_F(DocoutPrint, FilesItCannotPrintAreRefused) {
    drive.write("DOCS/BAD.70D", "not documents");
    EXPECT_NE(docout_print("C:\\DOCS\\BAD.70D", "PRN").find("not a documents file"), std::string::npos);
    EXPECT_NE(docout_print("C:\\DOCS\\NONE.70D", "PRN").find("cannot read"), std::string::npos);
    EXPECT_NE(docout_print("C:\\DOCS\\CON.70D", "PRN").find("is a device"), std::string::npos);
    EXPECT_FALSE(drive.exists("PRINTOUT/OUT.PRN"));
    // A printer that cannot take the output.
    drive.write("DOCS/TERMS.70D", file({{"Net 30 days."}}));
    dev_route("PRN", "C:\\NODIR\\OUT.PRN");
    EXPECT_NE(docout_print("C:\\DOCS\\TERMS.70D", "PRN").find("cannot print to PRN"), std::string::npos);
}

}  // namespace
