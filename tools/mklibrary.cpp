// mklibrary: write a documents or scraps file from its readable source, for
// the demo library of the installation.  The file is written by the text
// library's own writer, so it is exactly what FORMENT would write.
//
//     mklibrary [--max N] SOURCE OUTPUT
//
// Source: lines starting with "#" are comments; a line "%%" ends a
// document, a line "--" starts its next string; the other lines of a
// string are joined with one blank (blank lines are passed over).  --max
// refuses a string longer than N characters (the field it is for).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "forment/docs_file.h"
#include "platform/dosfs.h"
#include "platform/video.h"

namespace {

int fail(const std::string& what) {
    std::fprintf(stderr, "mklibrary: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    size_t max = 999;  // what the edit string takes
    int a = 1;
    if (argc > 2 && std::string(argv[1]) == "--max") {
        max = (size_t)std::atoi(argv[2]);
        a = 3;
    }
    if (argc - a != 2) {
        std::fprintf(stderr, "usage: mklibrary [--max N] SOURCE OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[a]);
    if (!in) return fail(std::string("cannot read ") + argv[a]);
    std::vector<DocStrings> docs(1, DocStrings(1));
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        number++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '#') continue;
        if (line == "%%") {
            docs.push_back(DocStrings(1));
        } else if (line == "--") {
            docs.back().push_back("");
        } else if (line.find_first_not_of(' ') != std::string::npos) {
            std::string& s = docs.back().back();
            s += (s.empty() ? "" : " ") + line.substr(line.find_first_not_of(' '));
            if (s.size() > max)
                return fail(std::string(argv[a]) + ":" + std::to_string(number) + ": longer than " +
                            std::to_string(max) + " characters");
        }
    }
    fs::path out = fs::absolute(argv[a + 1]);
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    fs::remove(out, ec);
    vid_init_backend(VID_HEADLESS);
    if (dos_map_drive('C', out.parent_path().string()) != DOS_OK)
        return fail("cannot write into " + out.parent_path().string());
    dos_setdrive('C' - 'A');
    std::string name = "C:\\" + out.filename().string();
    for (const DocStrings& d : docs)
        if (write_doc(name.c_str(), d, 0) < 0) return fail("cannot write " + out.string());
    return 0;
}
