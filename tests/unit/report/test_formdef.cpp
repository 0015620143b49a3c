// The form definition file and the custom page it describes.
#include <vector>

#include "report/formdef.h"
#include "tests/unit/report/report_fixture.h"

namespace {

class FormDef : public ReportTest {
  protected:
    field_def* custom = nullptr;
    std::vector<field_def> built_in;

    void SetUp() override {
        ReportTest::SetUp();
        custom = page_table[first_page_of('R')].fields;
        built_in.assign(custom, custom + table_field_count(custom) + 1);
    }
    void TearDown() override {
        std::copy(built_in.begin(), built_in.end(), custom);
        ReportTest::TearDown();
    }
    // Read `text` as 704.FRM from the current directory.
    void load(const std::string& text, const char* name = "704.FRM") {
        drive.write(name, text);
        loadfrm();
    }
    void expect_unchanged(int n) {
        EXPECT_EQ(custom[n].ftype, built_in[n].ftype) << n;
        EXPECT_EQ(custom[n].flen, built_in[n].flen) << n;
        EXPECT_EQ(custom[n].fattr, built_in[n].fattr) << n;
        EXPECT_STREQ(custom[n].label, built_in[n].label) << n;
    }
};

TEST_F(FormDef, LinesOfEveryShape) {
    custom[0].flen = 30;  // the field of width 30 the example speaks of
    load(
        "\"Pool Size\",40,NUMBER,2\n"              // 0: wider than the field
        "\"Fireplace\"\n"                          // 1: label only
        "\n"                                       // 2: blank: unchanged
        "; a note\n"                               // 3: no quote: unchanged
        "\"A label of thirty characters!!\",12\n"  // 4: label cut, no kind
        "\"Deck\",20,hot_box\n"                    // 5: kind in any case
        "\"Taxes\",9,RightText,7\n"                // 6: decimals out of range
        "\"Acres\",6,number,3\n"                   // 7
        "\"Well\",8,DATE\n"                        // 8: unknown kind is text
        "\"Open label,20\n"                        // 9: no closing quote
        "\"Spaced\" ,20,NUMBER\n"                  // 10: comma not right after
        "\"Odd\",-5,NUMBER\n"                      // 11: no width below 1
        "\"Wide\",0\n");                           // 12
    struct Want {
        const char* label;
        int type;
        int flen;
        int fattr;
    } want[] = {
        {"Pool Size", NUMBER, 30, 0x26},
        {"Fireplace", TEXT, 50, 0x06},
        {"", HIDDEN, 50, 0x06},
        {"", HIDDEN, 50, 0x06},
        {"A label of thirty charact", TEXT, 12, 0x06},
        {"Deck", HOT_BOX, 20, 0x06},
        {"Taxes", RTEXT, 9, 0x06},
        {"Acres", NUMBER, 6, 0x36},
        {"Well", TEXT, 8, 0x06},
        {"Open label,20", TEXT, 50, 0x06},
        {"Spaced", TEXT, 50, 0x06},
        {"Odd", NUMBER, 50, 0x06},
        {"Wide", TEXT, 50, 0x06},
    };
    for (int n = 0; n < (int)(sizeof want / sizeof want[0]); n++) {
        EXPECT_STREQ(custom[n].label, want[n].label) << n;
        EXPECT_EQ(custom[n].ftype, want[n].type) << n;
        EXPECT_EQ(custom[n].flen, want[n].flen) << n;
        EXPECT_EQ(custom[n].fattr, want[n].fattr) << n;
    }
    for (int n = 13; n < table_field_count(custom); n++) expect_unchanged(n);
}

TEST_F(FormDef, LinesAreReadInPiecesOf78) {
    // A 78-character line is one line; a longer one goes on to the next
    // field with its 79th character.
    std::string line78 = "\"" + std::string(20, 'a') + "\"," + std::string(54, ' ') + "7";
    ASSERT_EQ(line78.size(), 78u);
    std::string long_line = "\"" + std::string(77, 'b') + "\"Second\",5";
    load(line78 + "\n" + long_line + "\n\"Third\"\n");
    EXPECT_EQ(custom[0].flen, 7);
    EXPECT_STREQ(custom[1].label, std::string(25, 'b').c_str());
    EXPECT_EQ(custom[1].ftype, TEXT);
    EXPECT_STREQ(custom[2].label, "Second");
    EXPECT_EQ(custom[2].flen, 5);
    EXPECT_STREQ(custom[3].label, "Third");
}

TEST_F(FormDef, TrailingBlanksTabsAndCarriageReturnsAreIgnored) {
    // A full-length line followed by blanks stays one line, and a DOS line
    // end does not spoil the kind word.
    std::string line78 = "\"Pool\",1,HOT_BOX" + std::string(78 - 16, ' ');
    load(line78 + " \t \r\n\"Deck\",6,NUMBER\t \r\n\"Fuel\",20  \r\n");
    EXPECT_EQ(custom[0].ftype, HOT_BOX);
    EXPECT_STREQ(custom[1].label, "Deck");
    EXPECT_EQ(custom[1].ftype, NUMBER);
    EXPECT_EQ(custom[1].flen, 6);
    EXPECT_STREQ(custom[2].label, "Fuel");
    EXPECT_EQ(custom[2].flen, 20);
}

TEST_F(FormDef, WhichFileIsRead) {
    load("\"Custom\"\n", "CUSTOM.FRM");
    EXPECT_STREQ(custom[0].label, "Custom");
    load("\"Own\"\n", "704.FRM");  // with both present only 704.FRM counts
    EXPECT_STREQ(custom[0].label, "Own");
    drive.write("CUSTOM.FRM", "\"Other\"\n\"Second\"\n");
    loadfrm();
    EXPECT_STREQ(custom[0].label, "Own");
    expect_unchanged(1);
}

TEST_F(FormDef, NoFileChangesNothingAndLongFilesStopAtTheLastField) {
    loadfrm();
    for (int n = 0; n < table_field_count(custom); n++) expect_unchanged(n);
    std::string many;
    for (int i = 0; i < 40; i++) many += "\"F" + std::to_string(i) + "\",10,NUMBER\n";
    load(many);
    int count = table_field_count(custom);
    EXPECT_EQ(count, 20);
    EXPECT_STREQ(custom[count - 1].label, ("F" + std::to_string(count - 1)).c_str());
    EXPECT_EQ(custom[count].ftype, FT_END);
}

TEST_F(FormDef, InstalledDefinitionFitsTheSampleReport) {
    // data/forms/704.FRM as the installation gets it, with DOS line ends.
    load(read_text(KW_SOURCE_DIR "/data/forms/704.FRM"));
    EXPECT_STREQ(custom[0].label, "Swimming Pool (y/n)");
    EXPECT_EQ(custom[0].ftype, HOT_BOX);
    EXPECT_EQ(custom[6].fattr >> 4, 1);
    for (int n = 12; n < 20; n++) EXPECT_EQ(custom[n].ftype, HIDDEN) << n;
    clearvalues();
    load_sample_source();
}

}  // namespace
