// The DOS file name check.  Names are compared with the devices as DOS
// does: the part before the dot decides, so "LPT1.704" is the printer.
#include "lib/dosname.h"

#include <cstring>

#include "platform/dosfs.h"

namespace {

constexpr int BASE_MAX = 8, EXT_MAX = 3;

// Characters DOS accepts in a name besides letters and digits.
bool name_char(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return c != 0 && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

}  // namespace

bool valid_dos_name(const char* name) {
    if (!name) return false;
    const char* dot = std::strchr(name, '.');
    size_t base = dot ? size_t(dot - name) : std::strlen(name);
    size_t ext = dot ? std::strlen(dot + 1) : 0;
    if (base == 0 || base > BASE_MAX || ext > EXT_MAX || (dot && ext == 0)) return false;
    for (size_t i = 0; i < base; i++)
        if (!name_char((unsigned char)name[i])) return false;
    for (size_t i = 0; i < ext; i++)
        if (!name_char((unsigned char)dot[1 + i])) return false;
    return dos_device_name(name).empty();
}
