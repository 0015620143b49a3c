// Reading kwell.ini: the INI reader itself and the platform's sections
// ([drives], [dos], [devices], [programs], [start]), with the complaints
// that must name the file, the line and the key.
#include <gtest/gtest.h>

#include "platform/config.h"
#include "platform/ini.h"
#include "tests/support/temp_folder.h"

namespace {

// Writes small INI texts to a temporary folder, reads them back, and checks the values taken and
// the complaints made. The Ini tests exercise ini_read and ini_number alone; the Config tests go
// through the fixture's load(), which writes kwell.ini and passes it to config_load, leaving the
// outcome in the shared cfg and error. Refusals are mostly tables of a bad text and the message
// part it must produce, where 0 means accepted and 1 refused. The settings' byte form and the DOS
// path rules are tested by direct calls.
TEST(Ini, SectionsKeysValuesAndLines) {
    TempFolder t;
    // The text opens with a UTF-8 byte order mark and mixes CRLF and LF line ends; neither may
    // leak into a key or a value.
    std::string path = t.write("a.ini",
                               "\xEF\xBB\xBF; comment\r\n"
                               "[Drives]\r\n"
                               "  C =  drive_c  \r\n"
                               "# another comment\n"
                               "[devices]\n"
                               "LPT1 = | lp -d office; echo done\n"
                               "[zero_text]\n"
                               "printed0 = \"\"\n"
                               "shown2 = \" NONE \"\n"
                               "empty =\n");
    IniFile ini;
    std::string error;
    ASSERT_EQ(ini_read(path, &ini, &error), 0) << error;
    // C, LPT1, printed0, shown2 and empty; comments and section headers make no entries.
    ASSERT_EQ(ini.entries.size(), 5u);
    // Sections and keys are found whatever their case: the file says [Drives] and C.
    const IniEntry* c = ini.find("drives", "c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->value, "drive_c");
    // Lines count from 1 and comments count too: the comment is 1, the header 2, this key 3.
    EXPECT_EQ(c->line, 3);
    // A ";" inside a value is part of it; quotes keep blanks and empty texts.
    EXPECT_EQ(ini.find("DEVICES", "lpt1")->value, "| lp -d office; echo done");
    EXPECT_EQ(ini.find("zero_text", "printed0")->value, "");
    EXPECT_EQ(ini.find("zero_text", "shown2")->value, " NONE ");
    EXPECT_EQ(ini.find("zero_text", "empty")->value, "");
    // A key with an empty value is still an entry, unlike an absent key, for which find returns
    // null.
    EXPECT_EQ(ini.section("zero_text").size(), 3u);
    EXPECT_EQ(ini.find("drives", "D"), nullptr);
}

TEST(Ini, MalformedLinesNameFileAndLine) {
    // The message part begins after the file name. The last case shows that a repeated section
    // continues the first one and that keys match whatever their case, while the complaint quotes
    // the later spelling.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"[dos]\ncwd C:\\FORMS\n", ":2: expected \"key = value\""},
        {"[dos\ncwd = C:\\FORMS\n", ":1: a section header must end"},
        {"cwd = C:\\FORMS\n", ":1: cwd: outside of any [section]"},
        {"[dos]\n = x\n", ":2: a key is missing"},
        {"[dos]\nvideo = mono\n\n[DOS]\nVIDEO = colour\n",
         ":5: [DOS] VIDEO: given twice (first on line 2)"},
    };
    TempFolder t;
    for (const Case& c : cases) {
        std::string path = t.write("bad.ini", c.text);
        IniFile ini;
        std::string error;
        EXPECT_EQ(ini_read(path, &ini, &error), 1) << c.text;
        // The complaint must start with the path, so that the line number follows it directly.
        EXPECT_EQ(error.rfind(path, 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    IniFile ini;
    std::string error;
    // A file that cannot be opened is refused like a malformed one and named too.
    EXPECT_EQ(ini_read(t.path("missing.ini"), &ini, &error), 1);
    EXPECT_NE(error.find("missing.ini"), std::string::npos);
}

TEST(Ini, Numbers) {
    // Decimal and 0x numbers pass, so 0x1F gives 1 * 16 + 15 = 31. A sign, an exponent, a trailing
    // blank, a bare prefix and a number too large are refused; the value in those rows is only
    // filler.
    struct Case {
        const char* text;
        int ok;
        long value;
    } cases[] = {{"0", 0, 0},  {"255", 0, 255}, {"0x1F", 0, 31},     {"0X7f", 0, 127},
                 {"", 1, 0},   {"-1", 1, 0},    {"1e3", 1, 0},       {"12 ", 1, 0},
                 {"0x", 1, 0}, {"0xG", 1, 0},   {"9999999999", 1, 0}};
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a success that stores nothing is noticed.
        long v = -5;
        EXPECT_EQ(ini_number(c.text, &v), c.ok) << c.text;
        if (c.ok == 0) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

class Config : public ::testing::Test {
  protected:
    // A drive's folder must exist or the configuration is refused, so nearly every text here
    // relies on this one.
    void SetUp() override { t.mkdir("drive_c"); }
    // Each call overwrites the same kwell.ini and reuses cfg and error, so a test that loads
    // repeatedly sees the latest outcome in them.
    int load(const std::string& text) {
        path = t.write("kwell.ini", text);
        IniFile ini;
        return config_load(path, &ini, &cfg, &error);
    }
    TempFolder t;
    std::string path, error;
    PlatformConfig cfg;
};

TEST_F(Config, ReadsThePlatformSections) {
    // Keys are written in mixed case to show that they are stored in capitals. The [block] section
    // belongs to others and must pass without complaint, though an unknown key inside a known
    // section is refused.
    ASSERT_EQ(load("[drives]\nc = drive_c\nD = /tmp\n"
                   "[dos]\ncwd = c:/forms/\nvideo = mono\nescdelay = 150\n"
                   "[devices]\nlpt1 = | lp -o raw\nCOM1 = C:\\PRINTOUT\\COM1.TXT\n"
                   "LPT3 = pdf C:\\PRINTOUT\\\nPaper = A4\n"
                   "[programs]\nFORMENT = forment\ngridex.exe = tools/gridex\nSH = /bin/sh\n"
                   "[start]\ncommand = FORMENT SAMPLE.704\n"
                   "[block]\nanything = is not ours\n"),
              0)
        << error;
    EXPECT_EQ(cfg.ini_path, path);
    EXPECT_EQ(cfg.base_dir, t.root.string());
    // A relative folder is taken from the folder of kwell.ini; an absolute one, as for D, stays as
    // written.
    EXPECT_EQ(cfg.drives['C'], t.path("drive_c"));
    EXPECT_EQ(cfg.drives['D'], "/tmp");
    // Capitals, backslashes and no trailing separator: "c:/forms/" becomes C:\FORMS.
    // config_dos_path by itself keeps that last backslash.
    EXPECT_EQ(cfg.cwd, "C:\\FORMS");
    EXPECT_TRUE(cfg.mono);
    EXPECT_EQ(cfg.escdelay, 150);
    EXPECT_EQ(cfg.devices["LPT1"], "| lp -o raw");
    EXPECT_EQ(cfg.devices["COM1"], "C:\\PRINTOUT\\COM1.TXT");
    // A device's value is kept as written, including its final backslash.
    EXPECT_EQ(cfg.devices["LPT3"], "pdf C:\\PRINTOUT\\");
    EXPECT_TRUE(cfg.a4);
    // A bare name lies beside the running program, a name with a folder in
    // the installation, an absolute one where it says.
    std::string beside = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    // The expected folder is that of the test program itself, since it is the running program
    // here.
    EXPECT_EQ(cfg.programs["FORMENT"], beside + "/forment");
    EXPECT_EQ(cfg.programs["GRIDEX.EXE"], t.path("tools/gridex"));
    EXPECT_EQ(cfg.programs["SH"], "/bin/sh");
    EXPECT_EQ(cfg.start, "FORMENT SAMPLE.704");
}

// What the loader hands the programs comes back whole, and anything else
// is refused rather than half taken.
TEST_F(Config, TheCheckedSettingsTravelAsBytes) {
    // These settings differ from the defaults (C:\FORMS, colour, 0, letter, FORMENT), so a field
    // lost on the way would come back as its default and fail the comparison.
    ASSERT_EQ(load("[drives]\nC = drive_c\nD = /tmp\n[dos]\ncwd = D:\\X\nvideo = mono\n"
                   "escdelay = 70\n[devices]\nLPT1 = | lp -o raw\npaper = a4\n"
                   "[programs]\nSH = /bin/sh\n[start]\ncommand = SH -c true\n"),
              0)
        << error;
    std::string bytes = config_encode(cfg);
    PlatformConfig back;
    ASSERT_EQ(config_decode(bytes, &back), 0);
    EXPECT_EQ(back.ini_path, cfg.ini_path);
    EXPECT_EQ(back.base_dir, cfg.base_dir);
    EXPECT_EQ(back.drives, cfg.drives);
    EXPECT_EQ(back.cwd, "D:\\X");
    EXPECT_TRUE(back.mono);
    EXPECT_TRUE(back.a4);
    EXPECT_EQ(back.escdelay, 70);
    EXPECT_EQ(back.devices, cfg.devices);
    EXPECT_EQ(back.programs, cfg.programs);
    EXPECT_EQ(back.start, "SH -c true");

    // Decoding must leave its target alone when it refuses, and the marker in `start` would show a
    // partial result.
    PlatformConfig untouched;
    untouched.start = "kept";
    // Nothing at all, the last byte cut off, a wrong beginning, an extra record at the end, and a
    // cut before the first drive. The extra record needs its length of 10 spelled out, because a
    // plain literal would end at its first zero byte.
    for (const std::string& bad :
         {std::string(), bytes.substr(0, bytes.size() - 1), "other" + bytes,
          bytes + std::string("colour\0no\0", 10), bytes.substr(0, bytes.find("drive C"))}) {
        EXPECT_EQ(config_decode(bad, &untouched), 1) << bad.size();
        EXPECT_EQ(untouched.start, "kept");
    }
}

TEST_F(Config, DefaultsWhenKeysAreLeftOut) {
    // A mapped drive C is all that is needed, as the default directory lies on it.
    ASSERT_EQ(load("[drives]\nC = drive_c\n"), 0) << error;
    EXPECT_EQ(cfg.cwd, "C:\\FORMS");
    EXPECT_FALSE(cfg.mono);
    EXPECT_EQ(cfg.start, "FORMENT");
    EXPECT_EQ(cfg.escdelay, 0);
    EXPECT_FALSE(cfg.a4);
    EXPECT_TRUE(cfg.programs.empty());
}

TEST_F(Config, EveryValueIsChecked) {
    // `where` follows the path directly and carries the line of the offending key: cwd on the
    // fourth line gives ":4: [dos] cwd".
    struct Case {
        const char* text;
        const char* where;  // ":LINE: [section] key"
        const char* why;
    } cases[] = {
        {"[drives]\nCC = drive_c\n", ":2: [drives] CC", "one letter"},
        {"[drives]\nC = nowhere\n", ":2: [drives] C", "does not exist"},
        {"[drives]\nC =\n", ":2: [drives] C", "missing"},
        {"[drives]\nC = drive_c\n[dos]\ncwd = FORMS\n", ":4: [dos] cwd", "full DOS directory"},
        {"[drives]\nC = drive_c\n[dos]\ncwd = C:\\MY FORMS\n", ":4: [dos] cwd",
         "full DOS directory"},
        {"[drives]\nC = drive_c\n[dos]\ncwd = D:\\FORMS\n", ":4: [dos] cwd", "not mapped"},
        {"[drives]\nC = drive_c\n[dos]\nvideo = green\n", ":4: [dos] video",
         "neither colour nor mono"},
        {"[drives]\nC = drive_c\n[dos]\nescdelay = 5000\n", ":4: [dos] escdelay", "0 to 2000"},
        {"[drives]\nC = drive_c\n[dos]\nmode = 3\n", ":4: [dos] mode", "unknown key"},
        {"[drives]\nC = drive_c\n[devices]\nLPT4 = x\n", ":4: [devices] LPT4", "unknown device"},
        {"[drives]\nC = drive_c\n[devices]\nLPT3 = pdf\n", ":4: [devices] LPT3", "needs the folder"},
        {"[drives]\nC = drive_c\n[devices]\npaper = legal\n", ":4: [devices] paper",
         "neither letter nor a4"},
        {"[drives]\nC = drive_c\n[programs]\nTOOLONGNAME.EXE = x\n",
         ":4: [programs] TOOLONGNAME.EXE", "not a DOS program name"},
        {"[drives]\nC = drive_c\n[programs]\nA B = x\n", ":4: [programs] A B",
         "not a DOS program name"},
        {"[drives]\nC = drive_c\n[programs]\nGRIDEX.EXE =\n", ":4: [programs] GRIDEX.EXE",
         "missing"},
        {"[drives]\nC = drive_c\n[start]\ncmd = FORMENT\n", ":4: [start] cmd", "unknown key"},
        {"[drives]\nC = drive_c\n[start]\ncommand =\n", ":4: [start] command", "empty"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(load(c.text), 1) << c.text;
        // Path, place and a colon must open the message, while the reason may stand anywhere after
        // them.
        EXPECT_EQ(error.rfind(path + c.where + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    // One character over the limit of 124, so the shortest command that is refused.
    EXPECT_EQ(load("[drives]\nC = drive_c\n[start]\ncommand = " + std::string(125, 'X') + "\n"), 1);
    EXPECT_NE(error.find("longer than 124"), std::string::npos) << error;
    // No drive for the default start directory: named, though no line says it.
    EXPECT_EQ(load("[dos]\nvideo = mono\n"), 1);
    EXPECT_NE(error.find("[dos] cwd"), std::string::npos) << error;
}

TEST(ConfigDosPath, NormalFormAndRefusals) {
    // Letters become capitals and slashes backslashes, a trailing separator stays and an empty
    // text is accepted. Blanks, wildcards, quotes, pipes, a second colon and a drive that is not a
    // letter are refused.
    struct Case {
        const char* text;
        int result;
        const char* out;
    } cases[] = {
        {"c:/forms/", 0, "C:\\FORMS\\"},
        {"\\Data\\", 0, "\\DATA\\"},
        {"A$B~1.X", 0, "A$B~1.X"},
        {"", 0, ""},
        {"C:\\A B", 1, ""},
        {"C:\\*.704", 1, ""},
        {"C:\\A\"B", 1, ""},
        {"C:\\A:B", 1, ""},
        {"0:\\DATA", 1, ""},
        {"C:\\A|B", 1, ""},
    };
    for (const Case& c : cases) {
        // The filler proves that a success really writes its result, even the empty one; after a
        // refusal the text is not looked at.
        std::string out = "unchanged";
        EXPECT_EQ(config_dos_path(c.text, &out), c.result) << c.text;
        if (c.result == 0) {
            EXPECT_EQ(out, c.out) << c.text;
        }
    }
}

}  // namespace
