// The text library in whole runs under kwell: the installation's demo
// library in the neighborhood comment field, a field saved into it and a
// document put into the report, and the documents list printed through
// the document printer to the printer file.
#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/harness.h"

namespace {

// From the sample report's first field to B-2-13, the neighborhood comment:
// section B, its second page (N at its question: the first field), three
// fields down.
const char* const TO_COMMENT = "F10 \"B\" PgDn \"N\" Enter Enter Enter ";
const char* const LIBRARY = "C:\\DOCS\\B-2-13.70D";
const char* const PRINTER = "C:\\PRINTOUT\\LPT1OUT.PRN";

int count(const std::string& s, const std::string& what) {
    int n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) n++;
    return n;
}

// The report desk would read the whole key script again: a selector that
// just ends the session stands in for it.
void quiet_selector(const Install& inst) { inst.register_program("PICKR.EXE", "/bin/true"); }

TEST(TextLibrary, TheFieldIsSavedIntoTheLibraryAndADocumentIntoTheReport) {
    Install inst;
    quiet_selector(inst);
    const std::string before = inst.read(LIBRARY);
    ASSERT_EQ(count(before, std::string(1, '\x1a')), 4);  // the demo's four comments

    // The sample's comment went on in its addendum: a comment of its own.
    RunResult r = inst.run({"FORMENT", "SAMPLE.704"},
                           std::string(TO_COMMENT) + "Ctrl-Y \"Quiet street near the park.\" F6 F6 Enter F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(r.screen_has("<Doc saved as 5>"));
    std::string library = inst.read(LIBRARY);
    EXPECT_EQ(library.substr(0, 4), std::string("\xff\x01\x05\x00", 4));
    EXPECT_EQ(library.compare(4, before.size() - 4, before, 4), 0);  // the four kept as they were
    EXPECT_NE(library.find(std::string("Quiet street near the park.\0\x1a", 29)), std::string::npos);

    // Document 2 in place of the field's text, kept in the saved report.
    r = inst.run({"FORMENT", "SAMPLE.704"}, std::string(TO_COMMENT) + "Ctrl-Y F6 \"2\" Enter F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::string report = inst.read("C:\\DATA\\SAMPLE.704");
    EXPECT_NE(report.find("The neighborhood is a newer subdivision with homes built"), std::string::npos);
    EXPECT_EQ(report.find("Quiet street near the park."), std::string::npos);
    EXPECT_EQ(report.find('~'), std::string::npos);
}

TEST(TextLibrary, TheListIsPrintedThroughTheDocumentPrinter) {
    Install inst;
    quiet_selector(inst);
    RunResult r = inst.run({"FORMENT", "SAMPLE.704"}, std::string(TO_COMMENT) + "F6 Enter Alt-P Esc F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(r.screen_has("VIEW DOCUMENTS (B-2-13), 4 Available"));
    std::string printed = inst.read(PRINTER);
    EXPECT_EQ(count(printed, "\f"), 4);
    EXPECT_EQ(printed.find("Document 1\r\n\r\nThe subject is located in an established"), 0u);
    EXPECT_NE(printed.find("Document 4\r\n"), std::string::npos);

    // Without the printer installed, the list says so and stays.
    inst.remove_ini("programs", "DOCOUT.COM");
    r = inst.run({"FORMENT", "SAMPLE.704"}, std::string(TO_COMMENT) + "F6 Enter Alt-P Enter Esc F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(r.screen_has("Error...Cannot Spawn DOCOUT.COM"));
    EXPECT_EQ(inst.read(PRINTER), printed);
}

// Ctrl-K P in the addendum page editor: a block written to a block file and
// printed through the document printer.
TEST(TextLibrary, ABlockFileIsPrintedFromTheAddendum) {
    Install inst;
    quiet_selector(inst);
    // Alt-A opens the comment's section at its end; the block: its first
    // two lines.
    RunResult r = inst.run({"FORMENT", "SAMPLE.704"},
                           std::string(TO_COMMENT) +
                               "Alt-A Ctrl-Home Ctrl-K \"b\" Down End Ctrl-K \"k\" "
                               "Ctrl-K \"w\" \"hills\" Enter Ctrl-K \"p\" \"hills\" Enter F3 F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(r.screen_has("Write Block Name:"));
    EXPECT_TRUE(r.screen_has("Print Block Name:"));
    std::string block = inst.read("C:\\DOCS\\HILLS.70D");
    EXPECT_EQ(block.substr(0, 4), std::string("\xff\x01\x01\x00", 4));
    std::string printed = inst.read(PRINTER);
    EXPECT_EQ(printed.find("Larkspur Hills is a quiet subdivision of well-kept single-family homes"), 0u);
    EXPECT_EQ(count(printed, "\f"), 1);
    EXPECT_EQ(printed.find("Document"), std::string::npos);  // one document: no heading
}

}  // namespace
