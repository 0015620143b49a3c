// libFuzzer target for variable substitution: any text as a command of a
// print script substitutes within the result's 125 characters, or ends in
// one of the two warnings with an empty result; never a crash or a write
// past the result.  The first byte picks the report (DEFAULTS or another),
// the rest is the text.  The seed corpus (corpus/replace) holds texts with
// the variables of the installation's print scripts.

#include <cstring>
#include <string>

#include "formprt/channel.h"
#include "formprt/formprt.h"
#include "formprt/print_state.h"
#include "formprt/replace.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzDrive drive;
    if (size == 0) return 0;
    fp.rpt_name = data[0] & 1 ? "DEFAULTS.704" : "SMITH.704";
    fp.rpt_base = fp.rpt_name.substr(0, fp.rpt_name.find('.'));
    out.redirect = data[0] & 2 ? "C:\\PRINTOUT\\OUT.PRN" : "";
    std::string source((const char*)data + 1, size - 1);
    source = source.substr(0, source.find('\0'));
    char result[REPLACE_SIZE + 16];
    std::memset(result, 'x', sizeof result);
    kbd_clear();
    kbd_feed(0x1C0D);  // the Enter that dismisses a warning
    err_msgx[0] = 0;
    int how;
    try {
        how = replace(source.c_str(), result, REPLACE_SIZE);
    } catch (const FuzzExit&) {
        std::abort();  // a substitution never ends the program
    }
    for (size_t i = REPLACE_SIZE; i < sizeof result; i++)
        if (result[i] != 'x') std::abort();
    size_t len = strnlen(result, REPLACE_SIZE);
    if (len > (size_t)REPLACE_SIZE - 2) std::abort();
    const char* m = err_msgx;
    switch (how) {
        case REPLACE_FAILED:
            if (len != 0) std::abort();
            if (std::strncmp(m, "WARNING: replace() block ", 25) != 0 &&
                std::strncmp(m, "WARNING: hard_replace() block ", 30) != 0)
                std::abort();
            break;
        case UNCHANGED:
            if (len != 0 || *m || source.find('&') != std::string::npos) std::abort();
            break;
        case REPLACED:
            if (*m) std::abort();
            break;
        default:
            std::abort();
    }
    return 0;
}
