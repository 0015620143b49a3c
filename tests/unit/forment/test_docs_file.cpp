// Documents, scraps and block files on disk: appending and replacing
// documents, the header, files of another version, reading any bytes, and
// rewrites that leave the old file in place whenever a step fails.
#include <cstdio>
#include <filesystem>

#include "tests/support/fault_seam.h"
#include "tests/unit/forment/docs_fixture.h"

namespace {

using DocsFile = DocsTest;

constexpr const char* PATH = "C:\\DOCS\\B-2-13.70D";
constexpr const char* REL = "DOCS/B-2-13.70D";

TEST_F(DocsFile, TheFirstAppendCreatesTheFileWithItsHeader) {
    EXPECT_EQ(write_doc(PATH, {"Quiet street"}, 0), 0);
    EXPECT_EQ(drive.read(REL), doc_bytes({{"Quiet street"}}));
    EXPECT_EQ(drive.read(REL).substr(0, 4), std::string("\xff\x01\x01\x00", 4));
    // An empty first string is one NUL and the end byte.
    EXPECT_EQ(write_doc(PATH, {""}, -1), 1);
    EXPECT_EQ(drive.read(REL), doc_bytes({{"Quiet street"}, {""}}));
    EXPECT_EQ(doc_count_of(PATH), 2);
}

TEST_F(DocsFile, ReplacingADocumentMovesTheOnesAfterIt) {
    const std::vector<std::vector<std::string>> three = {{"one", "1"}, {"two"}, {"three"}};
    struct Case {
        int n;
        DocStrings text;
    } cases[] = {
        {2, {"the second, longer", "x"}},  // document 3 moves back
        {2, {"2"}},                        // the file shrinks by the difference
        {3, {"3"}},                        // the last: the file is cut after it
        {1, {"first"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        drive.write(REL, doc_bytes(three));
        EXPECT_EQ(write_doc(PATH, c.text, c.n), c.n - 1);
        std::vector<std::vector<std::string>> want = three;
        want[c.n - 1] = c.text;
        EXPECT_EQ(drive.read(REL), doc_bytes(want));
        EXPECT_EQ(all_docs(PATH)[c.n - 1], c.text);
    }
}

TEST_F(DocsFile, NumbersOutsideTheFileAppend) {
    for (int n : {0, -1, 3, 40}) {
        SCOPED_TRACE(n);
        drive.write(REL, doc_bytes({{"a"}, {"b"}}));
        EXPECT_EQ(write_doc(PATH, {"new"}, n), 2);
        EXPECT_EQ(drive.read(REL), doc_bytes({{"a"}, {"b"}, {"new"}}));
    }
}

TEST_F(DocsFile, AtMostTenStringsAndNoEndByteInsideOne) {
    DocStrings twelve;
    for (int i = 0; i < 12; i++) twelve.push_back(std::to_string(i));
    EXPECT_EQ(write_doc(PATH, twelve, 0), 0);
    EXPECT_EQ(write_doc(PATH, {"cut\x1ahere"}, 0), 1);
    std::vector<DocStrings> all = all_docs(PATH);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], DocStrings(twelve.begin(), twelve.begin() + 10));
    EXPECT_EQ(all[1], DocStrings{"cut here"});
}

TEST_F(DocsFile, AnotherVersionIsRefusedAndLeftAsItIs) {
    std::string old = doc_bytes({{"a"}}, 510);
    drive.write(REL, old);
    kbd_feed_script("Enter Enter");
    DocStrings d;
    EXPECT_FALSE(read_doc(PATH, 1, &d));
    EXPECT_EQ(write_doc(PATH, {"b"}, 0), -1);
    expect_all_keys_used();  // each showed the message and waited
    EXPECT_EQ(drive.read(REL), old);
    EXPECT_EQ(doc_count_of(PATH), 0);
}

TEST_F(DocsFile, AFullFileTakesNoMoreButItsDocumentsCanBeReplaced) {
    std::vector<std::vector<std::string>> many(512, {"x"});
    drive.write(REL, doc_bytes(many));
    kbd_feed_script("Enter");
    EXPECT_EQ(write_doc(PATH, {"one more"}, 0), -1);
    expect_all_keys_used();
    EXPECT_EQ(doc_count_of(PATH), 512);
    EXPECT_EQ(write_doc(PATH, {"last"}, 512), 511);
    DocStrings d;
    ASSERT_TRUE(read_doc(PATH, 512, &d));
    EXPECT_EQ(d, DocStrings{"last"});
}

// Whatever bytes a file holds: documents are found by their end bytes, a
// string cut short is dropped, a file ending early gives an empty document.
TEST_F(DocsFile, ReadingAnyBytes) {
    struct Case {
        const char* what;
        std::string bytes;
        int n;
        bool found;
        DocStrings want;
    } cases[] = {
        {"empty file", "", 1, false, {}},
        {"short header", std::string("\xff\x01\x01", 3), 1, false, {}},
        {"no document 0", doc_bytes({{"a"}}), 0, false, {}},
        {"past the count", doc_bytes({{"a"}}), 2, false, {}},
        {"ends early", doc_bytes({{"a"}}, 511, 3), 3, true, {}},
        {"string cut by the end byte", doc_bytes({{"a"}}, 511, 2) + std::string("b\0c\x1a", 4), 2, true,
         {"b"}},
        {"an empty document", doc_bytes({{"a"}, {}}), 2, true, {}},
        {"string cut by the file's end", std::string("\xff\x01\x01\x00" "ab\0cd", 9), 1, true, {"ab"}},
        {"second after eleven strings",
         doc_bytes({{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, {"next"}}), 2, true, {"next"}},
        {"negative count", doc_bytes({{"a"}}, 511, 0xFFFF), 1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drive.write(REL, c.bytes);
        DocStrings d{"stale"};
        EXPECT_EQ(read_doc(PATH, c.n, &d), c.found);
        EXPECT_EQ(d, c.want);
    }
    DocStrings d;
    EXPECT_FALSE(read_doc("C:\\DOCS\\NONE.70D", 1, &d));
    EXPECT_EQ(doc_count_of("C:\\DOCS\\NONE.70D"), 0);
    EXPECT_FALSE(read_doc("C:\\DOCS\\PRN.70D", 1, &d));  // a device is no documents file
}

// A failure at any step of a rewrite leaves the old file, says so, and
// leaves no copy behind.  (When only the folder's commit fails, the new file
// is in place but perhaps not yet on the disk: that is reported too.)
TEST_F(DocsFile, AFailingRewriteLeavesTheOldFile) {
    const std::string old = doc_bytes({{"one"}, {"two"}});
    const std::string updated = doc_bytes({{"one"}, {"2"}});
    drive.write(REL, old);
    fault_plan.reset();
    ASSERT_EQ(write_doc(PATH, {"2"}, 2), 1);
    const std::vector<DosStep> steps = fault_plan.trace;
    ASSERT_FALSE(steps.empty());
    for (size_t i = 0; i < steps.size(); i++) {
        SCOPED_TRACE(i);
        drive.write(REL, old);
        fault_plan.fail_call((int)i, ENOSPC);
        kbd_feed_script("Enter");
        EXPECT_EQ(write_doc(PATH, {"2"}, 2), -1);
        fault_plan.reset();
        expect_all_keys_used();  // the message waited for a key
        EXPECT_EQ(drive.read(REL), steps[i] == DosStep::dirsync ? updated : old);
        int files = 0;
        for (auto& e : std::filesystem::directory_iterator(drive.host("DOCS"))) files += e.is_regular_file();
        EXPECT_EQ(files, 1);
    }
}

TEST_F(DocsFile, AFileThatCannotBeOpenedIsReportedNotFatal) {
    drive.mkdir("DOCS/B-2-13.70D");  // a folder where the file should be
    kbd_feed_script("Enter");
    EXPECT_EQ(write_doc(PATH, {"text"}, 0), -1);
    expect_all_keys_used();
    // No documents folder: no new file can be made.
    kbd_feed_script("Enter");
    EXPECT_EQ(write_doc("C:\\NODIR\\X.70D", {"text"}, 0), -2);
    expect_all_keys_used();
}

TEST_F(DocsFile, BlockFilesHoldOneStringAndEndAtTheFirstTerminator) {
    const char* block = "C:\\DOCS\\TERMS.70D";
    ASSERT_EQ(block_write(block, "Line one\r\nLine two"), 0);
    EXPECT_EQ(drive.read("DOCS/TERMS.70D"), doc_bytes({{"Line one\r\nLine two"}}));
    std::string text;
    EXPECT_EQ(block_read(block, &text), 0);
    EXPECT_EQ(text, "Line one\r\nLine two");

    struct Case {
        std::string bytes;
        int result;
        std::string text;
    } cases[] = {
        {std::string("\xff\x01\x00\x00" "abc\x1a" "def", 11), 0, "abc"},  // the count is not read
        {std::string("\xff\x01\x01\x00" "abc", 7), 0, "abc"},
        {std::string("\xfe\x01\x01\x00" "abc\0\x1a", 9), 2, ""},
        {"", 2, ""},
    };
    for (const Case& c : cases) {
        drive.write("DOCS/TERMS.70D", c.bytes);
        EXPECT_EQ(block_read(block, &text), c.result);
        EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(block_read("C:\\DOCS\\NONE.70D", &text), 1);
}

TEST_F(DocsFile, ARewriteKeepsTheDocumentsGivenAndDeletesAnEmptyFile) {
    drive.write(REL, doc_bytes({{"a"}, {"", ""}, {"c", "d"}}, 511, 3) + "trailing");
    int err;
    FILE* f = dos_fopen(PATH, "rb", &err);
    ASSERT_NE(f, nullptr);
    std::vector<DocEntry> entries;
    EXPECT_EQ(doc_scan(f, &entries, 10), DOC_HEADER_OK);
    std::fclose(f);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(entries[0].has_text);
    EXPECT_FALSE(entries[1].has_text);
    EXPECT_EQ(entries[2].key, "c");
    ASSERT_EQ(doc_rewrite(PATH, {&entries[2], &entries[0]}, nullptr), 0);
    EXPECT_EQ(drive.read(REL), doc_bytes({{"c", "d"}, {"a"}}));
    ASSERT_EQ(doc_rewrite(PATH, {}, nullptr), 0);
    EXPECT_FALSE(drive.exists(REL));
}

}  // namespace
