// The parameter block that kwell builds from kwell.ini: every field at its
// offset, nothing anywhere else, the checks on each value, the template
// of the installation, and the release version file it ships.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "kwell/kwell.h"
#include "kwell/settings.h"
#include "platform/config.h"
#include "tests/support/block_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

// Turns small kwell.ini texts into parameter blocks and compares the bytes, or the error message,
// with what is expected. The shared path is build(), which runs ini_read and then settings_block
// and hands back the return code, the error and the block together. The first test checks the
// layout with the USED ranges, and the second checks the refusals and the line they name. The next
// two hold the shipped template against the defaults, against settings_load and against the
// TestArea fixture. The last test stands apart: it reads the release version file directly and
// builds no block.
const std::string TEMPLATE = std::string(KW_SOURCE_DIR) + "/data/kwell.ini";

// A result of -1 means that ini_read failed; any other value is what settings_block returned,
// where the tests expect 0 for success and 1 for a refused value.
struct Built {
    int result;
    std::string error;
    uint8_t block[BLOCK_BYTES];
};

Built build(const std::string& path) {
    Built b;
    // Filled with 0xEE so that a byte settings_block leaves unwritten shows up. On a block of
    // zeros the checks for 0 would pass even if nothing had been written.
    std::memset(b.block, 0xEE, sizeof b.block);
    IniFile ini;
    // When ini_read fails, settings_block is not run and the block keeps its 0xEE filling, so the
    // block is worth reading only after result has been checked.
    b.result = ini_read(path, &ini, &b.error) ? -1 : settings_block(ini, b.block, &b.error);
    return b;
}

// Reads up to the first NUL, so it compares a field's text but not the padding behind it, and it
// needs a NUL somewhere at or after the offset.
std::string text_at(const uint8_t* block, int offset) {
    return (const char*)block + offset;
}

// The bytes of the block that the programs read: everything else stays 0.
struct Range {
    int offset, size;
};
// A field missing from this table makes the first test fail as soon as the field holds anything
// but 0. Neighbouring fields share one entry, such as the eleven pairs from BLK_MASPATH on and the
// three program records from BLK_DRAW_PROG on.
const Range USED[] = {
    {BLK_MASPATH, 11 * PAIR_SIZE},
    {BLK_ALT_SELECTOR, 1},
    {BLK_RPT_EXT, 4},
    {BLK_DRAW_PROG, 3 * PROG_SIZE},
    {BLK_COLOURS, 16},
    {BLK_ABBREV, ABBREV_COUNT* ABBREV_SIZE},
    {BLK_BACKUP, 1},
    {BLK_GRID_LIMITS, 3},
    {BLK_CARRY_MODE, 1},
    {BLK_PRINT_OPTS, 1},
    {BLK_ZERO_TEXT, 64},
    {BLK_INSERT_MODE, 1},
    {BLK_AUTOSAVE, 1},
    {BLK_UPCASE_ENTRY, 1},
    {BLK_PLUS_SIGN, 1},
    {BLK_AUTO_IMPORT, 1},
    {BLK_QUIET_IMPORT, 1},
    {BLK_COMPS_CHILD, 1},
};

// The end of a range is exclusive: the entry for BLK_GRID_LIMITS with size 3 covers offsets +0, +1
// and +2, but not +3.
bool used(int offset) {
    for (const Range& r : USED)
        if (offset >= r.offset && offset < r.offset + r.size) return true;
    return false;
}

TEST(Settings, EveryFieldAtItsOffsetAndZeroElsewhere) {
    TempFolder t;
    // Keys such as pakpath, arcpath and colour 1 are absent from this text, so the same block also
    // shows the defaults filling in for them. The doubled backslashes are C++ escapes; the first
    // path in the file is D:\MASTER\.
    Built b = build(t.write("kwell.ini",
                            "[paths]\n"
                            "maspath = D:\\MASTER\\\n"
                            "datpath = 0:\\REPORTS\n"
                            "defpath = 0: 0:\n"
                            "docpath = \\DOCS\\\n"
                            "pimpath = C:\n"
                            "addpath = \"\"\n"
                            "textpath = 0:0:\n"
                            "[block]\n"
                            "rpt_ext = 7x\n"
                            "alt_selector = yes\n"
                            "backup = 0\n"
                            "grid_limits = 30, 20, 12\n"
                            "carry_mode = 2\n"
                            "print_opts = 0x31\n"
                            "insert_mode = off\n"
                            "autosave = 255\n"
                            "upcase_entry = 1\n"
                            "plus_sign = true\n"
                            "auto_import = 1\n"
                            "quiet_import = 1\n"
                            "comps_child = on\n"
                            "[colours]\n"
                            "0 = 0x70\n"
                            "15 = 7\n"
                            "[zero_text]\n"
                            "shown0 = -\n"
                            "printed3 = \"NIL    \"\n"
                            "[abbreviations]\n"
                            "q = Quality Const\n"
                            "[program_records]\n"
                            "this_prog = E:\\APPS\\ FORM2\n"
                            "print_prog = 0: 0: PRINTIT.EXE\n"
                            "draw_prog = SKETCH\n"));
    // Stops the test on failure, because the block might then still hold 0xEE bytes and text_at
    // could run on without finding a NUL.
    ASSERT_EQ(b.result, 0) << b.error;
    const uint8_t* k = b.block;
    struct Pair {
        int offset;
        const char *drive, *dir;
    } pairs[] = {
        {BLK_MASPATH, "D:", "\\MASTER\\"},
        {BLK_DATPATH, "0:", "\\REPORTS\\"},
        {BLK_DEFPATH, "0:", "0:"},
        {BLK_DOCPATH, "", "\\DOCS\\"},
        {BLK_PIMPATH, "C:", ""},
        {BLK_ADDPATH, "", ""},
        {BLK_TEXTPATH, "0:", "0:"},
        {BLK_PAKPATH, "0:", "\\PAK\\"},
        {BLK_ARCPATH, "0:", "\\ARCHIVE\\"},
        {BLK_THIS_PROG, "E:", "\\APPS\\"},
        {BLK_PRINT_PROG, "0:", "0:"},
        {BLK_DRAW_PROG, "", ""},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(text_at(k, p.offset + PAIR_DRIVE), p.drive) << p.offset;
        EXPECT_EQ(text_at(k, p.offset + PAIR_DIR), p.dir) << p.offset;
    }
    EXPECT_EQ(text_at(k, BLK_THIS_PROG + PROG_NAME), "FORM2");
    EXPECT_EQ(text_at(k, BLK_PRINT_PROG + PROG_NAME), "PRINTIT.EXE");
    EXPECT_EQ(text_at(k, BLK_DRAW_PROG + PROG_NAME), "SKETCH");
    // The file says 7x; the extension is stored in upper case.
    EXPECT_EQ(text_at(k, BLK_RPT_EXT), "7X");
    // Switches take words as well as digits: yes, on and true are stored as 1, and off as 0.
    EXPECT_EQ(k[BLK_ALT_SELECTOR], 1);
    EXPECT_EQ(k[BLK_BACKUP], 0);
    EXPECT_EQ(k[BLK_GRID_LIMITS], 30);
    EXPECT_EQ(k[BLK_GRID_LIMITS + 1], 20);
    EXPECT_EQ(k[BLK_GRID_LIMITS + 2], 12);
    EXPECT_EQ(k[BLK_CARRY_MODE], 2);
    EXPECT_EQ(k[BLK_PRINT_OPTS], 0x31);
    EXPECT_EQ(k[BLK_INSERT_MODE], 0);
    EXPECT_EQ(k[BLK_AUTOSAVE], 255);
    for (int off :
         {BLK_UPCASE_ENTRY, BLK_PLUS_SIGN, BLK_AUTO_IMPORT, BLK_QUIET_IMPORT, BLK_COMPS_CHILD})
        EXPECT_EQ(k[off], 1) << off;
    EXPECT_EQ(k[BLK_COLOURS], 0x70);
    EXPECT_EQ(k[BLK_COLOURS + 1], 0x1E);  // left out: the default
    EXPECT_EQ(k[BLK_COLOURS + 15], 7);
    // Each entry takes ZERO_TEXT_SIZE bytes, with its printed text ZERO_TEXT_PRINT bytes in. Only
    // shown0 and printed3 are in the file, so the empty printed text of entry 0 and the NONE of
    // entry 2 are defaults. The quotes in the file keep the trailing blanks of printed3.
    EXPECT_EQ(text_at(k, BLK_ZERO_TEXT), "-");
    EXPECT_EQ(text_at(k, BLK_ZERO_TEXT + ZERO_TEXT_PRINT), "");
    EXPECT_EQ(text_at(k, BLK_ZERO_TEXT + 2 * ZERO_TEXT_SIZE), "NONE");
    EXPECT_EQ(text_at(k, BLK_ZERO_TEXT + 3 * ZERO_TEXT_SIZE + ZERO_TEXT_PRINT), "NIL    ");
    // A listed abbreviation replaces the whole default list.
    EXPECT_EQ(k[BLK_ABBREV], 'Q');
    // The entry's first byte is the letter, stored as Q although the file has q, and the text
    // starts in the second. "Quality Const" has 13 characters, the most that is accepted.
    EXPECT_EQ(text_at(k, BLK_ABBREV + 1), "Quality Const");
    for (int i = BLK_ABBREV + ABBREV_SIZE; i < BLK_ABBREV + ABBREV_COUNT * ABBREV_SIZE; i++)
        ASSERT_EQ(k[i], 0) << i;
    for (int i = 0; i < BLOCK_BYTES; i++)
        if (!used(i)) {
            // Catches both a stray write and a byte still at 0xEE. ASSERT ends the test at the
            // first such byte, so a shifted field does not produce a message for each byte.
            ASSERT_EQ(k[i], 0) << "block byte " << i;
        }
    // Text fields are padded with NULs, never with what was there before.
    for (int i = BLK_RPT_EXT + 2; i < BLK_RPT_EXT + 4; i++) EXPECT_EQ(k[i], 0);
}

TEST(Settings, EveryValueIsChecked) {
    struct Case {
        const char* text;
        const char* where;  // what follows "FILE:"
    } cases[] = {
        {"[blokc]\nbackup = 1\n", "2: [blokc] backup: unknown section [blokc]"},
        {"[block]\nbackups = 1\n", "2: [block] backups: unknown key"},
        {"[block]\nautosave = 256\n", "2: [block] autosave: \"256\" is not a number from 0 to 255"},
        {"[block]\ncarry_mode = 3\n", "2: [block] carry_mode: \"3\" is not a number from 0 to 2"},
        {"[block]\nbackup = maybe\n", "2: [block] backup: \"maybe\" is not a number from 0 to 1"},
        {"[block]\ngrid_limits = 25 15\n", "2: [block] grid_limits: expected three"},
        {"[block]\ngrid_limits = 25 15 101\n",
         "2: [block] grid_limits: \"101\" is not a number from 0 to 100"},
        {"[block]\nrpt_ext = 7044\n", "2: [block] rpt_ext: \"7044\" is not a report extension"},
        {"[block]\nrpt_ext = 7.4\n", "2: [block] rpt_ext:"},
        {"[colours]\n16 = 0x1F\n", "2: [colours] 16: colours are numbered 0 to 15"},
        {"[colours]\n3 = 0x100\n", "2: [colours] 3: \"0x100\" is not a number from 0 to 255"},
        {"[zero_text]\nshown4 = 0\n", "2: [zero_text] shown4: unknown key"},
        {"[zero_text]\nprinted1 = 12345678\n",
         "2: [zero_text] printed1: \"12345678\" is longer than 7"},
        {"[zero_text]\nshown1 = \"\t\"\n", "2: [zero_text] shown1: only plain characters"},
        {"[abbreviations]\n1 = One\n",
         "2: [abbreviations] 1: the key of an abbreviation is one letter"},
        {"[abbreviations]\nAB = One\n",
         "2: [abbreviations] AB: the key of an abbreviation is one letter"},
        {"[abbreviations]\nA = Averagely Typical\n",
         "2: [abbreviations] A: \"Averagely Typical\" is longer than 13"},
        {"[abbreviations]\nA =\n", "2: [abbreviations] A: the text of the abbreviation is missing"},
        {"[paths]\ndatpath = 0:\\MY DATA\\\n",
         "2: [paths] datpath: \"0:\\MY DATA\\\" is not a DOS directory"},
        {"[paths]\ndatpath = 5:\\DATA\\\n",
         "2: [paths] datpath: \"5:\\DATA\\\" is not a DOS directory"},
        {"[paths]\ndatpath = C:\\DA*\\\n", "2: [paths] datpath:"},
        {"[paths]\ndatpath = \\D\\ E\\ F\\\n", "2: [paths] datpath:"},
        {"[paths]\ntmppath = \\TMP\\\n", "2: [paths] tmppath: unknown key"},
        {"[program_records]\nthis_prog = C:\\FORMS\\ "
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567\n",
         "2: [program_records] this_prog: the program name is longer than 33"},
        {"[program_records]\nprint_prog = C:\\FORMS\\\n",
         "2: [program_records] print_prog: \"C:\\FORMS\\\" is not a DOS program name"},
        {"[program_records]\nprint_prog =\n",
         "2: [program_records] print_prog: expected a directory and a program"},
        {"[program_records]\nmain_prog = FORMENT\n", "2: [program_records] main_prog: unknown key"},
    };
    TempFolder t;
    for (const Case& c : cases) {
        std::string path = t.write("kwell.ini", c.text);
        Built b = build(path);
        // The result has to be 1 and not -1: ini_read accepts the text, and the refusal comes from
        // settings_block.
        EXPECT_EQ(b.result, 1) << c.text;
        // rfind with position 0 can match only at the start, which makes this a prefix test. The
        // message must begin with the path, a colon and c.where; whatever follows is left open, so
        // some cases give only the beginning.
        EXPECT_EQ(b.error.rfind(path + ":" + c.where, 0), 0u) << b.error;
    }
    // A directory of 64 characters does not fit its 64-byte member with its NUL.
    Built b = build(t.write("kwell.ini", "[paths]\ncompath = \\" + std::string(62, 'C') + "\\\n"));
    EXPECT_EQ(b.result, 1);
    EXPECT_NE(b.error.find("[paths] compath: the directory is longer than 63"), std::string::npos)
        << b.error;
    // One letter fewer: two backslashes and 61 letters make 63 characters, which fill the 64-byte
    // member exactly together with the NUL.
    b = build(t.write("kwell.ini", "[paths]\ncompath = \\" + std::string(61, 'C') + "\\\n"));
    EXPECT_EQ(b.result, 0) << b.error;
    // Thirteen abbreviations do not fit.
    std::string many = "[abbreviations]\n";
    for (char c = 'A'; c <= 'M'; c++) many += std::string(1, c) + " = x\n";
    b = build(t.write("kwell.ini", many));
    EXPECT_EQ(b.result, 1);
    EXPECT_NE(b.error.find(":14: [abbreviations] M: there is room for 12"), std::string::npos)
        << b.error;
}

TEST(Settings, TemplateStatesTheDefaults) {
    TempFolder t;
    // The [drives] section sets nothing in the block, so this build yields the defaults alone.
    Built defaults = build(t.write("empty.ini", "[drives]\nC = drive_c\n"));
    ASSERT_EQ(defaults.result, 0) << defaults.error;
    Built tmpl = build(TEMPLATE);
    ASSERT_EQ(tmpl.result, 0) << tmpl.error;
    // The blocks are compared over their full length, so a template value and a default in the
    // code must be changed together; otherwise this fails and names the byte.
    for (int i = 0; i < BLOCK_BYTES; i++)
        ASSERT_EQ(tmpl.block[i], defaults.block[i]) << "block byte " << i;

    // The template's platform half is good too, in an installation; the
    // loader reads the whole file once for both halves.
    std::ifstream in(TEMPLATE);
    // The empty braces are a default-constructed iterator, which marks the end of the stream, so
    // text receives the whole file.
    std::string text((std::istreambuf_iterator<char>(in)), {});
    t.mkdir("drive_c");
    PlatformConfig cfg;
    std::string error;
    uint8_t block[BLOCK_BYTES];
    // ini_reads() is a running count, so it is noted before the load and only the difference is
    // checked.
    int reads = ini_reads();
    ASSERT_EQ(settings_load(t.write("kwell.ini", text), &cfg, block, &error), 0) << error;
    EXPECT_EQ(ini_reads(), reads + 1);
    // The local block starts uninitialised, so this comparison relies on settings_load writing the
    // whole of it.
    EXPECT_EQ(std::memcmp(block, tmpl.block, BLOCK_BYTES), 0);
    EXPECT_EQ(cfg.cwd, "C:\\FORMS");
    EXPECT_EQ(cfg.programs.count("FORMENT"), 1u);
    EXPECT_EQ(cfg.programs.count("FORMPRT"), 1u);
}

TEST(Settings, TemplateAgreesWithTheTestFixture) {
    Built tmpl = build(TEMPLATE);
    ASSERT_EQ(tmpl.result, 0) << tmpl.error;
    TestArea fixture;
    const uint8_t* f = fixture.block();
    // Only the fields named in this test have to agree with the fixture. memcmp covers a pair's
    // full PAIR_SIZE, including the padding after its texts.
    for (const BlockPair& p : BLOCK_PAIRS)
        EXPECT_EQ(std::memcmp(tmpl.block + p.offset, f + p.offset, PAIR_SIZE), 0) << p.name;
    for (const Range& r : {Range{BLK_RPT_EXT, 4}, Range{BLK_COLOURS, 16}, Range{BLK_ZERO_TEXT, 64},
                           Range{BLK_INSERT_MODE, 1}, Range{BLK_GRID_LIMITS, 3}})
        EXPECT_EQ(std::memcmp(tmpl.block + r.offset, f + r.offset, r.size), 0) << r.offset;
    // Only the program names are compared here, and as text, so bytes after the NUL may differ.
    for (int off : {BLK_THIS_PROG, BLK_PRINT_PROG})
        EXPECT_STREQ((const char*)tmpl.block + off + PROG_NAME, (const char*)f + off + PROG_NAME);
}

// The release version file read as the programs read it: up to Ctrl-Z,
// a "1", seven lines skipped, the eighth without its line end.
TEST(ReleaseVersionFile, StatesTheReleaseKwellReports) {
    // Binary mode matters because the loop below looks for byte 26, which a text-mode stream on
    // Windows takes as the end of the file.
    FILE* f = std::fopen((std::string(KW_SOURCE_DIR) + "/data/forms/704_MAP.FMI").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    int ch;
    // ch is an int so that EOF stays distinct from each byte value; the assertion after the loop
    // then tells a Ctrl-Z from a file that simply ended.
    while ((ch = std::fgetc(f)) != EOF && ch != 26) {
    }
    ASSERT_EQ(ch, 26);
    ASSERT_EQ(std::fgetc(f), '1');
    char line[256];
    // fgets stores at most one character less than the size it is given: 244 for the fifth line
    // and 254 for the others. A longer line would be read in pieces and each piece counted as a
    // line, which would shift the eighth.
    for (int i = 0; i < 7; i++) ASSERT_NE(std::fgets(line, i == 4 ? 245 : 255, f), nullptr) << i;
    ASSERT_NE(std::fgets(line, 255, f), nullptr);
    std::fclose(f);
    std::string version = line;
    while (!version.empty() && std::strchr(" \t\r\n", version.back())) version.pop_back();
    EXPECT_EQ(version, kwell_release());
    // The release must be the version, a dot and something more, as 1.63.07 would be for a version
    // 1.63.
    EXPECT_EQ(version.rfind(std::string(kwell_version()) + ".", 0), 0u);
    // readversion cuts the text at 15 characters, as the "cut to 15" case of the logon tests
    // shows, so a longer release would not be reported whole.
    EXPECT_LE(version.size(), 15u);
}

}  // namespace
