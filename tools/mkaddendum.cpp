// mkaddendum: write an addendum file from its readable source (see
// tools/addendum_source.h).  Used at build time for the demo addenda of the
// installation; the file is written by FORMENT's own addendum code, so it
// is exactly what FORMENT would write.
//
//     mkaddendum SOURCE OUTPUT
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "forment/addendum.h"
#include "lib/state.h"
#include "platform/video.h"
#include "tools/addendum_source.h"
#include "tools/dos_output.h"

namespace {

int fail(const std::string& what) {
    std::fprintf(stderr, "mkaddendum: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkaddendum SOURCE OUTPUT\n");
        return 2;
    }
    const std::string source = argv[1];
    // Selecting a DOS drive moves the host's working directory with it:
    // every name given is taken as it stands now.
    const fs::path out = fs::absolute(argv[2]);
    std::ifstream in(source, std::ios::binary);
    if (!in) return fail("cannot read " + source);
    std::stringstream text;
    text << in.rdbuf();

    vid_init_backend(VID_HEADLESS);
    lib_alloc_buffers();
    alloc_lines();
    std::string error = apply_addendum_source(text.str());
    if (!error.empty()) return fail(source + ": " + error);

    std::string name = dos_output_name(out, &error);
    if (name.empty()) return fail(error);
    if (save_addendum_file(name.c_str()) != 0) return fail("cannot write " + out.string());
    if (!fs::exists(out)) return fail(source + " has no text of its own: no file to write");
    return 0;
}
