// Directory search: DOS wildcards in the 8.3 sense, attribute masks, names
// that cannot be DOS names, and a stable order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "tests/support/temp_drive.h"

namespace {

TEST(DosWildcards, MatchAsDosParsesSearchNames) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "FORM.HLP", true},
        {"*.*", "README", true},  // no extension matches "*.*"
        {"*", "README", true},
        {"*", "FORM.HLP", false},  // "*" alone: no extension
        {"*.70D", "B-2-13.70D", true},
        {"*.70d", "scrap.70D", true},
        {"*.70D", "X.704", false},
        {"?.TXT", "A.TXT", true},
        {"?.TXT", "AB.TXT", false},
        {"??.TXT", "A.TXT", true},
        {"A*.*", "ABC.DEF", true},
        {"A*.*", "BAC.DEF", false},
        {"*.??D", "X.A1D", true},
        {"*.??D", "X.D", false},
        {"ABCDEFGHIJ.TXT", "ABCDEFGH.TXT", true},  // cut to 8
        {"*.*", "longname123.txt", false},
        {"*.*", "a b.txt", false},
        {"*.*", ".profile", false},
        {"FORM.HLP", "form.hlp", true},
        {"FORM.HLP", "FORM.HL", false},
        {"*A.TXT", "B.TXT", true},
    };
    // Names that do not fit 8.3 fail even against *.*: one has a base of 11 characters, one a
    // space, and one nothing before its dot.
    for (const Case& c : cases)
        EXPECT_EQ(dos_wildmatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

// A folder with names of every sort the search must sort out: hidden, system and read-only files,
// small letters, and names DOS could not have.
class DosFinds : public ::testing::Test {
  protected:
    void SetUp() override {
        // On a host that tells case apart, dup.txt and DUP.TXT are two files with one DOS name,
        // and a search must list it once. The long name and .dotfile must never turn up.
        for (const char* f :
             {"b.txt", "A.TXT", "c.704", "H.TXT", "S.TXT", "R.TXT", "longfilename.text", ".dotfile",
              "lower.Txt", "dup.txt", "DUP.TXT", "NOEXT"})
            drive.write(f, "abc");
        drive.mkdir("SUB/DEEP");
        drive.write("SUB/IN.704", "12345");
        // The attributes go on after the files are written, as a read-only file could not be
        // written again.
        EXPECT_EQ(dos_setattr("H.TXT", DOSATTR_HIDDEN), DOS_OK);
        EXPECT_EQ(dos_setattr("S.TXT", DOSATTR_SYSTEM), DOS_OK);
        EXPECT_EQ(dos_setattr("R.TXT", DOSATTR_READONLY), DOS_OK);
    }
    // Names found, in order; the result of the search if it found none.
    static std::vector<std::string> find(const char* pattern, uint8_t mask, int* err = nullptr) {
        std::vector<std::string> names;
        DosFind f;
        // The first call already gives a result, so the loop stores a name before it asks for the
        // next.
        int e = dos_findfirst(pattern, mask, &f);
        if (err) *err = e;
        for (; e == DOS_OK; e = dos_findnext(&f)) names.push_back(f.name);
        // A search that found something must end with no more files. One that found nothing may
        // fail differently, but only if the caller passed err and so checks the code itself.
        EXPECT_EQ(e, names.empty() && err ? *err : DOSERR_NO_MORE_FILES);
        return names;
    }
    TempDrive drive;
};

using Names = std::vector<std::string>;

TEST_F(DosFinds, MasksSelectHiddenSystemAndDirectoriesOnlyWhenAsked) {
    // Hidden, system and directory entries appear in addition to ordinary files, and only if their
    // bit is in the mask; read-only R.TXT needs no bit. The volume bit alone asks for the label
    // and nothing else, but in 0x3F, together with the others, it does not keep C.704 out. Names
    // come in capitals and in alphabetical order.
    struct Case {
        const char* pattern;
        uint8_t mask;
        Names names;
    } cases[] = {
        {"*.*", 0, {"A.TXT", "B.TXT", "C.704", "DUP.TXT", "LOWER.TXT", "NOEXT", "R.TXT"}},
        {"*.TXT", DOSATTR_HIDDEN, {"A.TXT", "B.TXT", "DUP.TXT", "H.TXT", "LOWER.TXT", "R.TXT"}},
        {"*.TXT", 0x27, {"A.TXT", "B.TXT", "DUP.TXT", "H.TXT", "LOWER.TXT", "R.TXT", "S.TXT"}},
        {"*", DOSATTR_DIRECTORY, {"NOEXT", "SUB"}},
        {"C:\\SUB\\*.*",
         DOSATTR_DIRECTORY,
         {".", "..", "DEEP", "IN.704"}},  // a subdirectory's dots
        {"sub/*.704", 0, {"IN.704"}},
        {"*.*", DOSATTR_VOLUME, {}},  // the label alone: host folders have none
        {"*.704", 0x3F, {"C.704"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find(c.pattern, c.mask), c.names) << c.pattern << " " << int(c.mask);
}

TEST_F(DosFinds, ResultsCarryDosAttributesSizesAndTimes) {
    DosFind f;
    // The first two results in a subdirectory are its dot entries, so DEEP is the third.
    ASSERT_EQ(dos_findfirst("\\SUB\\*.*", DOSATTR_DIRECTORY, &f), DOS_OK);
    ASSERT_EQ(dos_findnext(&f), DOS_OK);
    ASSERT_EQ(dos_findnext(&f), DOS_OK);
    EXPECT_STREQ(f.name, "DEEP");
    EXPECT_EQ(f.attr, DOSATTR_DIRECTORY);
    EXPECT_EQ(f.size, 0u);
    ASSERT_EQ(dos_findnext(&f), DOS_OK);
    EXPECT_STREQ(f.name, "IN.704");
    EXPECT_EQ(f.size, 5u);
    // The top seven bits of the date count years from 1980, so 2020 gives 40. The top five bits of
    // the time are the hour.
    EXPECT_GE(f.date >> 9, 2020 - 1980);  // a file written now
    EXPECT_LE(f.time >> 11, 23);
    // The record is still in the middle of the search in SUB. A new findfirst must drop that
    // search, or its names would run on into this one.
    ASSERT_EQ(dos_findfirst("R.TXT", 0, &f), DOS_OK);
    EXPECT_EQ(f.attr & DOSATTR_READONLY, DOSATTR_READONLY);
    // A second search on the same record starts afresh.
    ASSERT_EQ(dos_findfirst("*.704", 0, &f), DOS_OK);
    EXPECT_STREQ(f.name, "C.704");
    EXPECT_EQ(dos_findnext(&f), DOSERR_NO_MORE_FILES);
    // Asking again after the end gives the same answer and does not begin anew.
    EXPECT_EQ(dos_findnext(&f), DOSERR_NO_MORE_FILES);
}

// A folder without a match, a folder that does not exist and an unmapped drive are told apart by
// the code. A file used as a folder counts as a missing path.
TEST_F(DosFinds, NothingFoundAndMissingDirectories) {
    int err;
    EXPECT_TRUE(find("*.XYZ", 0, &err).empty());
    EXPECT_EQ(err, DOSERR_NO_MORE_FILES);
    EXPECT_TRUE(find("NODIR\\*.*", 0, &err).empty());
    EXPECT_EQ(err, DOSERR_PATH_NOT_FOUND);
    EXPECT_TRUE(find("A.TXT\\*.*", 0, &err).empty());
    EXPECT_EQ(err, DOSERR_PATH_NOT_FOUND);
    EXPECT_TRUE(find("Q:\\*.*", 0, &err).empty());
    EXPECT_EQ(err, DOSERR_INVALID_DRIVE);
}

}  // namespace
