// The handshake with the loader and the operations on the logon area's
// command-line buffers.  The area belongs to the loader: apart from the two
// command lines, the family byte and the editor's insert mode, nothing here
// writes into it.
#include "lib/logon.h"

#include <cstdio>
#include <cstring>

#include "lib/fatal.h"
#include "lib/strings.h"
#include "platform/area.h"
#include "platform/dosfs.h"
#include "platform/exec.h"

uint8_t* logon_block = nullptr;
char release_version[16] = "1.63.??";

namespace {

constexpr const char* DEFAULT_VERSION = "1.63.??";
constexpr int VERSION_MAX = 15;

// The area when it is present: a non-zero segment word and a zero offset word.
uint8_t* area_present() {
    const AreaLink& link = area_attach();
    if (link.segment == 0 || link.offset != 0) return nullptr;
    return link.base;
}

void store_cmd(int offset, const char* text) {
    uint8_t* area = area_present();
    if (!area) return;
    // String, its NUL and a second NUL; callers keep to 124 characters, and
    // a longer text is cut so that it can never run into the next field.
    size_t n = std::strlen(text);
    if (n > AREA_CMD_SIZE - 2) n = AREA_CMD_SIZE - 2;
    std::memcpy(area + offset, text, n);
    area[offset + n] = 0;
    area[offset + n + 1] = 0;
}

// fgets-like read of one line piece of at most limit - 1 characters.
bool read_line(FILE* f, char* buf, int limit) { return std::fgets(buf, limit, f) != nullptr; }

}  // namespace

void logon(int code) {
    const AreaLink& link = area_attach();
    if (link.segment == 0 || link.offset != 0 || !link.base || link.base[AREA_MARKER] != AREA_MARKER_VALID)
        exit_msg(1, "MUST RUN WITH KWELL");
    if (link.base[AREA_FAMILY] != code) exit_msg(1, "Improper Logon");
    logon_block = link.base + AREA_BLOCK;
    readversion();
}

void readversion() {
    std::strcpy(release_version, DEFAULT_VERSION);
    char name[16];
    char ext[5] = {0};
    if (logon_block) std::memcpy(ext, logon_block + BLK_RPT_EXT, 4);
    std::snprintf(name, sizeof name, "%s_MAP.FMI", ext);

    int err = 0;
    FILE* f = dos_fopen(name, "rb", &err);
    if (!f) return;
    int ch;
    while ((ch = std::fgetc(f)) != EOF && ch != 26) {
    }
    if (std::fgetc(f) != '1') {
        std::fclose(f);
        return;
    }
    char line[256];
    bool ok = true;
    for (int i = 0; i < 7 && ok; i++) ok = read_line(f, line, i == 4 ? 245 : 255);
    if (ok && read_line(f, line, 255)) {
        trimright(line);
        if (line[0]) {
            std::strncpy(release_version, line, VERSION_MAX);
            release_version[VERSION_MAX] = 0;
        }
    }
    std::fclose(f);
}

namespace {
const char* prog_member(int offset, int master) {
    const char* m = blk_text(offset);
    return std::strcmp(m, "0:") == 0 ? blk_text(master) : m;
}
}  // namespace

const char* prog_drive(int rec) { return prog_member(rec + PAIR_DRIVE, BLK_MASPATH + PAIR_DRIVE); }

const char* prog_dir(int rec) { return prog_member(rec + PAIR_DIR, BLK_MASPATH + PAIR_DIR); }

void setnextcmd(const char* text) { store_cmd(AREA_NEXT_CMD, text); }

void setretcmd(const char* text) { store_cmd(AREA_RETURN_CMD, text); }

void getretcmd(char* out) {
    uint8_t* area = area_present();
    if (!area) return;
    // The buffer always ends in NULs, but the loader may have left anything:
    // never read past it.
    int n = 0;
    while (n < AREA_CMD_SIZE - 1 && area[AREA_RETURN_CMD + n]) {
        out[n] = (char)area[AREA_RETURN_CMD + n];
        n++;
    }
    out[n] = 0;
}

void setcode(uint8_t b) {
    uint8_t* area = area_present();
    if (area && area[AREA_MARKER] == AREA_MARKER_VALID) area[AREA_FAMILY] = b;
}

unsigned spawnlogon(const char* path, const char* tail, uint16_t segment, uint16_t offset) {
    return exec_spawn(path, tail, segment == 0xFFFF ? -1 : (int)offset);
}
