// Every file the report desk writes, against a failing disk and against
// being killed while it writes (tests/support/save_faults.h): a report
// copied with its side files, a new report made from the defaults, a
// report moved to the archive on its own
// drive (renames) and on another drive (copies, then deletes).
#include "picker/actions.h"
#include "picker/screen.h"
#include "tests/support/save_faults.h"
#include "tests/unit/picker/desk_fixture.h"

namespace {

// The report's own files and where the archive keeps them.
const std::vector<std::string> SIDES = {"DATA/SAMPLE.704", "ADDEND/SAMPLE.70A", "DOCS/SAMPLE.70D",
                                        "DATA/SAMPLE.70K", "PICS/SAMPLE.70P",   "DATA/SAMPLE.70Q",
                                        "DATA/SAMPLE.70S", "DATA/SAMPLE.70!"};

std::string base_name(const std::string& rel) {
    return rel.substr(rel.find('/') + 1);
}

// Each of the report's files is in one of its places: at home ("0:") or
// in the archive (drive `archive`).  A move to another drive copies, then
// deletes: killed in between, a file may be in both.
std::string each_in_one_place(const save_faults::Snapshot& s, const std::string& archive,
                              bool killed) {
    std::string wrong;
    for (const std::string& rel : SIDES) {
        int places = (int)s.count("0:" + rel) + (int)s.count(archive + "ARCHIVE/" + base_name(rel));
        if (places == 0 || (places == 2 && !killed))
            wrong += " " + rel + " is in " + std::to_string(places) + " places";
    }
    return wrong;
}

class DeskSaves : public DeskTest {
  protected:
    TempDrive other{'D'};

    void SetUp() override {
        DeskTest::SetUp();
        other.mkdir("ARCHIVE");
        dos_setdrive('C' - 'A');
        dos_chdir("\\");
        fault_plan.reset();
    }
    void TearDown() override {
        fault_plan.reset();
        DeskTest::TearDown();
    }

    // What the desk does on its keys: the action, and its reason shown.
    static void shown(int failed, const std::string& why) {
        if (failed) screen_message(why.c_str());
    }
    std::vector<SavePath> table() {
        std::vector<SavePath> rows;
        rows.push_back({.name = "a report copied",
                        .ready = [](int) {},
                        .save =
                            [] {
                                std::string why;
                                shown(copy_report("SAMPLE.704", "OAK.704", SIDES_COPIED, &why),
                                      why);
                            },
                        .told = {"Cannot copy"},
                        .repeats = false});
        rows.push_back({.name = "a new report from the defaults",
                        .ready = [](int) {},
                        .save =
                            [] {
                                std::string why;
                                bool from_defaults;
                                shown(new_report("NEW.704", &from_defaults, &why), why);
                            },
                        .told = {"Cannot copy"},
                        .repeats = false});
        for (const char* drive : {"0:", "D:"}) {
            std::string where = drive[0] == 'D' ? "1:" : "0:";
            rows.push_back(
                {.name = std::string("a report archived on drive ") + drive,
                 .ready = [this, drive](int) { area.pair(BLK_ARCPATH, drive, "\\ARCHIVE\\"); },
                 .save =
                     [] {
                         std::string why;
                         shown(archive_report("SAMPLE.704", &why), why);
                     },
                 .told = {"Cannot move"},
                 .repeats = false,
                 .agree = [where](const save_faults::Snapshot& s,
                                  bool killed) { return each_in_one_place(s, where, killed); }});
        }
        return rows;
    }

    void lay_out() {
        drive.write("DATA/SAMPLE.704", sample_report());
        for (size_t i = 1; i < SIDES.size(); i++) drive.write(SIDES[i], "side file " + SIDES[i]);
        drive.write("DATA/OTHER.704", "another report");
        drive.write("DEFAULT/DEFAULTS.704", sample_report());
        drive.write("DEFAULT/DEFAULTS.70A", "the defaults' addendum");
    }
    std::vector<std::filesystem::path> disk() const { return {drive.root, other.root}; }
};

TEST_F(DeskSaves, EveryStepOfEveryCopyAndMoveFailingInTurnLosesNothingAndTellsTheUser) {
    lay_out();
    check_fault_table("the report desk", disk(), table());
}

TEST_F(DeskSaves, KilledAtRandomMomentsOfCopyingAndMovingEveryFileIsWhole) {
    lay_out();
    check_crash_table("the report desk", disk(), table());
}

}  // namespace
