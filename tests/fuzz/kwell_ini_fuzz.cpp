// kwell.ini as kwell reads it before it starts anything: the platform's
// sections, then the parameter block.  Any bytes are taken or refused with
// a message that names the file; a block that is taken has every text
// ended within its field, so the programs never read past one.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kwell/settings.h"
#include "platform/config.h"
#include "platform/ini.h"
#include "tests/support/temp_drive.h"

namespace {

bool ended(const uint8_t* block, int offset, int size) {
    return std::memchr(block + offset, 0, size) != nullptr;
}

bool texts_ended(const uint8_t* block) {
    for (const BlockPair& p : BLOCK_PAIRS)
        if (!ended(block, p.offset + PAIR_DRIVE, PAIR_DRIVE_SIZE) ||
            !ended(block, p.offset + PAIR_DIR, PAIR_DIR_SIZE))
            return false;
    for (int prog : {BLK_THIS_PROG, BLK_PRINT_PROG, BLK_DRAW_PROG})
        if (!ended(block, prog + PAIR_DRIVE, PAIR_DRIVE_SIZE) ||
            !ended(block, prog + PAIR_DIR, PAIR_DIR_SIZE) ||
            !ended(block, prog + PROG_NAME, PROG_NAME_SIZE))
            return false;
    for (int i = 0; i < ABBREV_COUNT; i++)
        if (!ended(block, BLK_ABBREV + i * ABBREV_SIZE, ABBREV_SIZE)) return false;
    for (int i = 0; i < 4; i++)
        if (!ended(block, BLK_ZERO_TEXT + i * ZERO_TEXT_SIZE, ZERO_TEXT_PRINT) ||
            !ended(block, BLK_ZERO_TEXT + i * ZERO_TEXT_SIZE + ZERO_TEXT_PRINT,
                   ZERO_TEXT_SIZE - ZERO_TEXT_PRINT))
            return false;
    return ended(block, BLK_RPT_EXT, 4);
}

// The template's drive folder exists, so that a file can pass whole.
struct Folder {
    TempDrive drive;
    Folder() { drive.mkdir("drive_c"); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Folder folder;
    const std::string path = folder.drive.host("kwell.ini").string();
    folder.drive.write("kwell.ini", std::string((const char*)data, size));

    PlatformConfig cfg;
    uint8_t block[BLOCK_BYTES];
    std::string error;
    int r = settings_load(path, &cfg, block, &error);
    if (r != 0 && r != 1) std::abort();
    if (r == 1 && error.compare(0, path.size() + 1, path + ":") != 0) std::abort();
    if (r == 0 && !texts_ended(block)) std::abort();
    return 0;
}
