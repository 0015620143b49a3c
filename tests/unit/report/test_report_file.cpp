// The report file: its bytes, loading with conversion of older versions,
// the check byte, FORMENT's and FORMPRT's start-up loads, and saving, which
// must never lose the previous report.
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <numeric>

#include "lib/scratch.h"
#include "platform/console.h"
#include "tests/support/exit_trap.h"
#include "tests/support/host_files.h"
#include "tests/unit/report/report_fixture.h"

namespace {

// PATH is the name given to the report functions and HOST the same file as the temporary drive's
// read and write take it, so bytes changed through HOST are what the next loadrpt(PATH) sees.
const char* const PATH = "C:\\DATA\\SAMPLE.704";
const char* const HOST = "DATA/SAMPLE.704";

// Answers the next key wait: notes what rows 23 and 24 show while the
// program waits, then gives the answer.
struct Prompt {
    // Everything here is static because the stop handler is a plain function without an object to
    // reach; a test therefore arms the prompt first and reads these afterwards.
    static inline std::string row23, row24;
    static inline uint8_t attr23, attr24;
    static inline int cursor_row, cursor_col;
    static inline uint16_t answer;
    static inline int asked;
    // The screen is copied before the answer is fed, since the program blanks the prompt row once
    // it has its key and the test could no longer read it there.
    static void handler(const char*) {
        row23 = vid_text_row(23);
        row24 = vid_text_row(24);
        attr23 = vid_cell(23, 0)[1];
        attr24 = vid_cell(24, 0)[1];
        vid_get_cursor(&cursor_row, &cursor_col);
        asked++;
        kbd_feed(answer);
    }
    // Must be called before the code that waits. Setting the count to zero lets a test prove that
    // no question came, even after an earlier prompt in the same test. The handler stays installed
    // until the fixture's TearDown removes it.
    static void arm(char key) {
        answer = kbd_char_word((uint8_t)key);
        asked = 0;
        row23.clear();
        row24.clear();
        kbd_set_stop_handler(handler);
    }
};

// The text a CALC field shows for zero, right-aligned in its width: with 2 decimals and width 9 it
// is five blanks and "0.00". The width must be at least the length of the zero, because the
// subtraction is unsigned and would wrap.
std::string zero_text_of(const field_def& f) {
    int d = format_code(f.fattr);
    std::string z = d ? "0." + std::string(d, '0') : "0";
    return std::string(field_width(f) - z.size(), ' ') + z;
}

// The fields, by current number, that a file of `version` holds, in file
// order.  Worked out from the conversion table the other way round: each
// older version is the newer one with the rows of the older version's
// fields taken out again where they were inserted.
std::vector<int> fields_of_version(int version) {
    std::vector<int> seq(NUM_FIELDS);
    std::iota(seq.begin(), seq.end(), 0);
    // Steps back one version at a time, so each pass starts from the numbering its rows were
    // written against. For the current version there is no pass and the full list is returned.
    for (int v = RPT_VERSION - 1; v >= version; v--) {
        std::vector<int> older;
        size_t k = 0;
        // i counts positions in the older version and k in the newer one. For version 4 both run
        // level up to 605, where the row of 20 fields moves k to 625 and ends the loop with 605
        // fields kept.
        for (int i = 0; k < seq.size(); i++) {
            for (const ConvRow* r = conv_table; r->version; r++)
                if (r->version == v && r->position == i) k += r->count;
            // A row at the very end moves k to the end of the list, where seq[k] would read past
            // it.
            if (k >= seq.size()) break;
            older.push_back(seq[k++]);
        }
        seq = older;
    }
    return seq;
}

// ReportFile is already the type of rpt, so the fixture needs a name of its own.
class ReportFile_ : public ReportTest {};

TEST_F(ReportFile_, NewReportSavedAtOnce) {
    ASSERT_EQ(saverpt(PATH), 0);
    std::string file = drive.read(HOST);
    ASSERT_GE(file.size(), 129u);

    std::string hdr(RPT_HDR_SIZE, '\0');
    // The length is given because a string made from the literal alone would end at its NUL.
    hdr.replace(0, 5, std::string("704:\0", 5));
    hdr[HDR_VERSION] = 5;
    // The last header byte is left out here; the check byte gets its own comparison below, once
    // the expected body is known.
    EXPECT_EQ(file.substr(0, 127), hdr.substr(0, 127));
    EXPECT_EQ((uint8_t)file[128], 0x1A);

    std::string body;
    int calc = 0;
    // Builds the expected values in file order: a fresh report has formatted zeros in its CALC
    // fields and nothing in the others, and each value, empty or not, costs one NUL.
    for (int n = 0; n < NUM_FIELDS; n++) {
        const field_def& f = field_no(n);
        if (field_type(f.ftype) == CALC) {
            body += zero_text_of(f);
            calc++;
        }
        body += '\0';
    }
    EXPECT_GT(calc, 20);  // the grid summaries and the amount due
    EXPECT_EQ(file.substr(129), body);
    EXPECT_EQ((uint8_t)file[HDR_CHECKSUM], check_byte(body));
    EXPECT_EQ((long)file.size(), rptsize());
    // The note the user sees while the file is written.
    EXPECT_EQ(vid_text_row(24).substr(0, 12), " Saving...  ");
}

TEST_F(ReportFile_, CheckByte) {
    // All empty gives 0; "A" adds 1; bytes from 0x80 (only older files hold
    // them: the writer stores what the editors accept) subtract their
    // negative remainder, and a sum of 255 is stored as 0.
    struct Case {
        std::string value;
        // Worked through for the high bytes: 0x81 is -127 as a signed char, its remainder by 8 is
        // -7, and -7 kept to eight bits is 249. 0x87 is -121, remainder -1, which becomes 255 and
        // is stored as 0. 0xF8 is -8, remainder 0.
        uint8_t check;
    } cases[] = {
        {"", 0}, {"A", 1}, {"AAAAAAAA", 8}, {"\x81", 249}, {"\x87", 0}, {"\xF8", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        empty_all();
        // Plain characters go through saverpt, so the writer's own check byte is compared; higher
        // bytes are placed in the file directly and test the reader alone.
        if ((uint8_t)c.value[0] < 0x80) {
            std::strcpy(field_no(7).fval, c.value.c_str());
            ASSERT_EQ(saverpt(PATH), 0);
            EXPECT_EQ((uint8_t)drive.read(HOST)[HDR_CHECKSUM], c.check);
        } else {
            std::vector<std::string> values(NUM_FIELDS, "");
            values[7] = c.value;
            // The table's check byte is passed in, not computed, so that checksum_ok() is held
            // against the numbers above and not against the helper.
            drive.write(HOST, report_bytes(values, RPT_VERSION, c.check));
        }
        ASSERT_EQ(loadrpt(PATH), 0);
        EXPECT_TRUE(checksum_ok());
        EXPECT_EQ(field_no(7).fval, c.value);
    }
}

TEST_F(ReportFile_, SampleRoundTrip) {
    load_sample_source();
    std::vector<std::string> saved = current_values();
    ASSERT_EQ(saverpt(PATH), 0);
    std::string first = drive.read(HOST);

    // Emptied first, so that the values compared below can only have come from the file.
    empty_all();
    ASSERT_EQ(loadrpt(PATH), 0);
    EXPECT_TRUE(checksum_ok());
    EXPECT_EQ(current_values(), saved);
    EXPECT_EQ(std::string(report_form_tag()), "704:");

    // Saving what was just loaded must give the same bytes again, and the folder listing shows
    // that no work file stays behind.
    ASSERT_EQ(saverpt(PATH), 0);
    EXPECT_EQ(drive.read(HOST), first);
    EXPECT_EQ(names_in(drive.host("DATA")), std::vector<std::string>{"SAMPLE.704"});
}

TEST_F(ReportFile_, OlderVersionsLoadWithTheirMissingFieldsEmpty) {
    struct Case {
        int version;
        // Inclusive ranges of current field numbers. For version 3 they cover 1 + 143 + 154 + 20 =
        // 318 fields, which leaves 307 of the 625 in the file.
        std::vector<std::pair<int, int>> absent;
    } cases[] = {
        {4, {{605, 624}}},
        {3, {{249, 249}, {256, 398}, {451, 604}, {605, 624}}},
    };
    for (const Case& c : cases) {
        std::vector<int> held = fields_of_version(c.version);
        std::vector<std::string> values;
        // Each value is made from its current field number, so one that lands in the wrong field
        // after conversion shows up as a mismatch.
        for (int n : held) values.push_back(value_for(n));
        drive.write(HOST, report_bytes(values, c.version));
        // Leaves text in every field, so the absent ones pass only if loading empties them;
        // skipping them would not do.
        fill_all();
        ASSERT_EQ(loadrpt(PATH), 0) << c.version;
        EXPECT_TRUE(checksum_ok());
        for (int n = 0; n < NUM_FIELDS; n++) {
            bool absent = false;
            for (auto [from, to] : c.absent) absent |= n >= from && n <= to;
            EXPECT_EQ(field_no(n).fval, absent ? "" : value_for(n))
                << "version " << c.version << " field " << n;
        }
    }
}

TEST_F(ReportFile_, BadFilesAreRefused) {
    std::vector<std::string> all(NUM_FIELDS, "");
    std::string good = report_bytes(all);
    std::string other_tag = good;
    other_tag.replace(0, 4, "URA:");
    std::string tag_without_nul = good;
    tag_without_nul[4] = 'x';
    std::string no_separator = good;
    no_separator[128] = 'x';
    std::string with_ff = report_bytes(all);
    // Offset 200 lies among the values, which begin at 129. The byte counts as -1, which turns the
    // sum 0 into 255 and so again into 0: the check byte still matches, and the refusal must come
    // from the 0xFF itself.
    with_ff.insert(200, "\xFF");
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"header cut", good.substr(0, 127)},
        {"header only", good.substr(0, 128)},
        {"other form", other_tag},
        {"tag without its NUL", tag_without_nul},
        {"version 1", report_bytes(all, 1)},
        {"version 2", report_bytes(all, 2)},
        {"version 6", report_bytes(all, 6)},
        {"no separator", no_separator},
        {"last NUL missing", good.substr(0, good.size() - 1)},
        {"one value short", good.substr(0, good.size() - 1 - 1)},
        {"0xFF in a value", with_ff},
    };
    ASSERT_EQ(loadrpt(PATH), 1) << "missing file";
    // The unchanged file has to load first; otherwise the refusals below would prove nothing about
    // the damage in each case.
    drive.write(HOST, good);
    ASSERT_EQ(loadrpt(PATH), 0);
    for (const Case& c : cases) {
        drive.write(HOST, c.bytes);
        EXPECT_EQ(loadrpt(PATH), 1) << c.what;
    }
}

TEST_F(ReportFile_, OverlongValueIsCutAndTheNextOnesStillFound) {
    std::vector<std::string> values(NUM_FIELDS, "");
    int width = field_width(field_no(0));  // File Number, 15
    // 19 characters more than the field holds. The reader must drop them yet go on to the NUL, or
    // the rest would be taken as the next value.
    values[0] = std::string(width, 'F') + "-and-more-than-fits";
    values[1] = "0214.02";
    values[NUM_FIELDS - 1] = "last";
    drive.write(HOST, report_bytes(values));
    ASSERT_EQ(loadrpt(PATH), 0);
    EXPECT_EQ(field_no(0).fval, std::string(width, 'F'));
    EXPECT_EQ(field_no(1).fval, std::string("0214.02"));
    EXPECT_EQ(field_no(NUM_FIELDS - 1).fval, std::string("last"));
    EXPECT_TRUE(checksum_ok());  // every byte read counts, the cut ones too
}

// startrpt returns 0 for a new report and 1 for one it loaded. A foreign tag counts as new, and
// the fields filled beforehand must be reset to a new report's values.
TEST_F(ReportFile_, StartrptTakesAnotherFormsFileAsNewReport) {
    fill_all();
    std::string other = report_bytes(std::vector<std::string>(NUM_FIELDS, "x"));
    other.replace(0, 4, "URA:");
    drive.write(HOST, other);
    ResumeInfo r;
    EXPECT_EQ(startrpt(PATH, &r), 0);
    EXPECT_EQ(r.pos_valid, 0);
    for (int n = 0; n < NUM_FIELDS; n++) {
        const field_def& f = field_no(n);
        EXPECT_EQ(f.fval, field_type(f.ftype) == CALC ? zero_text_of(f) : "") << n;
    }
    // Saving it replaces the unreadable file with a report of this form.
    ASSERT_EQ(saverpt(PATH), 0);
    ASSERT_EQ(loadrpt(PATH), 0);
    EXPECT_EQ(startrpt(PATH, &r), 1);
}

TEST_F(ReportFile_, StartrptEndsTheProgramForOldVersionsItCannotRead) {
    std::vector<std::string> all(NUM_FIELDS, "");
    // Version 4 is convertible and holds 625 - 20 = 605 values, but without its last NUL the load
    // fails, and a failed load of an older version ends the program with the same message as an
    // unknown one.
    std::string truncated_v4 = report_bytes(std::vector<std::string>(NUM_FIELDS - 20, ""), 4);
    truncated_v4.pop_back();
    for (const std::string& bytes : {report_bytes(all, 2), report_bytes(all, 7), truncated_v4}) {
        drive.write(HOST, bytes);
        ResumeInfo r;
        ExitTrap e = trap_exit([&] { startrpt(PATH, &r); });
        EXPECT_EQ(e.code, 1);
        EXPECT_EQ(e.message, "First Run Maint to Convert Old 704 File.");
    }
}

TEST_F(ReportFile_, StartrptResumePositionAndDocuments) {
    struct Case {
        char section;
        bool good_check;
        bool resumes;
    } cases[] = {
        {'A', true, true},  {'C', true, true}, {'H', true, true},   {'I', true, false},
        {'@', true, false}, {0, true, false},  {'C', false, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> values(NUM_FIELDS, "");
        values[3] = "X";
        std::string bytes = report_bytes(values);
        // Document numbers are stored low byte first: 0x34, 0x12 reads as 0x1234, and a lone 1 in
        // the second byte of the last one reads as 256.
        bytes[HDR_CLIENT_DOC] = 0x34, bytes[HDR_CLIENT_DOC + 1] = 0x12;
        bytes[HDR_APPR_DOC] = 7;
        bytes[HDR_RAPPR_DOC + 1] = 1;
        bytes[HDR_POS_SECTION] = c.section;
        bytes[HDR_POS_PAGE] = 1;
        bytes[HDR_POS_FIELD] = 12;
        // One flipped bit makes the check byte wrong. The values are still taken, but the position
        // and the document numbers are not.
        if (!c.good_check) bytes[HDR_CHECKSUM] ^= 1;
        drive.write(HOST, bytes);
        // A leftover number, so that the 0 expected after a bad check byte must have been set by
        // startrpt.
        rpt.client_doc = 99;
        ResumeInfo r;
        ASSERT_EQ(startrpt(PATH, &r), 1);
        EXPECT_EQ(std::string(field_no(3).fval), "X");  // values are taken either way
        EXPECT_EQ(r.pos_valid, c.resumes ? 1 : 0) << c.section;
        if (c.resumes) {
            EXPECT_EQ(r.resume_section, c.section);
            EXPECT_EQ(r.resume_page, 1);
            EXPECT_EQ(r.saved_field, 12);
        } else {
            EXPECT_EQ(r.resume_section, -1);
        }
        // The document numbers depend on the check byte alone; a section out of range cancels the
        // resume position but leaves them valid.
        EXPECT_EQ(rpt.client_doc, c.good_check ? 0x1234 : 0);
        EXPECT_EQ(rpt.appr_doc, c.good_check ? 7 : 0);
        EXPECT_EQ(rpt.rappr_doc, c.good_check ? 256 : 0);
    }
}

// Plays the part of the position callback that saverpt asks when rpt.position is set; the field -1
// ends up in its header byte as 0xFF.
void at_c_page2_no_field(int* section, int* page, int* field) {
    *section = 'C';
    *page = 1;
    *field = -1;
}

TEST_F(ReportFile_, HeaderFieldsWrittenAndCarried) {
    std::string loaded = report_bytes(std::vector<std::string>(NUM_FIELDS, ""));
    // The check byte covers the values and not the header, so these edits need no new one.
    for (int i = 0; i < KEEP_TEXT_SIZE + 2; i++) loaded[HDR_KEEP_TEXT + i] = char('a' + i);
    loaded[HDR_POS_SECTION] = 'B', loaded[HDR_POS_PAGE] = 1, loaded[HDR_POS_FIELD] = 4;
    loaded.replace(HDR_STATE_LINE, 5, "Fold!");
    drive.write(HOST, loaded);
    ASSERT_EQ(loadrpt(PATH), 0);
    char stored[STATE_LINE_SIZE];
    stored_stateline(stored);
    EXPECT_STREQ(stored, "Fold!");

    // FORMPRT: no position of its own, the loaded one goes back; its state
    // line is stored while it is shorter than 75 characters.
    rpt.client_doc = 0x0102, rpt.appr_doc = 0x0304, rpt.rappr_doc = 0x0506;
    std::string line74(74, 'S');
    std::strcpy(rpt.state_line, line74.c_str());
    ASSERT_EQ(saverpt(PATH), 0);
    std::string out = drive.read(HOST);
    EXPECT_EQ(out.substr(HDR_KEEP_TEXT, KEEP_TEXT_SIZE + 2), loaded.substr(HDR_KEEP_TEXT, 19));
    EXPECT_EQ(out.substr(HDR_POS_SECTION, 3), "B\x01\x04");
    EXPECT_EQ(out.substr(HDR_CLIENT_DOC, 6), "\x02\x01\x04\x03\x06\x05");
    // 74 characters and their NUL fill the 75 bytes exactly.
    EXPECT_EQ(out.substr(HDR_STATE_LINE, 75), line74 + '\0');
    EXPECT_EQ(out.substr(8, 4), std::string(4, '\0'));

    // The fill leaves no NUL inside the array, so the length has to be judged by the array's size.
    std::memset(rpt.state_line, 'S', STATE_LINE_SIZE);  // 75: not stored
    rpt.position = at_c_page2_no_field;                 // FORMENT
    ASSERT_EQ(saverpt(PATH), 0);
    out = drive.read(HOST);
    EXPECT_EQ(out.substr(HDR_STATE_LINE, 75), std::string(75, '\0'));
    EXPECT_EQ(out.substr(HDR_POS_SECTION, 3), "C\x01\xFF");
}

TEST_F(ReportFile_, ChecksumMismatchOnlyDropsTheHeaderData) {
    load_sample_source();
    ASSERT_EQ(saverpt(PATH), 0);
    std::string bytes = drive.read(HOST);
    bytes[HDR_CHECKSUM] ^= 0x55;
    drive.write(HOST, bytes);
    // loadrpt still reports success on a wrong check byte; a caller that cares has to ask
    // checksum_ok() afterwards.
    ASSERT_EQ(loadrpt(PATH), 0);
    EXPECT_FALSE(checksum_ok());
}

TEST_F(ReportFile_, SavesToAPathHeldInTheScratchArea) {
    // io_buf is both the stream buffer and the scratch area: a path the
    // caller keeps there must survive its own save.
    char* path = get_buf(40);
    std::strcpy(path, PATH);
    load_sample_source();
    ASSERT_EQ(saverpt(path), 0);
    EXPECT_EQ(names_in(drive.host("DATA")), std::vector<std::string>{"SAMPLE.704"});
    reset_buf();
}

// Starts each test with a good report on disk and different values in memory, so that any part of
// a failed save reaching the file would show.
class SaveFailure : public ReportTest {
  protected:
    std::string old;
    void SetUp() override {
        ReportTest::SetUp();
        load_sample_source();
        ASSERT_EQ(saverpt(PATH), 0);
        old = drive.read(HOST);
        fill_all();  // what the failing save would have written
    }
    // The old bytes must be intact and the folder must hold that one file, with no half-written
    // copy beside it.
    void expect_old_kept() {
        EXPECT_EQ(drive.read(HOST), old);
        EXPECT_EQ(names_in(drive.host("DATA")), std::vector<std::string>{"SAMPLE.704"});
    }
};

TEST_F(SaveFailure, FullDiskLeavesTheOldFile) {
    struct rlimit was;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    // Going over the file size limit raises SIGXFSZ, which would end the test program; when it is
    // ignored, the write fails with an error that saverpt can handle.
    auto prev = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = was;
    // Lowers the soft limit and keeps the hard one, so that the process may raise it again
    // afterwards.
    small.rlim_cur = 1024;  // the report needs several kilobytes
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int result = saverpt(PATH);
    // The limit holds for the whole process, so it is lifted before anything else writes a file or
    // a check can leave the test.
    setrlimit(RLIMIT_FSIZE, &was);
    signal(SIGXFSZ, prev);
    EXPECT_EQ(result, 1);
    expect_old_kept();
}

TEST_F(SaveFailure, UnwritablePlaces) {
    drive.write("AFILE", "not a directory");
    EXPECT_EQ(saverpt("C:\\NODIR\\SAMPLE.704"), 1);
    EXPECT_EQ(saverpt("C:\\AFILE\\SAMPLE.704"), 1);
    EXPECT_EQ(saverpt("C:\\DATA\\PRN.704"), 1);  // a device is never a report
    // A report the user marked read-only is not replaced.
    ASSERT_EQ(dos_setattr(PATH, DOSATTR_READONLY), DOS_OK);
    EXPECT_EQ(saverpt(PATH), 1);
    ASSERT_EQ(dos_setattr(PATH, 0), DOS_OK);
    expect_old_kept();
    // A save into a missing folder must fail without creating the folder.
    EXPECT_FALSE(drive.exists("NODIR"));
}

TEST_F(SaveFailure, BackupRenameBeforeSavingStillWorks) {
    // A report whose file was moved away (here to the backup's name) is
    // saved anew.
    ASSERT_EQ(dos_rename(PATH, "C:\\DATA\\SAMPLE.70K"), DOS_OK);
    ASSERT_EQ(saverpt(PATH), 0);
    EXPECT_EQ(drive.read("DATA/SAMPLE.70K"), old);
    ASSERT_EQ(loadrpt(PATH), 0);
    EXPECT_EQ(std::string(field_no(0).fval), value_for(0));
}

// Takes the place of the free space query with 100 bytes, far less than a report needs.
long full_disk(int) {
    return 100;
}
long full_then_free(int) {
    // The count lives as long as the process and is not reset, so just the first call finds the
    // disk full.
    static int calls = 0;
    return ++calls == 1 ? 100 : 1L << 30;
}

TEST_F(SaveFailure, DiskFullPromptAbort) {
    rpt.free_space = full_disk;
    // A small letter here and a capital in the retry test: the prompt takes either case.
    Prompt::arm('a');
    long beeps = con_beep_count();
    EXPECT_EQ(saverpt(PATH), 0);  // given up: the caller takes it as done
    EXPECT_EQ(Prompt::asked, 1);
    EXPECT_EQ(Prompt::row24.substr(0, 28), "Disk Full!: A=Abort/R=Retry ");
    EXPECT_EQ(Prompt::attr24, colour_attr(9));
    EXPECT_EQ(Prompt::cursor_row, 24);
    // The prompt is 28 characters long with its closing blank, so column 27, counted from 0, is
    // that blank.
    EXPECT_EQ(Prompt::cursor_col, 27);
    EXPECT_GE(con_beep_count(), beeps + 1);
    EXPECT_EQ(vid_text_row(24).substr(0, 76), std::string(76, ' '));
    expect_old_kept();
}

TEST_F(SaveFailure, DiskFullPromptRetry) {
    // Retry must query the space again, not reuse the first figure: the second call reports 1 <<
    // 30 bytes and the save goes through after one question.
    rpt.free_space = full_then_free;
    Prompt::arm('R');
    EXPECT_EQ(saverpt(PATH), 0);
    EXPECT_EQ(Prompt::asked, 1);
    ASSERT_EQ(loadrpt(PATH), 0);
    EXPECT_EQ(std::string(field_no(0).fval), value_for(0));  // written after the retry
}

TEST_F(ReportFile_, PrintProgramsReportCheck) {
    std::vector<std::string> values(NUM_FIELDS, "");
    std::string bytes = report_bytes(values);
    bytes[HDR_APPR_DOC] = 9;
    drive.write(HOST, bytes);
    // 0 means the report can be printed, and its document numbers are now in rpt; 1 means it is to
    // be skipped.
    EXPECT_EQ(checkrpt(PATH, "SAMPLE.704"), 0);
    EXPECT_EQ(rpt.appr_doc, 9);

    Prompt::arm(' ');
    // 300 bytes keep the header and separator whole, so the version can be read, but leave 171
    // values where version 3 needs 307.
    drive.write(HOST, report_bytes(values, 3).substr(0, 300));  // old and cut short
    EXPECT_EQ(checkrpt(PATH, "SAMPLE.704"), 1);
    EXPECT_EQ(Prompt::asked, 1);
    std::string notice = "First Run Maint to Convert Old 704 File (SAMPLE.704).";
    EXPECT_EQ(Prompt::row23.substr(0, notice.size()), notice);
    EXPECT_EQ(Prompt::attr23, colour_attr(10));
    EXPECT_EQ(vid_text_row(23).substr(0, 76), std::string(76, ' '));
    // The 9 taken from the good report above must not linger after a refused one.
    EXPECT_EQ(rpt.appr_doc, 0);

    // Any other unreadable report is skipped without a word.
    Prompt::arm(' ');
    drive.write(HOST, "junk");
    EXPECT_EQ(checkrpt(PATH, "SAMPLE.704"), 1);
    EXPECT_EQ(Prompt::asked, 0);
}

}  // namespace
