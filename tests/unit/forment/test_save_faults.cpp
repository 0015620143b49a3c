// Every file FORMENT saves, against a failing disk and against being
// killed while it saves (tests/support/save_faults.h): the report with its
// backup, the addendum (written and, with no text of its own, deleted),
// documents, scraps, a documents file renumbered and alphabetized, block
// files written and deleted.
#include "forment/block_files.h"
#include "forment/docs_file.h"
#include "forment/report_io.h"
#include "tests/support/save_faults.h"
#include "tests/unit/forment/addendum_fixture.h"
#include "tests/unit/forment/docs_fixture.h"

namespace {

// The DOS names of files that lay_out writes through drive as DOCS/B-2-13.70D and DOCS/SCRAP.70D.
const char* const DOCS_FILE = "C:\\DOCS\\B-2-13.70D";
const char* const SCRAPS = "C:\\DOCS\\SCRAP.70D";

class FormentSaves : public AddendumTest {
  protected:
    void SetUp() override {
        AddendumTest::SetUp();
        drive.mkdir("DOCS");
        reset_docs();
        fault_plan.reset();
    }
    void TearDown() override {
        // The planned failure is cleared before the claims are released and the base class cleans
        // up, so that it does not outlive the test that set it.
        fault_plan.reset();
        release_doc_claims();
        AddendumTest::TearDown();
    }

    // The first text field of the first page wide enough for a borrower.
    static field_def& text_field() {
        // Looks along page 0 until a text field of 12 or more places turns up. The loop has no
        // other end, so the form in use needs such a field there.
        int i = 0;
        while (field_type(field(0, i).ftype) != TEXT || field_width(field(0, i)) < 12) i++;
        // A reference to the live field, so that report_version can write its value in place. Both
        // names it writes are 9 characters and fit.
        return field(0, i);
    }
    // Version 0 is the report as lay_out saved it, any other the changed one. Clearing first
    // leaves the name as the difference between them.
    static void report_version(int v) {
        clearvalues();
        std::strcpy(text_field().fval, v ? "Ada Quill" : "Old Owner");
        fe.hold_autosave = 0;
    }
    static void addendum_version(int v, bool emptied = false) {
        all_sections_empty();
        // With emptied set, version 0 still gets its old text and the new version has none, which
        // makes write_addendum delete the file rather than write it.
        if (!emptied || v == 0) set_section(1, {{v ? "the new comments" : "the old comments"}});
    }

    // What FORMENT does first when it starts on the report again.
    static void next_start() {
        // The claim is given back at once, so the report is free for whatever is tried next.
        claim_report();
        releaserpt();
    }

    // The rows of FORMENT's save paths, with the files each finds on disk.
    std::vector<SavePath> table() {
        std::vector<SavePath> rows;
        // The backup is listed apart because it may still hold its earlier contents after a failed
        // save, which is no loss as long as the report is whole.
        rows.push_back({.name = "the report with its backup",
                        .ready = report_version,
                        .save = [] { save_report_retrying(true); },
                        .told = {"Error writing C:\\DATA\\TEST.704"},
                        .retry = "\"R\"",
                        .may_stay_old = {"0:DATA/TEST.70K"},
                        .recover = next_start});
        rows.push_back({.name = "the addendum",
                        .ready = [](int v) { addendum_version(v); },
                        .save = [] { write_addendum(); },
                        .told = {"Error writing C:\\ADDEND\\TEST.70A"},
                        .retry = "\"R\"",
                        .recover = next_start});
        // The same save call as in the row above. What differs is the version made ready, which
        // has no text left.
        rows.push_back({.name = "the addendum emptied",
                        .ready = [](int v) { addendum_version(v, true); },
                        .save = [] { write_addendum(); },
                        .told = {"Error writing C:\\ADDEND\\TEST.70A"},
                        .retry = "\"R\"",
                        .recover = next_start});
        // Static, because the row's functions capture nothing and run after table() has returned.
        // The block below is static for the same reason.
        static DocStrings doc;
        rows.push_back({.name = "a document replaced",
                        .ready =
                            [](int v) {
                                // Version 0 repeats the second document that lay_out puts in the
                                // file, the one that write_doc replaces here.
                                doc = {v ? "new text" : "old text", "second field"};
                            },
                        .save = [] { write_doc(DOCS_FILE, doc, 2); },
                        .told = {"write_doc - ERROR"}});
        // Marked as not repeatable, since saving a second time would add a second scrap.
        rows.push_back({.name = "a scrap added",
                        .ready = [](int) {},
                        .save = [] { write_doc(SCRAPS, {"a scrap"}, 0); },
                        .told = {"write_doc - ERROR"},
                        .repeats = false});
        // Nothing to make ready: the save works on the documents file as it lies on the disk.
        rows.push_back({.name = "a documents file renumbered",
                        .ready = [](int) {},
                        .save = [] { renumber_docs(DOCS_FILE); },
                        .told = {"Renumbering, Error"}});
        rows.push_back({.name = "a documents file alphabetized",
                        .ready = [](int) {},
                        .save = [] { alphabetize_docs(DOCS_FILE); },
                        .told = {"Alphabetizing, Error"}});
        static std::string block;
        rows.push_back({.name = "a block file written",
                        .ready =
                            [](int v) {
                                block = v ? "the new block\r\nof two lines" : "the old block";
                                // The save asks for the file's name, so the answer is put in the
                                // keyboard before it starts.
                                kbd_feed_script("\"BLK\" Enter");
                            },
                        .save = [] { write_block_file(block); },
                        .told = {"Error writing C:\\DOCS\\BLK.70D"}});
        // Not repeatable either, as the file is gone after the first success.
        rows.push_back({.name = "a block file deleted",
                        .ready = [](int) { kbd_feed_script("\"OLD\" Enter"); },
                        .save = [] { delete_block_file(); },
                        .told = {"Error deleting C:\\DOCS\\OLD.70D"},
                        .repeats = false});
        return rows;
    }

    // The files as the user last left them: each row's save changes them.
    void lay_out() {
        // What is written here has to match version 0 of the rows in table(), or an untouched old
        // file would not be known as the old one.
        report_version(0);
        ASSERT_EQ(saverpt("C:\\DATA\\TEST.704"), 0);
        // A text unlike either version of the report, so that an old backup can be told from a new
        // one.
        drive.write("DATA/TEST.70K", "the backup before");
        addendum_version(0);
        ASSERT_EQ(write_addendum(), 0);
        // The order zebra, old text, empty, apple gives alphabetizing something to move.
        drive.write(
            "DOCS/B-2-13.70D",
            doc_bytes(
                {{"zebra", "one"}, {"old text", "second field"}, {"", ""}, {"apple", "three"}}));
        drive.write("DOCS/SCRAP.70D", doc_bytes({{"the first scrap"}}));
        drive.write("DOCS/BLK.70D", doc_bytes({{"the old block"}}));
        drive.write("DOCS/OLD.70D", doc_bytes({{"a block to delete"}}));
    }
    // The whole test drive, so that the report, addendum and document folders are looked at
    // together.
    std::vector<std::filesystem::path> disk() const { return {drive.root}; }
};

TEST_F(FormentSaves, EveryStepOfEverySaveFailingInTurnLosesNothingAndTellsTheUser) {
    lay_out();
    check_fault_table("FORMENT", disk(), table());
}

TEST_F(FormentSaves, KilledAtRandomMomentsOfSavingEveryFileIsWhole) {
    // The rows are the ones used for failing steps, so a save added to table() is also tried
    // against being killed.
    lay_out();
    check_crash_table("FORMENT", disk(), table());
}

}  // namespace
