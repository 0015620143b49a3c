// The fuzz targets' own main when no fuzzing engine is linked in: every
// file named on the command line, and every file below each folder named,
// goes to LLVMFuzzerTestOneInput once, in name order.  Options starting
// with "-" are the engine's and are ignored, so that scripts/run-fuzz starts
// either kind of target the same way.  Each input sits in a buffer of
// exactly its size, so a read past its end shows under the sanitizers as it
// would under the engine.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

namespace {

// The files of one command-line argument; false when it names nothing.
bool collect(const fs::path& arg, std::vector<fs::path>* files) {
    std::error_code ec;
    if (fs::is_regular_file(arg, ec)) {
        files->push_back(arg);
        return true;
    }
    if (!fs::is_directory(arg, ec)) return false;
    std::vector<fs::path> found;
    for (fs::recursive_directory_iterator it(arg, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) found.push_back(it->path());
    if (ec) return false;
    std::sort(found.begin(), found.end());
    files->insert(files->end(), found.begin(), found.end());
    return true;
}

bool run_one(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    LLVMFuzzerTestOneInput(exact.get(), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> files;
    for (int i = 1; i < argc; i++) {
        if (argv[i][0] == '-') continue;
        if (!collect(argv[i], &files)) {
            std::fprintf(stderr, "%s: %s: no such file or folder\n", argv[0], argv[i]);
            return 1;
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "%s: no inputs to run\n", argv[0]);
        return 1;
    }
    for (const fs::path& f : files) {
        if (!run_one(f)) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], f.c_str());
            return 1;
        }
    }
    std::fprintf(stderr, "%s: %zu inputs ran once (built without a fuzzing engine)\n", argv[0],
                 files.size());
    return 0;
}
