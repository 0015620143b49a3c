// areatool: a stand-in sibling program for the scenario tests.  Started by
// kwell like any program of the family, it leaves command lines in the
// logon area, notes that it ran, and ends with a chosen exit code, so that
// tests can drive the loader's run loop without the form programs.
//
//   areatool [--next TEXT] [--next-from FILE] [--ret TEXT] [--back] [--chain TEXT]
//            [--cd DIR] [--log FILE] [--show] [--show-ret] [--sleep S] [--exit N]
//
// --next, --ret  write next_cmd / return_cmd (text, NUL, NUL; 124 at most)
// --next-from FILE  write next_cmd from the first line of the host file FILE
//                (for lines too long to pass on kwell's own command line)
// --back         go back as a sibling program does: next_cmd := return_cmd
// --chain TEXT   ask the loader to carry a chain, TEXT the caller's return
//                command line it is to put back
// --show-ret     print "ret=" and the return command line it was started with
// --cd DIR       make the DOS directory DIR current (the next program starts there)
// --log FILE     append one line to the host file FILE: the arguments of this run
// --show         print what the area and the environment say: "marker=AA family=171
//                ext=704 cwd=C:\FORMS video=mono config=/abs/kwell.ini"
// --sleep S      wait S seconds before ending
// --exit N       end with exit code N (default 0)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/block.h"
#include "platform/area.h"
#include "platform/dosfs.h"

namespace {

uint8_t* area_or_die() {
    const AreaLink& link = area_attach();
    if (link.segment == 0 || !link.base) {
        std::fprintf(stderr, "areatool: no logon area\n");
        std::exit(1);
    }
    return link.base;
}

void put_cmd(int offset, const char* text) {
    uint8_t* area = area_or_die();
    size_t n = std::strlen(text);
    if (n > AREA_CMD_SIZE - 2) n = AREA_CMD_SIZE - 2;
    std::memcpy(area + offset, text, n);
    area[offset + n] = 0;
    area[offset + n + 1] = 0;
}

}  // namespace

int main(int argc, char** argv) {
    int code = 0;
    std::string line;
    for (int i = 1; i < argc; i++) line += (i > 1 ? " " : "") + std::string(argv[i]);
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--show") {
            uint8_t* area = area_or_die();
            const char* cwd = std::getenv("KWELL_CWD");
            const char* video = std::getenv("KWELL_VIDEO");
            const char* config = std::getenv("KWELL_CONFIG");
            std::printf("marker=%02X family=%d ext=%.3s cwd=%s video=%s config=%s\n",
                        area[AREA_MARKER], area[AREA_FAMILY],
                        (const char*)area + AREA_BLOCK + BLK_RPT_EXT, cwd ? cwd : "",
                        video ? video : "", config ? config : "");
            continue;
        }
        if (a == "--show-ret") {
            uint8_t* area = area_or_die();
            const char* ret = (const char*)area + AREA_RETURN_CMD;
            std::printf("ret=%.*s\n", (int)strnlen(ret, AREA_CMD_SIZE - 2), ret);
            continue;
        }
        if (a == "--back") {
            uint8_t* area = area_or_die();
            std::string ret((const char*)area + AREA_RETURN_CMD,
                            strnlen((const char*)area + AREA_RETURN_CMD, AREA_CMD_SIZE - 2));
            put_cmd(AREA_NEXT_CMD, ret.c_str());
            continue;
        }
        if (!value) {
            std::fprintf(stderr, "areatool: %s needs a value\n", a.c_str());
            return 2;
        }
        i++;
        if (a == "--next") {
            put_cmd(AREA_NEXT_CMD, value);
        } else if (a == "--ret") {
            put_cmd(AREA_RETURN_CMD, value);
        } else if (a == "--next-from") {
            char text[AREA_CMD_SIZE] = "";
            FILE* f = std::fopen(value, "r");
            if (!f || !std::fgets(text, sizeof text, f)) return 2;
            std::fclose(f);
            text[std::strcspn(text, "\n")] = 0;
            put_cmd(AREA_NEXT_CMD, text);
        } else if (a == "--chain") {
            area_or_die();
            if (!area_mark_chain(value)) return 2;
        } else if (a == "--log") {
            FILE* f = std::fopen(value, "a");
            if (!f) return 2;
            std::fprintf(f, "%s\n", line.c_str());
            std::fclose(f);
        } else if (a == "--cd") {
            if (dos_init_from_env() != 0 || dos_enter_directory(value) != DOS_OK) return 2;
        } else if (a == "--sleep") {
            sleep((unsigned)std::atoi(value));
        } else if (a == "--exit") {
            code = std::atoi(value);
        } else {
            std::fprintf(stderr, "areatool: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    return code;
}
