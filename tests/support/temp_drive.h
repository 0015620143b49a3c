// A temporary folder mapped as drive C for tests that touch DOS files; the
// folder and everything in it are removed again.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dosfs.h"

// Gives a test a fresh host folder as a DOS drive and makes it current, so the program uses DOS
// paths while the test reaches the same files through `root`.
struct TempDrive {
    std::filesystem::path root;

    explicit TempDrive(char letter = 'C') {
        const char* tmp = std::getenv("TMPDIR");
        std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/kwtest-XXXXXX";
        // mkdtemp fills in the X's in place, so the template must be writable.
        root = mkdtemp(tmpl.data());
        dos_map_drive(letter, root.string());
        // Drives count from 0: 'C' - 'A' is 2.
        dos_setdrive(letter - 'A');
        dos_chdir("\\");
    }
    ~TempDrive() {
        // With an error_code, a failed removal does not throw from the destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // `rel` must not start with a slash, or operator/ drops `root`.
    std::filesystem::path host(const std::string& rel) const { return root / rel; }
    void mkdir(const std::string& rel) const { std::filesystem::create_directories(root / rel); }
    void write(const std::string& rel, const std::string& bytes) const {
        // ofstream creates no folders.
        std::filesystem::create_directories((root / rel).parent_path());
        std::ofstream(root / rel, std::ios::binary) << bytes;
    }
    std::string read(const std::string& rel) const {
        std::ifstream in(root / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& rel) const { return std::filesystem::exists(root / rel); }
};
