// The check of report names where they enter.  The 8.3 rule and the device
// names are the file layer's own (dos_is_83_name, dos_device_name), so a
// name that passes here is one the file layer finds and creates as written.
#include "lib/names.h"

#include <cstdio>
#include <cstring>

#include "platform/dosfs.h"

const char* check_report_name(const char* name, const char* ext, char* out, size_t size) {
    static char why[48];
    if (!name || !*name) return "no name given";
    if (std::strpbrk(name, ":\\/")) return "a drive or folder is not allowed";
    for (const char* p = name; *p; p++) {
        unsigned char c = (unsigned char)*p;
        char one[2] = {(char)c, 0};
        if (c == '.' || dos_is_83_name(one)) continue;
        if (c == ' ')
            return "a blank is not allowed";
        else if (c > ' ' && c < 127)
            std::snprintf(why, sizeof why, "the character %c is not allowed", c);
        else
            std::snprintf(why, sizeof why, "the byte 0x%02X is not allowed", c);
        return why;
    }
    if (!dos_is_83_name(name)) return "not a DOS name (up to 8, a dot, up to 3)";
    if (!dos_device_name(name).empty()) return "a device name is not a file";
    bool bare = !std::strchr(name, '.') && ext && *ext;
    int n = std::snprintf(out, size, bare ? "%s.%s" : "%s", name, ext);
    if (n < 0 || (size_t)n >= size) return "too long";
    return nullptr;
}
