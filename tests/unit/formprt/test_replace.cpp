// Variable substitution: every variable, the directory rules of the
// DEFAULTS report, the two passes with their ampersands, the output limit,
// and the warnings of a substitution that fails.
#include <cstdlib>

#include "form/page_index.h"
#include "formprt/channel.h"
#include "formprt/replace.h"
#include "tests/unit/formprt/formprt_fixture.h"

namespace {

class Replace : public FormprtTest {
  protected:
    void SetUp() override {
        FormprtTest::SetUp();
        report("SMITH.704");
        out = OutputChannel();
    }
    void report(const std::string& name) {
        fp.rpt_name = name;
        fp.rpt_base = name.substr(0, name.find('.'));
    }
    struct Got {
        int how;
        std::string text;
        std::string warning;
    };
    // Substitute; a warning box is dismissed with Enter.
    Got sub(const std::string& source) {
        kbd_clear();
        kbd_feed_script("Enter");
        err_msgx[0] = 0;
        char result[REPLACE_SIZE];
        int how = replace(source.c_str(), result, sizeof result);
        kbd_clear();
        return {how, result, err_msgx};
    }
};

TEST_F(Replace, VariablesOfTheRun) {
    rpt.client_doc = 12;
    rpt.appr_doc = 0;
    rpt.rappr_doc = 7;
    st.order_f = 'i';
    st.prtline = 42;
    pcd.def.location = 1;
    pcd.def.device = "LPT1";
    pcd.def.cmd[CMD_ALIGN_START] = "C\rX";
    pcd.def.cmd[CMD_ALIGN_END] = "CNO";
    setenv("TEMP", "C:\\TMP", 1);
    struct Case {
        const char* source;
        const char* want;
    } cases[] = {
        {"&DATPATH&&FILE&.70S", "C:\\DATA\\SMITH.70S"},
        {"&MASPATH&", "C:\\FORMS\\"},
        {"&PAKPATH&VESK.PCD", "C:\\PAK\\VESK.PCD"},
        {"&ARCPATH&&TEXTPATH&", "C:\\ARCHIVE\\C:\\TEXT\\"},
        {"&CLIENT&", "12"},
        {"x&APPR&x", "xx"},
        {"&RAPPR&", "7"},
        {"&ORDER&", "I"},
        {"&TEMP&\\A", "C:\\TMP\\A"},
        {"&OUTDEV&", "LPT1"},
        {"[&LTYPE&]", "[\rX]"},
        {"&INA&", "N"},
        {"&PRTLINE&", "42"},
        {"&PIC&&APIC&", "N1"},
        {"&PP3&", "FALSE"},
        {"A&&&&B", "A&B"},
    };
    for (const Case& c : cases) {
        Got g = sub(c.source);
        EXPECT_EQ(g.how, REPLACED) << c.source;
        EXPECT_EQ(g.text, c.want) << c.source;
        EXPECT_EQ(g.warning, "") << c.source;
    }
    unsetenv("TEMP");
    EXPECT_EQ(sub("&TEMP&").text, "");
    rpt.client_doc = 0;
    EXPECT_EQ(sub("&CLIENT&").text, "");
    // A comparable with an address.
    field_def& address = page_table[PAGE_D1].fields[grid_first_field(3)];
    std::strcpy(address.fval, " 12 Elm St");
    EXPECT_EQ(sub("&PP3&").text, "TRUE");
    address.fval[0] = 0;
    // The D command's path wins over the device.
    out.redirect = "C:\\OUT.PRN";
    EXPECT_EQ(sub("&OUTDEV&").text, "C:\\OUT.PRN");
}

// What a variable gives is used as it is: the ampersands of a printer's
// escape sequence or of a file name are not read as variables.
TEST_F(Replace, AmpersandsInWhatAVariableGivesAreKept) {
    pcd.def.cmd[CMD_ALIGN_START] = "C\x1b&l1O";   // a PCL sequence, after its type
    report("A&B.704");
    for (const char* source : {"&LTYPE&", "&FILE&.70S", "x &LTYPE& &FILE&"}) {
        Got g = sub(source);
        EXPECT_EQ(g.warning, "") << source;
        EXPECT_EQ(g.how, REPLACED) << source;
    }
    EXPECT_EQ(sub("&LTYPE&").text, "\x1b&l1O");
    EXPECT_EQ(sub("&FILE&.70S").text, "A&B.70S");
    // In a system command the name is still one quoted word.
    EXPECT_EQ(sub("Secho &FILE&").text, "Secho 'A&B'");
}

TEST_F(Replace, TextsWithoutVariablesAreUsedAsTheyAre) {
    for (const char* s : {"", "C:\\PRINTOUT\\X.PRN", "no ampersand here"}) {
        Got g = sub(s);
        EXPECT_EQ(g.how, UNCHANGED) << s;
        EXPECT_EQ(g.text, "") << s;
        EXPECT_EQ(g.warning, "") << s;
    }
}

TEST_F(Replace, DirectoriesOfTheDefaultsReport) {
    report("DEFAULTS.704");
    EXPECT_EQ(sub("&DATPATH&&FILE&.704").text, "C:\\DEFAULT\\DEFAULTS.704");
    EXPECT_EQ(sub("&DATPATH&PRINT.70Q").text, "C:\\DATA\\PRINT.70Q");
    // The drawing and addendum directories only when its file is there.
    EXPECT_EQ(sub("&PIMPATH&&FILE&.70P").text, "C:\\PICS\\DEFAULTS.70P");
    drive.write("DEFAULT/DEFAULTS.70P", "drawing");
    EXPECT_EQ(sub("&PIMPATH&&FILE&.70P").text, "C:\\DEFAULT\\DEFAULTS.70P");
    EXPECT_EQ(sub("&ADDPATH&&FILE&.70A").text, "C:\\ADDEND\\DEFAULTS.70A");
    drive.write("DEFAULT/DEFAULTS.70A", "addendum");
    EXPECT_EQ(sub("&ADDPATH&&FILE&.70A").text, "C:\\DEFAULT\\DEFAULTS.70A");
    // Another report's name is not DEFAULTS.
    report("DEFAULT1.704");
    EXPECT_EQ(sub("&DATPATH&&FILE&.704").text, "C:\\DATA\\DEFAULT1.704");
}

TEST_F(Replace, DirectoryPairsOfTheMasterAndTheCurrentDirectory) {
    area.pair(BLK_COMPATH, "", "");
    area.pair(BLK_COPYPATH, "0:", "0:");
    dos_chdir("\\DATA");
    EXPECT_EQ(sub("&COMPATH&").text, "C:\\DATA\\");
    EXPECT_EQ(sub("&COPYPATH&").text, "C:\\FORMS\\");
}

TEST_F(Replace, FailedSubstitutionsWarnAndGiveNothing) {
    st.block = 2;
    st.command = 5;
    struct Case {
        const char* source;
        const char* warning;
    } cases[] = {
        // The second pass knows no name but two ampersands.
        {"A&&B", "WARNING: hard_replace() block 2, com 5 <A&B>."},
        {"&NOSUCH&.TXT", "WARNING: hard_replace() block 2, com 5 <&NOSUCH&.TXT>."},
        {"&&", "WARNING: hard_replace() block 2, com 5 <&>."},
        // An ampersand that is never closed.
        {"B &FILE", "WARNING: replace() block 2, com 5 <B &FILE>."},
        {"B &DATPATH&&FILE&.70A &X",
         "WARNING: replace() block 2, com 5 <B &DATPATH&&FILE&.70A &X>."},
        // Variable names are upper case.
        {"&file&", "WARNING: hard_replace() block 2, com 5 <&file&>."},
    };
    for (const Case& c : cases) {
        Got g = sub(c.source);
        EXPECT_EQ(g.how, REPLACE_FAILED) << c.source;
        EXPECT_EQ(g.text, "") << c.source;
        EXPECT_EQ(g.warning, c.warning) << c.source;
    }
}

TEST_F(Replace, TheResultHoldsAtMost125Characters) {
    std::string name(112, 'N');  // "C:\DATA\" and 117 more make 125
    report(name.substr(0, 112) + ".704");
    Got g = sub("&DATPATH&&FILE&.70S");
    EXPECT_EQ(g.how, REPLACED);
    EXPECT_EQ(g.text.size(), 8u + 112 + 4);
    g = sub("&DATPATH&&FILE&.70SX");
    EXPECT_EQ(g.how, REPLACED);
    EXPECT_EQ(g.text.size(), 125u);
    g = sub("&DATPATH&&FILE&.70SXY");
    EXPECT_EQ(g.how, REPLACE_FAILED);
    EXPECT_EQ(g.warning.substr(0, 36), "WARNING: replace() block 0, com 0 <&");
    // Two ampersands count as the one they give.
    g = sub("&&&&" + std::string(123, 'x'));
    EXPECT_EQ(g.how, REPLACED);
    EXPECT_EQ(g.text, "&" + std::string(123, 'x'));
    EXPECT_EQ(sub("&&&&" + std::string(124, 'x')).how, REPLACE_FAILED);
}

TEST_F(Replace, AResultBufferAbove127IsAProgramError) {
    char big[200];
    std::string text = error_of([&] { replace("&FILE&", big, sizeof big); });
    EXPECT_EQ(text, "ERROR: REPLACE() HSTR[] TO SMALL.");
}

}  // namespace
