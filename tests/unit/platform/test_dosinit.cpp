// Start-up from what the loader hands on: drives, devices and the start
// directory of kwell.ini as the loader checked them, beside the logon area,
// the current directory from KWELL_CWD.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/area.h"
#include "platform/config.h"
#include "platform/devices.h"
#include "platform/dosfs.h"
#include "platform/ini.h"

namespace fs = std::filesystem;

namespace {

class DosInit : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kwtest-ini-XXXXXX";
        base = fs::canonical(mkdtemp(tmpl));
        fs::create_directories(base / "drive_c/FORMS/SUB");
        std::ofstream(base / "drive_c/FORMS/FORM.HLP") << "h";
        std::ofstream(base / "kwell.ini")
            << "[drives]\nC = drive_c\n"
               "[dos]\ncwd = C:\\FORMS\n"
               "[devices]\nLPT2 = out/lpt2.prn\nLPT3 = | cat\nPRN = C:\\X.PRN\n";
        unsetenv("KWELL_CWD");
        // What the loader does with the file, once.
        IniFile ini;
        PlatformConfig cfg;
        std::string error;
        ASSERT_EQ(config_load((base / "kwell.ini").string(), &ini, &cfg, &error), 0) << error;
        settings = config_encode(cfg);
        area_attach_memory(area, 0, settings);
    }
    void TearDown() override {
        area_attach_memory(nullptr);
        unsetenv("KWELL_CWD");
        for (const char* d : {"PRN", "LPT2", "LPT3"}) dev_route(d, "");
        dos_map_drive('C', "");
        fs::remove_all(base);
    }
    static std::string cwd() {
        std::string s = "error";
        dos_getcwd(0, &s);
        return s;
    }
    fs::path base;
    uint8_t area[AREA_SIZE] = {};
    std::string settings;
};

TEST_F(DosInit, DrivesDevicesAndTheStartDirectory) {
    ASSERT_EQ(dos_init_from_env(), 0);
    EXPECT_EQ(dos_getdrive(), 2);
    EXPECT_EQ(cwd(), "FORMS");
    EXPECT_EQ(dos_exists("FORM.HLP"), 1);
    EXPECT_EQ(fs::current_path(), base / "drive_c/FORMS");
    // A relative host file lies in the installation's folder; the rest stand as written.
    EXPECT_EQ(dev_target("LPT2"), (base / "out/lpt2.prn").string());
    EXPECT_EQ(dev_target("LPT3"), "| cat");
    EXPECT_EQ(dev_target("PRN"), "C:\\X.PRN");
    EXPECT_EQ(dev_target("LPT1"), "C:\\PRINTOUT\\LPT1OUT.PRN");
}

TEST_F(DosInit, TheLoadersDirectoryComesFirst) {
    struct Case {
        const char* env;
        const char* cwd;
    } cases[] = {{"C:\\FORMS\\SUB", "FORMS\\SUB"}, {"c:/forms", "FORMS"}, {"C:\\GONE", ""}};
    for (const Case& c : cases) {
        setenv("KWELL_CWD", c.env, 1);
        ASSERT_EQ(dos_init_from_env(), 0);
        EXPECT_EQ(cwd(), c.cwd) << c.env;
    }
}

// The program takes the loader's settings as they were checked: the file
// is neither read again nor needed any more.
TEST_F(DosInit, TheSettingsComeFromTheLoaderNotFromTheFile) {
    int reads = ini_reads();
    fs::remove(base / "kwell.ini");
    setenv("KWELL_CONFIG", (base / "kwell.ini").c_str(), 1);
    ASSERT_EQ(dos_init_from_env(), 0);
    unsetenv("KWELL_CONFIG");
    EXPECT_EQ(ini_reads(), reads);
    EXPECT_EQ(dos_exists("FORM.HLP"), 1);
    EXPECT_EQ(dev_target("LPT3"), "| cat");
}

TEST_F(DosInit, NoSettingsNoDrives) {
    area_attach_memory(nullptr);  // no area at all
    EXPECT_EQ(dos_init_from_env(), 1);
    area_attach_memory(area, 0, "");  // an area without settings
    EXPECT_EQ(dos_init_from_env(), 1);
    area_attach_memory(area, 0, settings.substr(1));  // settings that are not
    EXPECT_EQ(dos_init_from_env(), 1);
    EXPECT_EQ(dos_exists("FORM.HLP"), 0);
}

}  // namespace
