// The item table and the per-report initialisation, the main menu's keys
// driven in process (the debug keys among them), and the default
// statelines.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "formprt/menus.h"
#include "formprt/p_init.h"
#include "lib/keys.h"
#include "lib/logon.h"
#include "tests/unit/formprt/formprt_fixture.h"

namespace {

const char PAK_BODY[] = "\nT Page\nN 1 1 1 1 1\nP 1\n*\n";

class Menus : public FormprtTest {
  protected:
    void SetUp() override {
        FormprtTest::SetUp();
        write_config();
        fp.rpt_name = "TEST.704";
    }
    void item_pak(const std::string& name, const std::string& title) {
        pak_file(name, "V 110787\nT " + title + PAK_BODY);
    }
    // The letters of the existing items, with their titles' first word.
    static std::string shown() {
        std::string s;
        for (int i = 0; i < ITEM_COUNT; i++)
            if (items[i].exists) s += item_letter(i);
        return s;
    }
    // The installation's print files in the PAK folder.
    void install_paks() {
        namespace fs = std::filesystem;
        for (const auto& e : fs::directory_iterator(fs::path(KW_SOURCE_DIR) / "data" / "pak")) {
            std::ifstream in(e.path(), std::ios::binary);
            pak_file(e.path().filename(), std::string(std::istreambuf_iterator<char>(in), {}));
        }
    }
    // Run the main menu until the keys run out.
    static void menu_until_keys_out() {
        until_keys_out([] { main_menu(); });
    }
};

TEST_F(Menus, TheItemsFoundInThePakFolder) {
    struct Case {
        std::vector<std::string> paks;
        unsigned client;
        const char* letters;
        const char* c_title;
    } cases[] = {
        {{"704-A.PAK"}, 0, "AB", ""},
        {{"7040.PAK"}, 0, "AB", ""},
        {{"704-A.PAK", "704-C.PAK", "704-X.PAK"}, 0, "ABCD", "704-C.PAK"},
        {{"704-A.PAK", "70412.PAK", "704-X.PAK"}, 12, "ABCD", "70412.PAK"},
        {{"704-A.PAK", "704.PAK", "704-X.PAK"}, 0, "ABCD", "704.PAK"},
        {{"704-A.PAK", "704-X.PAK"}, 7, "ABCD", "704-X.PAK"},
        {{"704-A.PAK", "704-D.PAK", "704-E.PAK", "704-I.PAK"}, 0, "ABDEI", ""},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(drive.host("PAK"));
        write_config();
        for (const std::string& p : c.paks) item_pak(p, p);
        rpt.client_doc = (uint16_t)c.client;
        p_init();
        EXPECT_EQ(shown(), c.letters) << c.paks[0] << " " << c.client;
        EXPECT_EQ(items[2].title, c.c_title);
    }
    // B and D without PAK files of their own stand for the pages of A and C.
    EXPECT_EQ(items[1].title, "Single page menu for above item A.");
    EXPECT_EQ(items[1].printer, SINGLE_PAGE);
    EXPECT_EQ(items[1].path, "");
    EXPECT_EQ(items[3].title, "704-D.PAK");
    EXPECT_EQ(items[0].printer, 2);  // the first printer with paper 1
    EXPECT_EQ(items[0].path, "C:\\PAK\\704-A.PAK");
}

TEST_F(Menus, WithoutItemAThereIsNothingToPrint) {
    item_pak("704-C.PAK", "C");
    EXPECT_EQ(error_of([] { p_init(); }),
              "ERROR: No find ?0.PAK or ?-A.PAK. {L0 [C:\\PAK\\7040.PAK]}.");
}

TEST_F(Menus, PinitNotesTheReportAndItsAddendum) {
    item_pak("704-A.PAK", "A");
    drive.write("DATA/TEST.704", std::string(300, 'r'));
    drive.write("ADDEND/TEST.70A", std::string(40, 'a'));
    area.block()[BLK_PRINT_OPTS] = 0x32;
    p_init();
    EXPECT_EQ(fp.rpt_path, "C:\\DATA\\TEST.704");
    EXPECT_EQ(fp.rpt_size, 300);
    EXPECT_EQ(fp.add_size, 40);
    EXPECT_EQ(fp.margin, 0x32);
    EXPECT_EQ(fp.rpt_base, "TEST");
    EXPECT_TRUE(fp.check_at_exit);
    fp.rpt_name = "defaults.704";
    drive.write("DEFAULT/DEFAULTS.70A", std::string(7, 'a'));
    p_init();
    EXPECT_EQ(fp.rpt_path, "C:\\DEFAULT\\defaults.704");
    EXPECT_EQ(fp.add_size, 7);
    fp.rpt_name = std::string(70, 'N') + ".704";
    EXPECT_EQ(error_of([] { p_init(); }), "ERROR: P_INIT() FILE_SPEC SIZE OUT.");
}

TEST_F(Menus, StepsGoOverTheItemsThatAreMissing) {
    item_pak("704-A.PAK", "A");
    p_init();
    // Only A, C and E, as a custom table may have them.
    clear_items();
    for (int i : {0, 2, 4}) {
        items[i].exists = true;
        items[i].path = "C:\\PAK\\704-A.PAK";
        items[i].printer = 1;
    }
    kbd_feed_script("Down");
    menu_until_keys_out();
    EXPECT_EQ(st.item, 'C');
    kbd_feed_script("Ctrl-X F9");
    menu_until_keys_out();
    EXPECT_EQ(st.item, 'A');
    kbd_feed_script("Up");
    menu_until_keys_out();
    EXPECT_EQ(st.item, 'E');
    kbd_feed_script("F5 Ctrl-E \"e\"");
    menu_until_keys_out();
    EXPECT_EQ(st.item, 'E');
    long beeps = con_beep_count();
    kbd_feed_script("\"b\" \"j\" \"z\"");
    menu_until_keys_out();
    EXPECT_EQ(st.item, 'E');
    EXPECT_EQ(con_beep_count() - beeps, 3);
}

TEST_F(Menus, PrinterAndConfigurationKeys) {
    install_paks();
    p_init();
    kbd_feed_script("Alt-A");
    menu_until_keys_out();
    EXPECT_EQ(st.printer, 2);
    EXPECT_EQ(row(1).substr(0, 9), "     LPT3");
    EXPECT_EQ(row(19).substr(0, 8), "     2 P");
    EXPECT_EQ(vid_cell(19, 5)[1], colour_attr(5));
    EXPECT_EQ(vid_cell(18, 5)[1], colour_attr(1));
    // The menu shown again starts from the item's printer; round from 5 to 1.
    kbd_feed_script("Alt-A Alt-A Alt-A");
    menu_until_keys_out();
    EXPECT_EQ(st.printer, 4);
    EXPECT_EQ(row(1).substr(0, 9), "     LPT2");
    kbd_feed_script("Alt-A Alt-A Alt-A Alt-A Alt-A");
    menu_until_keys_out();
    EXPECT_EQ(st.printer, 1);
    kbd_feed_script("Alt-C");
    menu_until_keys_out();
    EXPECT_FALSE(st.config_check);
    EXPECT_EQ(row(3).substr(24, 13), "Config LOCKED");
    EXPECT_EQ(row(14), "          Press RETURN to process selected PAK.");
    kbd_feed_script("Alt-C");
    menu_until_keys_out();
    EXPECT_EQ(row(14), "          When file media ready, press RETURN to process selected PAK.");
    // F3 or Esc asks; N stays, Y leaves.
    kbd_feed_script("Esc \"n\" F3 \"y\"");
    EXPECT_EQ(main_menu(), LEFT_EXIT);
}

TEST_F(Menus, TheConfigurationMenuLeftWithF3LeavesTheMenus) {
    install_paks();
    p_init();
    kbd_feed_script("\"s\" F3 \"y\"");
    EXPECT_EQ(main_menu(), LEFT_CONFIG);
    EXPECT_EQ(row(0), "                  *** CONFIGURATION PRINT-MENU [QEB Form] ***");
}

TEST_F(Menus, InfiniteCopiesRunPastNineUntilTheStopKey) {
    install_paks();
    // Each copy appends a line and shows a box (dismissed with Enter).
    pak_file("704-A.PAK",
             "V 110787\nT Copies\nT Copy\nN 1 1 1 1 1\nE C:\\COPIES.TXT x\n{ a copy\n*\n");
    p_init();
    // Alt-0: copies 1 to 9, then 0, 1, 2, ...; the P during the 13th copy
    // and Y stop it.
    std::string keys = "Alt-0";
    for (int i = 0; i < 12; i++) keys += " Enter";
    kbd_feed_script(keys + " \"P\" \"Y\"");
    menu_until_keys_out();
    std::string lines = drive.read("COPIES.TXT");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 12);
    EXPECT_EQ(st.main_copy, '3');
    EXPECT_EQ(st.copies_key, '9');
    EXPECT_FALSE(st.infinite);
    kbd_clear();
    kbd_feed_script("\"b\" \"5\"");  // B has no PAK of its own: no copies
    long beeps = con_beep_count();
    menu_until_keys_out();
    EXPECT_EQ(con_beep_count() - beeps, 1);
}

TEST_F(Menus, DebugModeAndItsKeys) {
    install_paks();
    p_init();
    // Code 255 and the three letters switch it on; a wrong letter does not.
    kbd_feed(0x00FF);
    kbd_feed_script("\"d\" \"x\"");
    menu_until_keys_out();
    EXPECT_FALSE(st.debug);
    kbd_feed(0x00FE);
    kbd_feed_script("\"D\" \"b\" \"g\"");
    menu_until_keys_out();
    EXPECT_TRUE(st.debug);
    EXPECT_EQ(row(3).substr(0, 2), " T");
    kbd_feed_script("Alt-7 Alt-6 Alt-2");
    menu_until_keys_out();
    EXPECT_TRUE(st.trace);
    EXPECT_TRUE(st.expando);
    EXPECT_EQ(row(0).substr(0, 9), "PAK TRACE");
    EXPECT_EQ(row(3).substr(10, 1), "X");
    EXPECT_EQ(logon_block[BLK_COLOURS + 11], 0x07);  // the mono set
    // The information screen lists the special keys in debug mode.
    kbd_feed_script("Alt-T");
    menu_until_keys_out();
    EXPECT_NE(vid_text_screen().find("SPECIAL KEYS:"), std::string::npos);
    kbd_clear();
    // The data dump: the printers and settings, then the item's PAK.
    kbd_feed_script("Ctrl-D");
    menu_until_keys_out();
    std::string dump = vid_text_screen();
    EXPECT_NE(dump.find("# of printers = 5   current = 1"), std::string::npos);
    EXPECT_NE(dump.find("pconfig[3] =  2   0   0   2  <Dot-matrix printer (LPT1)> >LPT1"),
              std::string::npos)
        << dump;
    kbd_clear();
    kbd_feed_script("Ctrl-D Enter Enter Enter");  // two pages, then yes
    menu_until_keys_out();
    EXPECT_NE(vid_text_screen().find("ord 1, rep 1, pagetype 1, draft-ptype 1, final-ptype 0"),
              std::string::npos)
        << vid_text_screen();
    // Switched off again, the keys are ordinary ones.
    kbd_clear();
    kbd_feed(0x00FF);
    kbd_feed_script("\"d\" \"b\" \"g\" Alt-7");
    menu_until_keys_out();
    EXPECT_FALSE(st.debug);
    EXPECT_TRUE(st.trace);
}

TEST_F(Menus, ChoosingPrinterTwoInTheConfigurationMenuLocksTheConfiguration) {
    install_paks();
    p_init();
    long beeps = con_beep_count();
    // P, a printer that is not configured (beeps), then printer 2.
    kbd_feed_script("\"s\" \"p\" \"9\" \"2\"");
    until_keys_out([] { main_menu(); });
    EXPECT_EQ(con_beep_count() - beeps, 1);
    EXPECT_EQ(st.printer, 2);
    EXPECT_FALSE(st.config_check);
    EXPECT_EQ(pcd.def.location, pcd.prn[2].location);
    EXPECT_EQ(row(10).substr(24, 13), "Config LOCKED");
    EXPECT_EQ(row(5), "     2 PDF (C:\\PRINTOUT) / Disk file / Plain paper");
    EXPECT_EQ(vid_cell(5, 5)[1], colour_attr(5));
    // Back in the main menu every item prints on it.
    clearkeys();
    kbd_feed_script("Esc Down");
    menu_until_keys_out();
    EXPECT_EQ(row(3).substr(24, 13), "Config LOCKED");
    EXPECT_EQ(row(14), "          Press RETURN to process selected PAK.");
    EXPECT_EQ(st.printer, 2);
}

TEST_F(Menus, TheDataDumpListsSubstitutedCommandsMapsAndTheSinglePageState) {
    install_paks();
    pak_file("704-A.PAK", "V 110787\nT Dump\nT Page\nN 1 1 1 1 1\nE &DATPATH&X.TXT y\n*\n");
    p_init();
    st.debug = true;
    // Two pages of settings; the script as read skipped; with replace.
    kbd_feed_script("Ctrl-D Enter Enter Esc Enter");
    menu_until_keys_out();
    EXPECT_NE(vid_text_screen().find("[0][0]   0.0   >EC:\\DATA\\X.TXT y"), std::string::npos)
        << vid_text_screen();
    // Then the labels skipped and the print maps.
    clearkeys();
    kbd_feed_script("Ctrl-D Enter Enter Esc Enter Enter Esc Enter");
    menu_until_keys_out();
    EXPECT_NE(vid_text_screen().find("---------- page[1]"), std::string::npos) << vid_text_screen();
    EXPECT_NE(vid_text_screen().find("xxx -  row scol ecol format"), std::string::npos);
    // The single-page state of item A's pages.
    clearkeys();
    kbd_feed_script("Ctrl-D Enter Enter Esc Enter Enter Esc Esc Enter");
    menu_until_keys_out();
    EXPECT_NE(vid_text_screen().find("num_shown:  0"), std::string::npos) << vid_text_screen();
    EXPECT_NE(vid_text_screen().find("  0 - shown:  , shownpg: 0, selected: 0, block: 0"),
              std::string::npos);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UNDER_ASAN = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UNDER_ASAN = true;
#else
constexpr bool UNDER_ASAN = false;
#endif
#else
constexpr bool UNDER_ASAN = false;
#endif

// Alt-U: the heap's totals as the C library tells them, a whole walk's end.
TEST_F(Menus, TheHeapWalkGivesTheHeapsTotals) {
    install_paks();
    p_init();
    st.debug = true;
    kbd_feed_script("Alt-U x");
    menu_until_keys_out();
    const std::string screen = vid_text_screen();
    EXPECT_NE(screen.find("heapdump() Hit a key to start."), std::string::npos) << screen;
    EXPECT_NE(screen.find("OK - end of heap"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Done. Hit a key."), std::string::npos) << screen;
    size_t at = screen.find("total heap size takeup.");
    ASSERT_NE(at, std::string::npos) << screen;
    size_t line = screen.rfind('\n', at) + 1;
    long total = 0;
    unsigned long used = 0, freed = 0;
    ASSERT_EQ(std::sscanf(screen.c_str() + line, "%ld total heap size takeup.  %lu used.  %lu freed.",
                          &total, &used, &freed),
              3)
        << screen.substr(line, 80);
    EXPECT_LE(used + freed, (unsigned long)total);
    // Under AddressSanitizer its own allocator holds the memory, and the C
    // library's figures are all 0.
    if (!UNDER_ASAN) {
        EXPECT_GT(total, 0);
        EXPECT_GT(used, 0u);
    }
}

TEST(DefaultStatelines, NameItemAOrCAndFitTheStatelinesGroups) {
    for (bool c : {false, true}) {
        std::string s = default_stateline(c);
        EXPECT_LE(s.size(), 74u);
        EXPECT_EQ(s.substr(0, 4), c ? "F~C1" : "F~A1");
        std::vector<std::string> groups;
        size_t at = 0;
        for (size_t t; (t = s.find('~', at)) != std::string::npos; at = t + 1)
            groups.push_back(s.substr(at, t - at));
        groups.push_back(s.substr(at));
        ASSERT_EQ(groups.size(), 9u);
        const size_t widths[] = {1, 2, 20, 1, 3, 7, 2, 28, 1};
        for (int g = 0; g < 9; g++) EXPECT_EQ(groups[g].size(), widths[g]) << g;
        EXPECT_EQ(groups[7], "01" + std::string(26, '@'));
        EXPECT_EQ(groups[8], "4");
    }
}

}  // namespace
