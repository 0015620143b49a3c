// Start-up from the loader's environment: drives, devices and the start
// directory from kwell.ini (KWELL_CONFIG), the current directory from
// KWELL_CWD.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/devices.h"
#include "platform/dosfs.h"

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
        setenv("KWELL_CONFIG", (base / "kwell.ini").c_str(), 1);
        unsetenv("KWELL_CWD");
    }
    void TearDown() override {
        unsetenv("KWELL_CONFIG");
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

TEST_F(DosInit, AMissingOrBrokenConfigurationIsReported) {
    unsetenv("KWELL_CONFIG");
    EXPECT_EQ(dos_init_from_env(), 1);
    setenv("KWELL_CONFIG", (base / "none.ini").c_str(), 1);
    EXPECT_EQ(dos_init_from_env(), 1);
    std::ofstream(base / "bad.ini") << "[drives]\nC = no_such_folder\n";
    setenv("KWELL_CONFIG", (base / "bad.ini").c_str(), 1);
    EXPECT_EQ(dos_init_from_env(), 1);
}

}  // namespace
