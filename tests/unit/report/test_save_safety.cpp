// Saving a report never loses it: with the backup on, every step of the
// save failing in turn leaves the report whole (old or new) under its name
// and the backup old or older; a claimed report keeps other programs out
// and its holder clears what crashed saves left; and the writer stores
// nothing the reader cannot read back.  (Killing the program while it saves
// is tried for every save path at once: tests/unit/forment/test_save_faults.cpp.)

#include <filesystem>

#include "tests/support/fault_seam.h"
#include "tests/support/host_files.h"
#include "tests/unit/report/report_fixture.h"

namespace {

const char* const PATH = "C:\\DATA\\SAMPLE.704";
const char* const BACKUP = "C:\\DATA\\SAMPLE.70K";

const std::vector<std::string> BOTH = {"SAMPLE.704", "SAMPLE.70K"};

class SaveSafety : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        fault_plan.reset();
    }
    void TearDown() override {
        fault_plan.reset();
        releaserpt();
        ReportTest::TearDown();
    }
    void set_values(const std::vector<std::string>& v) {
        for (int n = 0; n < NUM_FIELDS; n++) std::strcpy(field_no(n).fval, v[n].c_str());
    }
    // The bytes of the report file that the current values make.
    std::string bytes_of_values() {
        EXPECT_EQ(saverpt("C:\\SCRATCH.704"), 0);
        return drive.read("SCRATCH.704");
    }
};

TEST_F(SaveSafety, EveryStepOfASaveWithTheBackupFailingInTurn) {
    const std::string older = "the backup before";
    load_sample_source();
    const std::string old = bytes_of_values();
    fill_all();
    const std::string fresh = bytes_of_values();
    ASSERT_NE(old, fresh);

    // The steps of a save that succeeds.
    drive.write("DATA/SAMPLE.704", old);
    drive.write("DATA/SAMPLE.70K", older);
    fault_plan.reset();
    ASSERT_EQ(saverpt(PATH, BACKUP), 0);
    const std::vector<DosStep> steps = fault_plan.trace;
    ASSERT_EQ(drive.read("DATA/SAMPLE.704"), fresh);
    ASSERT_EQ(drive.read("DATA/SAMPLE.70K"), old);
    ASSERT_GE(steps.size(), 7u);

    // The report's own rename is the first; what a failure leaves depends
    // on which side of it the step is.
    size_t put_in_place = std::find(steps.begin(), steps.end(), DosStep::rename) - steps.begin();
    ASSERT_LT(put_in_place, steps.size());
    for (int err : {EIO, ENOSPC}) {
        for (size_t i = 0; i < steps.size(); i++) {
            SCOPED_TRACE("step " + std::to_string(i) + " errno " + std::to_string(err));
            drive.write("DATA/SAMPLE.704", old);
            drive.write("DATA/SAMPLE.70K", older);
            fault_plan.fail_call((int)i, err);
            int result = saverpt(PATH, BACKUP);
            DosStep step = fault_plan.trace.size() > i ? fault_plan.trace[i] : DosStep::create;
            fault_plan.reset();

            std::string report = drive.read("DATA/SAMPLE.704"), backup = drive.read("DATA/SAMPLE.70K");
            EXPECT_EQ(names_in(drive.host("DATA")), BOTH) << "a copy was left behind";
            if (step == DosStep::link) {
                // No second name for the old report: saved without a new backup.
                EXPECT_EQ(result, 0);
                EXPECT_EQ(report, fresh);
                EXPECT_EQ(backup, older);
            } else if (i <= put_in_place) {
                EXPECT_EQ(result, 1);
                EXPECT_EQ(report, old);
                EXPECT_EQ(backup, older);
            } else if (step == DosStep::rename) {
                // The new report is in place; the backup could not be renamed.
                EXPECT_EQ(result, 0);
                EXPECT_EQ(report, fresh);
                EXPECT_EQ(backup, older);
            } else {
                // Only the folder's commit failed: everything is in place, and
                // the caller hears that it may not be on the disk yet (and
                // that the backup is made already).
                EXPECT_EQ(step, DosStep::dirsync);
                EXPECT_EQ(result, 2);
                EXPECT_EQ(report, fresh);
                EXPECT_EQ(backup, old);
            }
        }
    }
    // A save that failed is simply done again, and the backup is then made.
    drive.write("DATA/SAMPLE.704", old);
    drive.write("DATA/SAMPLE.70K", older);
    fault_plan.fail_call((int)put_in_place, EIO);
    ASSERT_EQ(saverpt(PATH, BACKUP), 1);
    fault_plan.reset();
    ASSERT_EQ(saverpt(PATH, BACKUP), 0);
    EXPECT_EQ(drive.read("DATA/SAMPLE.704"), fresh);
    EXPECT_EQ(drive.read("DATA/SAMPLE.70K"), old);
}

TEST_F(SaveSafety, AClaimedReportIsRefusedToOthersAndItsHolderClearsLeftovers) {
    drive.write("DATA/SAMPLE.704", "report");
    drive.write("DATA/.SAMPLE.704~0AB1CD", "a crashed save's copy");
    drive.write("DATA/.SAMPLE.70K~ZZ9900", "a crashed save's backup to be");
    drive.write("DATA/.OTHER.704~0AB1CD", "another report's");
    ASSERT_EQ(claimrpt(PATH, BACKUP), 0);
    EXPECT_FALSE(drive.exists("DATA/.SAMPLE.704~0AB1CD"));
    EXPECT_FALSE(drive.exists("DATA/.SAMPLE.70K~ZZ9900"));
    EXPECT_TRUE(drive.exists("DATA/.OTHER.704~0AB1CD"));

    // Another program: refused, and it removes nothing.
    drive.write("DATA/.SAMPLE.704~0AB1CD", "the holder's save under way");
    DosClaim other;
    EXPECT_EQ(dos_claim(PATH, &other), DOSERR_SHARING);
    releaserpt();
    ASSERT_EQ(dos_claim(PATH, &other), DOS_OK);
    EXPECT_EQ(claimrpt(PATH, BACKUP), 1);
    EXPECT_TRUE(drive.exists("DATA/.SAMPLE.704~0AB1CD"));
    dos_unclaim(&other);
}

TEST_F(SaveSafety, TheWriterStoresOnlyWhatTheEditorsAccept) {
    struct Case {
        std::string value, stored;
    } cases[] = {
        {"plain ~text~ 126", "plain ~text~ 126"},
        {"nbsp\xFF" "end", "nbsp end"},  // 0xFF would end the value for the reader
        {"\x01\x1A\x1F" "ctl", "   ctl"},
        {"del\x7F", "del "},
        {"\x80\xFD high", "   high"},
    };
    int n = 0;  // a text field wide enough for every case
    while (field_type(field_no(n).ftype) != TEXT || field_width(field_no(n)) < 20) n++;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        fill_all();
        std::strcpy(field_no(n).fval, c.value.c_str());
        std::vector<std::string> expect = current_values();
        expect[n] = c.stored;
        ASSERT_EQ(saverpt(PATH), 0);
        empty_all();
        ASSERT_EQ(loadrpt(PATH), 0);
        EXPECT_TRUE(checksum_ok());
        EXPECT_EQ(current_values(), expect);
    }
}

}  // namespace
