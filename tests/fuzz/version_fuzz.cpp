// The release version file: any bytes as 704_MAP.FMI give a release
// version that fits its 15 characters, or the built-in one.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/logon.h"
#include "tests/support/block_fixture.h"
#include "tests/support/temp_drive.h"

namespace {

struct Setup {
    TempDrive drive;
    TestArea area;
    Setup() { area.attach(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    setup.drive.write("704_MAP.FMI", std::string((const char*)data, size));
    std::memset(release_version, 0x55, sizeof release_version);
    readversion();
    size_t len = strnlen(release_version, sizeof release_version);
    if (len == 0 || len > 15) std::abort();
    return 0;
}
