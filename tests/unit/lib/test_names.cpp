// Report names where they enter: what a DOS file name may be, the reason a
// name is refused, and the report extension for a name without one.
#include <gtest/gtest.h>

#include <string>

#include "lib/names.h"

namespace {

// Checks check_report_name from both sides: names it accepts with the text it writes, and names it
// refuses with the reason. It returns null for a good name, which it has copied to the caller's
// buffer with the extension added if there was none; otherwise it returns the reason as text. The
// extension is passed without its dot.
TEST(ReportNames, GoodNamesAndTheExtensionAdded) {
    struct Case {
        const char* name;
        const char* out;
    } cases[] = {
        {"OAKST.704", "OAKST.704"},
        {"oakst.704", "oakst.704"},     // the case stays as written
        {"OAKST", "OAKST.704"},         // no extension: the report's
        {"ABCDEFGH.XYZ", "ABCDEFGH.XYZ"},
        {"A", "A.704"},
        {"A.B", "A.B"},
        {"12_$~!-@.#{}", "12_$~!-@.#{}"},  // characters DOS allows
        {"CONT.704", "CONT.704"},        // not a device: only its start is one
        {"DEFAULTS", "DEFAULTS.704"},
    };
    for (const Case& c : cases) {
        char out[16] = "junk";
        EXPECT_EQ(check_report_name(c.name, "704", out, sizeof out), nullptr) << c.name;
        EXPECT_STREQ(out, c.out);
    }
    char out[16];
    // With an empty extension no dot is added either.
    ASSERT_EQ(check_report_name("OAKST", "", out, sizeof out), nullptr);
    EXPECT_STREQ(out, "OAKST");
    // ABCDEFGH.704 has 12 characters and needs 13 bytes with its NUL, so a 12-byte buffer is
    // refused although the name itself is good.
    EXPECT_STREQ(check_report_name("ABCDEFGH", "704", out, 12), "too long");
}

TEST(ReportNames, RefusedNamesSayWhy) {
    // One reason is given even where a name breaks several rules: "../OAKST.704" is refused for
    // its folder, not its dots. Device names are recognised in either case and with an extension,
    // as lpt1.704 shows.
    struct Case {
        std::string name;
        const char* why;
    } cases[] = {
        {"", "no name given"},
        {"C:OAKST.704", "a drive or folder is not allowed"},
        {"DATA\\OAKST.704", "a drive or folder is not allowed"},
        {"../OAKST.704", "a drive or folder is not allowed"},
        {"OAK ST.704", "a blank is not allowed"},
        {"OAKST.704 ", "a blank is not allowed"},
        {"*.704", "the character * is not allowed"},
        {"OAK?.704", "the character ? is not allowed"},
        {"A+B.704", "the character + is not allowed"},
        {"A\"B", "the character \" is not allowed"},
        {"A\tB", "the byte 0x09 is not allowed"},
        {"\xC3\xA9T\xC3\xA9.704", "the byte 0xC3 is not allowed"},
        {"ABCDEFGHI.704", "not a DOS name (up to 8, a dot, up to 3)"},
        {"OAKST.7044", "not a DOS name (up to 8, a dot, up to 3)"},
        {"OAK.ST.704", "not a DOS name (up to 8, a dot, up to 3)"},
        {".704", "not a DOS name (up to 8, a dot, up to 3)"},
        {"OAKST.", "not a DOS name (up to 8, a dot, up to 3)"},
        {std::string(74, 'A') + ".704", "not a DOS name (up to 8, a dot, up to 3)"},
        {"PRN", "a device name is not a file"},
        {"lpt1.704", "a device name is not a file"},
        {"NUL.TXT", "a device name is not a file"},
    };
    for (const Case& c : cases) {
        char out[16] = "";
        const char* why = check_report_name(c.name.c_str(), "704", out, sizeof out);
        // EXPECT_STREQ treats a null pointer as different from a text, so a name accepted by
        // mistake is reported as a failure.
        EXPECT_STREQ(why, c.why) << c.name;
    }
}

}  // namespace
