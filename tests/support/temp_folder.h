// A temporary folder for the tests of kwell and of the platform: write a
// kwell.ini (or any file) into it, and it is removed again afterwards.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

struct TempFolder {
    std::filesystem::path root;

    TempFolder() {
        char tmpl[] = "/tmp/kwunit-XXXXXX";
        root = mkdtemp(tmpl);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string path(const std::string& rel) const { return (root / rel).string(); }
    std::string write(const std::string& rel, const std::string& text) const {
        std::filesystem::create_directories((root / rel).parent_path());
        std::ofstream(root / rel, std::ios::binary) << text;
        return path(rel);
    }
    void mkdir(const std::string& rel) const { std::filesystem::create_directories(root / rel); }
};
