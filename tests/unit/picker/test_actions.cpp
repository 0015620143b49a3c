// New reports, copies and the archive: the names refused, the side files
// that go with a report, nothing ever overwritten, and a failure midway
// that leaves everything as it was; and the command lines of the
// hand-overs.
#include <filesystem>
#include <set>

#include "lib/block.h"
#include "picker/actions.h"
#include "platform/dosfs.h"
#include "tests/unit/picker/desk_fixture.h"

namespace {

namespace fs = std::filesystem;

// Every file under the drive, with its contents.
std::map<std::string, std::string> tree(const TempDrive& d) {
    // Keys are paths from the drive's root, such as DATA/SAMPLE.704, so two trees compare equal
    // only when no file was added, lost, renamed or changed in between.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(d.root)) {
        // Folders are passed over, so an empty folder made or removed does not show in a
        // comparison.
        if (!e.is_regular_file()) continue;
        std::string rel = fs::relative(e.path(), d.root).string();
        files[rel] = d.read(rel);
    }
    return files;
}

// Lays out one report whose side files are spread over DATA, ADDEND, DOCS and PICS. The side files
// have different contents, so one that ends up under another's name shows when it is read back.
class ActionTest : public DeskTest {
  protected:
    // SAMPLE.704 with every side file in its folder.
    void sample_with_sides() const {
        drive.write("DATA/SAMPLE.704", sample_report());
        drive.write("ADDEND/SAMPLE.70A", "addendum");
        drive.write("DOCS/SAMPLE.70D", "block file");
        drive.write("DATA/SAMPLE.70K", "backup");
        drive.write("PICS/SAMPLE.70P", "drawing");
        drive.write("DATA/SAMPLE.70Q", "queue");
        drive.write("DATA/SAMPLE.70S", "print data");
        drive.write("DATA/SAMPLE.70!", "photo data");
    }
};

// The typed case is kept: oak.704 stays in small letters, and only a missing extension is added.
// When two reasons apply, the device name wins: nul.txt has a wrong extension too, but is refused
// as a device.
TEST_F(ActionTest, TypedNamesAreReportNamesOrRefusedWithTheReason) {
    struct Case {
        const char* typed;
        const char* name;  // null: refused
        const char* why;
    } cases[] = {
        {"OAK", "OAK.704", ""},
        {"OAK.704", "OAK.704", ""},
        {"oak.704", "oak.704", ""},
        {"12345678", "12345678.704", ""},
        {"A-B_C", "A-B_C.704", ""},
        {"", nullptr, ""},  // nothing typed: nothing to say
        {"OAK.TXT", nullptr, "A report's name ends in .704: OAK.TXT"},
        {"OAK.70A", nullptr, "A report's name ends in .704: OAK.70A"},
        {"NINECHARS", nullptr, "Bad report name NINECHARS: not a DOS name (up to 8, a dot, up to 3)"},
        {"A B", nullptr, "Bad report name A B: a blank is not allowed"},
        {"A*", nullptr, "Bad report name A*: the character * is not allowed"},
        {"A?B", nullptr, "Bad report name A?B: the character ? is not allowed"},
        {"C:OAK", nullptr, "Bad report name C:OAK: a drive or folder is not allowed"},
        {"..\\OAK", nullptr, "Bad report name ..\\OAK: a drive or folder is not allowed"},
        {"CAF\xc9", nullptr, "Bad report name CAF\xc9: the byte 0xC9 is not allowed"},
        {"CON", nullptr, "Bad report name CON: a device name is not a file"},
        {"LPT1.704", nullptr, "Bad report name LPT1.704: a device name is not a file"},
        {"nul.txt", nullptr, "Bad report name nul.txt: a device name is not a file"},
        {"COM2", nullptr, "Bad report name COM2: a device name is not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Both results start empty for each case, so a name or a reason left from the case before
        // cannot pass for this one's.
        char name[DESK_NAME_SIZE] = "";
        std::string why;
        EXPECT_EQ(typed_report_name(c.typed, name, &why), c.name ? 0 : 1);
        if (c.name) {
            EXPECT_STREQ(name, c.name);
        }
        // Checked for accepted names as well, which must leave no reason. The empty input is the
        // one case that returns 1 with no text, so a refusal has to be told by the return value
        // and not by the reason.
        EXPECT_EQ(why, c.why);
    }
}

TEST_F(ActionTest, ACopyTakesTheAddendumAndTheDocumentsAlong) {
    sample_with_sides();
    std::string why;
    ASSERT_EQ(copy_report("SAMPLE.704", "OAK.704", SIDES_COPIED, &why), 0) << why;
    EXPECT_EQ(drive.read("DATA/OAK.704"), sample_report());
    EXPECT_EQ(drive.read("ADDEND/OAK.70A"), "addendum");
    EXPECT_EQ(drive.read("DOCS/OAK.70D"), "block file");
    // The backup, the drawing, the queue and the print data belong to the original and must not
    // follow a copy, although the archive takes them along.
    for (const char* other : {"DATA/OAK.70K", "PICS/OAK.70P", "DATA/OAK.70Q", "DATA/OAK.70S"})
        EXPECT_FALSE(drive.exists(other)) << other;
    EXPECT_EQ(drive.read("DATA/SAMPLE.704"), sample_report());  // the original stays

    // A report without side files copies alone; a copy to DEFAULTS goes to
    // its own folder.
    drive.write("DATA/BARE.704", "bare");
    ASSERT_EQ(copy_report("BARE.704", "DEFAULTS.704", SIDES_COPIED, &why), 0) << why;
    EXPECT_EQ(drive.read("DEFAULT/DEFAULTS.704"), "bare");
    EXPECT_FALSE(drive.exists("DATA/DEFAULTS.704"));
}

TEST_F(ActionTest, ACopyNeverOverwritesAndAFailureLeavesNothing) {
    sample_with_sides();
    drive.write("DATA/TAKEN.704", "taken");
    // There is no ORPHAN.704, so the report's own name is free. The copy must still be refused,
    // because its documents file would land on this one.
    drive.write("DOCS/ORPHAN.70D", "an old block file");
    struct Case {
        const char* from;
        const char* to;
        const char* why;
    } cases[] = {
        {"SAMPLE.704", "TAKEN.704", "C:\\DATA\\TAKEN.704 already exists"},
        {"SAMPLE.704", "SAMPLE.704", "C:\\DATA\\SAMPLE.704 already exists"},
        {"SAMPLE.704", "ORPHAN.704", "C:\\DOCS\\ORPHAN.70D already exists"},
        {"SAMPLE.704", "PRN.704", "Bad report name PRN.704: a device name is not a file"},
        {"CON.704", "OAK.704", "Bad report name CON.704: a device name is not a file"},
        {"GONE.704", "OAK.704", "GONE.704 is not there any more"},
    };
    // One snapshot serves the whole table and the locked file after it, since a refused copy must
    // leave the drive exactly as it was.
    auto before = tree(drive);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string why;
        EXPECT_EQ(copy_report(c.from, c.to, SIDES_COPIED, &why), 1);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(tree(drive), before);
    }

    // The documents file cannot be read (another program holds it): the
    // report and the addendum already copied are taken away again.
    int h;
    // Denying all sharing makes the copy's own open of this file fail. ASSERT stops the test if
    // the lock is not obtained, as h would then hold no handle to close.
    ASSERT_EQ(dos_open("C:\\DOCS\\SAMPLE.70D", DOS_OPEN_RW | DOS_SHARE_DENY_ALL, &h), DOS_OK);
    std::string why;
    EXPECT_EQ(copy_report("SAMPLE.704", "OAK.704", SIDES_COPIED, &why), 1);
    dos_close(h);
    EXPECT_EQ(why, "Cannot copy C:\\DOCS\\SAMPLE.70D: the file is in use");
    // Neither OAK.704 nor OAK.70A may be left, and the originals must be unchanged.
    EXPECT_EQ(tree(drive), before);
}

TEST_F(ActionTest, TheArchiveTakesTheReportAndEverySideFile) {
    sample_with_sides();
    drive.write("DATA/OTHER.704", "other");
    auto before = tree(drive);
    std::string why;
    ASSERT_EQ(archive_report("SAMPLE.704", &why), 0) << why;
    auto after = tree(drive);
    // Eight files leave their folders and eight appear in ARCHIVE, so the total stays the same; a
    // file copied but not deleted would raise it. The size is compared before the lookups with []
    // below, which add an empty entry for a missing key.
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after["DATA/OTHER.704"], "other");
    struct Moved {
        const char *from, *to;
    } moved[] = {
        {"DATA/SAMPLE.704", "ARCHIVE/SAMPLE.704"}, {"ADDEND/SAMPLE.70A", "ARCHIVE/SAMPLE.70A"},
        {"DOCS/SAMPLE.70D", "ARCHIVE/SAMPLE.70D"}, {"DATA/SAMPLE.70K", "ARCHIVE/SAMPLE.70K"},
        {"PICS/SAMPLE.70P", "ARCHIVE/SAMPLE.70P"}, {"DATA/SAMPLE.70Q", "ARCHIVE/SAMPLE.70Q"},
        {"DATA/SAMPLE.70S", "ARCHIVE/SAMPLE.70S"}, {"DATA/SAMPLE.70!", "ARCHIVE/SAMPLE.70!"},
    };
    for (const Moved& m : moved) {
        EXPECT_FALSE(after.count(m.from)) << m.from;
        // A file that never arrived reads as an empty string here and so differs from its old
        // contents.
        EXPECT_EQ(after[m.to], before[m.from]) << m.to;
    }
}

TEST_F(ActionTest, TheArchiveNeverOverwritesAndAFailureMovesEverythingBack) {
    sample_with_sides();
    // Only the drawing's name is taken in the archive. That one clash must stop the whole move,
    // even though the report itself would fit.
    drive.write("ARCHIVE/SAMPLE.70P", "an older drawing");
    auto before = tree(drive);
    std::string why;
    EXPECT_EQ(archive_report("SAMPLE.704", &why), 1);
    EXPECT_EQ(why, "C:\\ARCHIVE\\SAMPLE.70P already exists");
    EXPECT_EQ(tree(drive), before);

    // Written straight to the host folder, so the file really exists and the refusal can come only
    // from its name, not from a missing report.
    drive.write("DATA/CON.704", "a file a device name hides");
    before = tree(drive);
    EXPECT_EQ(archive_report("CON.704", &why), 1);
    EXPECT_EQ(why, "Bad report name CON.704: a device name is not a file");
    EXPECT_EQ(tree(drive), before);

    // The backup is held open: the report, its addendum and its documents,
    // moved before it, come back.
    fs::remove(drive.host("ARCHIVE/SAMPLE.70P"));
    before = tree(drive);
    int h;
    // An open for reading is enough to block the move of a file.
    ASSERT_EQ(dos_open("C:\\DATA\\SAMPLE.70K", DOS_OPEN_READ, &h), DOS_OK);
    EXPECT_EQ(archive_report("SAMPLE.704", &why), 1);
    dos_close(h);
    EXPECT_EQ(why, "Cannot move C:\\DATA\\SAMPLE.70K to the archive: access denied");
    EXPECT_EQ(tree(drive), before);

    // FORMENT has the report open (here or at another station): it stays.
    DosClaim held;
    // A claim is not an ordinary open: report_in_use sees it, and the archive refuses with a
    // message that names the report without its path.
    ASSERT_EQ(dos_claim("C:\\DATA\\SAMPLE.704", &held), DOS_OK);
    EXPECT_TRUE(report_in_use("SAMPLE.704"));
    EXPECT_EQ(archive_report("SAMPLE.704", &why), 1);
    EXPECT_EQ(why, "SAMPLE.704 is in use at another station");
    dos_unclaim(&held);
    // Shows that the claim is gone, so the next refusal is due to the missing folder alone.
    EXPECT_FALSE(report_in_use("SAMPLE.704"));
    EXPECT_EQ(tree(drive), before);

    // No archive folder: nothing moves.
    fs::remove_all(drive.host("ARCHIVE"));
    before = tree(drive);
    EXPECT_EQ(archive_report("SAMPLE.704", &why), 1);
    // The message names the report itself, the first file to be moved, so the failure comes before
    // any side file is touched.
    EXPECT_EQ(why, "Cannot move C:\\DATA\\SAMPLE.704 to the archive: the folder is not there");
    EXPECT_EQ(tree(drive), before);
}

TEST_F(ActionTest, ANewReportStartsFromTheDefaultsReport) {
    const std::string defaults = fixture_report("", "", "Harlow");
    drive.write("DEFAULT/DEFAULTS.704", defaults);
    drive.write("DEFAULT/DEFAULTS.70A", "standing addendum text");
    drive.write("DOCS/DEFAULTS.70D", "not for new reports");
    // Starts as the opposite of the expected answer, so the true below must have been set by the
    // call.
    bool from_defaults = false;
    std::string why;
    ASSERT_EQ(new_report("OAK.704", &from_defaults, &why), 0);
    EXPECT_TRUE(from_defaults);
    EXPECT_EQ(why, "");
    EXPECT_EQ(drive.read("DATA/OAK.704"), defaults);
    EXPECT_EQ(drive.read("ADDEND/OAK.70A"), "standing addendum text");
    // Unlike a copy, which takes the documents file along, a new report gets only the addendum
    // from DEFAULTS.
    EXPECT_FALSE(drive.exists("DOCS/OAK.70D"));

    // Taken names are refused, DEFAULTS included.
    auto before = tree(drive);
    // The small-letter spelling must be matched to the existing DEFAULTS.704, while the message
    // repeats the name as it was given.
    for (const char* taken : {"OAK.704", "DEFAULTS.704", "defaults.704"}) {
        EXPECT_EQ(new_report(taken, &from_defaults, &why), 1) << taken;
        EXPECT_EQ(why, std::string(taken) + " already exists");
    }
    EXPECT_EQ(tree(drive), before);

    // An addendum that cannot be copied leaves no half-made report.
    fs::remove_all(drive.host("ADDEND"));
    EXPECT_EQ(new_report("ELM.704", &from_defaults, &why), 1);
    EXPECT_EQ(why, "Cannot copy C:\\DEFAULT\\DEFAULTS.70A: the folder is not there");
    EXPECT_FALSE(drive.exists("DATA/ELM.704"));
}

TEST_F(ActionTest, ANewReportWithoutAUsableDefaultsReportStartsEmpty) {
    bool from_defaults = true;
    std::string why;
    EXPECT_EQ(new_report("OAK.704", &from_defaults, &why), 0);
    EXPECT_FALSE(from_defaults);
    EXPECT_EQ(why, "");
    EXPECT_FALSE(drive.exists("DATA/OAK.704"));  // FORMENT makes it

    drive.write("DEFAULT/DEFAULTS.704", "damaged");
    // A damaged DEFAULTS is no failure: the call returns 0 and still gives a reason. A text in why
    // therefore does not mean that the new report was refused.
    EXPECT_EQ(new_report("OAK.704", &from_defaults, &why), 0);
    EXPECT_FALSE(from_defaults);
    EXPECT_EQ(why, "DEFAULTS.704 cannot be read: the new report starts empty");
    EXPECT_FALSE(drive.exists("DATA/OAK.704"));

    // DEFAULTS itself, when there is none yet, starts empty.
    fs::remove(drive.host("DEFAULT/DEFAULTS.704"));
    // The same name is refused as taken when DEFAULTS.704 exists; here the file has just been
    // removed.
    EXPECT_EQ(new_report("DEFAULTS.704", &from_defaults, &why), 0);
    EXPECT_FALSE(from_defaults);
}

TEST_F(ActionTest, CommandLinesOfTheHandOvers) {
    EXPECT_EQ(forment_command("OAK.704", false), "C:\\FORMS\\FORMENT OAK.704");
    EXPECT_EQ(forment_command("OAK.704", true), "C:\\FORMS\\FORMENT OAK.704 create");
    EXPECT_EQ(formprt_command("OAK.704"), "C:\\FORMS\\FORMPRT OAK.704");
    EXPECT_EQ(desk_command("OAK.704", SORT_NAME), "PICKR.EXE OAK.704 /S:N");
    // Without a report the name is left out together with its blank, and the sort order is still
    // passed on.
    EXPECT_EQ(desk_command("", SORT_CHANGED), "PICKR.EXE /S:C");
    // A nonzero value in this byte of the block changes the program that desk_command names; the
    // report and the sort switch after it keep their form.
    area.block()[BLK_ALT_SELECTOR] = 1;
    EXPECT_EQ(desk_command("OAK.704", SORT_NUMBER), "onseta.exe OAK.704 /S:F");
    // Program records in other folders, written out in full.
    area.pair(BLK_THIS_PROG, "D:", "\\APPR\\BIN\\");
    // With drive and folder both empty the program's bare name is left, with no colon or backslash
    // before it.
    area.pair(BLK_PRINT_PROG, "", "");
    EXPECT_EQ(forment_command("OAK.704", false), "D:\\APPR\\BIN\\FORMENT OAK.704");
    EXPECT_EQ(formprt_command("OAK.704"), "FORMPRT OAK.704");
}

}  // namespace
