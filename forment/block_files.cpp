// The block file picker, and the block commands' file operations around
// it.  The picker keeps the typed text within what DOS can take as a name
// (eight characters, a dot and three, per component) and treats a typed
// directory, drive or wildcard as a new folder to list.
#include "forment/block_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "forment/docs.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/logon.h"
#include "lib/paths.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "lib/strings.h"
#include "platform/dosfs.h"

namespace {

constexpr int WIN_LEFT = 26, WIN_TOP = 8, WIN_RIGHT = 51, WIN_BOTTOM = 23;
constexpr int PROMPT_ROW = 10, INPUT_ROW = 11, INPUT_COL = 29;
constexpr int LIST_ROW = 13, LIST_COL = 33, EXT_COL = 42;
constexpr int NAME_PART_MAX = 8, EXT_PART_MAX = 3;
constexpr const char NAME_CHARS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
constexpr const char PATH_CHARS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890*\\.:-";

bool same_text(const char* a, const char* b) {
    for (; *a && *b; a++, b++)
        if (upcase((unsigned char)*a) != upcase((unsigned char)*b)) return false;
    return *a == *b;
}

// The last component of a path: after its last backslash or colon.
const char* last_component(const char* path) {
    const char* p = path;
    for (const char* q = path; *q; q++)
        if (*q == '\\' || *q == ':') p = q + 1;
    return p;
}

// A file's base name (without directory and extension) is "SCRAP".
bool is_scraps_file(const char* path) {
    std::string base = last_component(path);
    base = base.substr(0, base.find('.'));
    return same_text(base.c_str(), "SCRAP");
}

struct Picker {
    bool name_only;
    char pattern[RPT_PATH_SIZE];
    char text[PICK_TEXT_MAX + 1];
    int len;
    // What may be typed next: the current name part, its extension, the dots
    // of the component, whether the extension has begun.
    int name_len, ext_len, dots;
    bool in_ext;
    std::vector<std::string> names;
    int first;  // the first name shown
};

void recount(Picker& p) {
    p.name_len = p.ext_len = p.dots = 0;
    p.in_ext = false;
    for (int i = 0; i < p.len; i++) {
        char c = p.text[i];
        if (c == '\\' || c == ':') {
            p.name_len = p.ext_len = p.dots = 0;
            p.in_ext = false;
        } else if (c == '.') {
            p.dots++;
            p.in_ext = true;
            p.ext_len = 0;
        } else if (p.in_ext) {
            p.ext_len++;
        } else {
            p.name_len++;
        }
    }
}

bool may_type(const Picker& p, char c) {
    if (!std::strchr(p.name_only ? NAME_CHARS : PATH_CHARS, c) || c == 0) return false;
    switch (c) {
        case '.':
            return p.len < PICK_TEXT_MAX && p.dots <= 1;
        case ':':
            return p.len == 1;
        case '\\':
            return p.len < PICK_TEXT_MAX && p.text[p.len - 1 < 0 ? 0 : p.len - 1] != '\\';
        default:
            return p.len < PICK_TEXT_MAX && p.dots <= 1 &&
                   (p.in_ext ? p.ext_len < EXT_PART_MAX : p.name_len < NAME_PART_MAX);
    }
}

// The extension of a pattern's last name, "??D" when it has none.
std::string pattern_ext(const char* pattern) {
    const char* name = last_component(pattern);
    const char* dot = std::strrchr(name, '.');
    return dot && dot[1] ? dot + 1 : "??D";
}

void list_names(Picker& p) {
    p.names.clear();
    p.first = 0;
    DosFind f;
    int err = dos_findfirst(p.pattern, 0x27, &f);
    while (err == DOS_OK && (int)p.names.size() < PICK_NAMES_MAX) {
        std::string name = f.name;
        std::string base = name.substr(0, name.find('.'));
        // Block files only: names of letters and digits, never the scraps file.
        bool plain = !base.empty() && base.find_first_not_of(NAME_CHARS) == std::string::npos;
        if (plain && !same_text(base.c_str(), "SCRAP")) p.names.push_back(name);
        err = dos_findnext(&f);
    }
    std::sort(p.names.begin(), p.names.end(), [](const std::string& a, const std::string& b) {
        return upper_text(a) < upper_text(b);
    });
}

void draw_names(const Picker& p) {
    char ext[4];
    bool own_ext = same_text(pattern_ext(p.pattern).c_str(), doc_ext(ext));
    for (int i = 0; i < PICK_PAGE; i++) {
        int row = LIST_ROW + i;
        setrc(row, LIST_COL);
        repchr(WIN_RIGHT - LIST_COL, ' ', 11);
        int k = p.first + i;
        if (k >= (int)p.names.size()) continue;
        const std::string& name = p.names[k];
        size_t dot = name.find('.');
        putstr(row, LIST_COL, name.substr(0, dot).c_str(), 7);
        if (!own_ext && dot != std::string::npos) putstr(row, EXT_COL, name.substr(dot + 1).c_str(), 7);
    }
}

void draw_dialog(const Picker& p, const char* prompt) {
    // The title is the pattern, its end when it is wider than the window.
    const int room = WIN_RIGHT - WIN_LEFT - 1;
    const char* title = p.pattern;
    if ((int)std::strlen(title) > room) title += std::strlen(title) - room;
    drawwin(WIN_LEFT, WIN_TOP, WIN_RIGHT, WIN_BOTTOM, title, 11);
    int plen = (int)std::strlen(prompt);
    putstr(PROMPT_ROW, WIN_LEFT + (WIN_RIGHT - WIN_LEFT + 1 - plen) / 2, prompt, 3);
    putstr(WIN_BOTTOM, 34, "PGUP/PGDN", 3);
    setrc(INPUT_ROW, INPUT_COL);
    underline(PICK_TEXT_MAX);
    putstr(INPUT_ROW, INPUT_COL, p.text, 7);
    draw_names(p);
}

// The typed text joined to the pattern's directory, unless it names its
// own drive or directory.
std::string typed_path(const Picker& p) {
    if (std::strchr(p.text, '\\') || std::strchr(p.text, ':')) return p.text;
    std::string pat = p.pattern;
    return pat.substr(0, pat.rfind('\\') + 1) + p.text;
}

// A typed text that names a folder to list: a wildcard, a trailing
// backslash, or an existing directory (which gets its backslash).  The new
// pattern goes to `pattern`.
bool names_folder(const Picker& p, char* pattern) {
    std::string path = typed_path(p);
    if (!std::strchr(p.text, '*') && p.text[p.len - 1] != '\\') {
        uint8_t attr;
        if (dos_getattr(path.c_str(), &attr) != DOS_OK || !(attr & DOSATTR_DIRECTORY)) return false;
        path += '\\';
    }
    full_name(pattern, "", path.c_str());
    return true;
}

void clear_input(Picker& p) {
    p.text[0] = 0;
    p.len = 0;
    recount(p);
}

}  // namespace

char* full_name(char* out, const char* pattern, const char* typed) {
    out[0] = 0;
    if (!typed || !typed[0]) return out;
    std::string path;
    if (std::strchr(typed, '\\') || std::strchr(typed, ':')) {
        path = typed;
    } else if (pattern && pattern[0]) {
        std::string pat = pattern;
        size_t cut = pat.rfind('\\');
        path = (cut == std::string::npos ? std::string() : pat.substr(0, cut + 1)) + typed;
    } else {
        char* dir = makepath(pair_drive(BLK_DOCPATH), pair_dir(BLK_DOCPATH), "");
        if (!dir) return out;
        path = std::string(dir) + typed;
    }
    if (path.back() == '\\') path += '*';
    std::string ext = pattern_ext(pattern ? pattern : "");
    size_t name_at = path.size() - std::strlen(last_component(path.c_str()));
    size_t dot = path.find('.', name_at);
    if (dot == std::string::npos)
        path += "." + ext;
    else if (path.size() == dot + 1 || upcase((unsigned char)path.back()) != 'D')
        path = path.substr(0, dot + 1) + ext;
    if (path.size() >= (size_t)RPT_PATH_SIZE) return out;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return out;
}

int pick_file(char* out, const char* prompt, bool name_only) {
    out[0] = 0;
    static Picker p;
    p = Picker{};
    p.name_only = name_only;
    char ext[4];
    char* dir = makepath(pair_drive(BLK_DOCPATH), pair_dir(BLK_DOCPATH), "");
    std::snprintf(p.pattern, sizeof p.pattern, "%s*.%s", dir ? dir : "", doc_ext(ext));
    list_names(p);

    rect all = {0, 0, 24, 79};
    savewin(all);
    draw_dialog(p, prompt);
    for (;;) {
        gotorc(INPUT_ROW, INPUT_COL + p.len);
        uint16_t k = getkey();
        char c = k < 128 ? (char)upcase(k) : 0;
        if (k == KEY_ESC) {
            out[0] = 0;
            break;
        }
        if (k == KEY_BACKSPACE) {
            if (p.len > 0) {
                p.text[--p.len] = 0;
                putchr(INPUT_ROW, INPUT_COL + p.len, '_', 6);
                recount(p);
            }
            continue;
        }
        if (k == KEY_PGUP || k == KEY_PGDN) {
            int last = std::max(0, (int)p.names.size() - PICK_PAGE);
            p.first = k == KEY_PGUP ? std::max(0, p.first - PICK_PAGE) : std::min(last, p.first + PICK_PAGE);
            draw_names(p);
            continue;
        }
        if (k == KEY_ENTER) {
            if (p.len && p.text[p.len - 1] == ':' && p.len < PICK_TEXT_MAX) {
                p.text[p.len++] = '.';
                p.text[p.len] = 0;
            }
            if (!p.len) {
                beep();
                continue;
            }
            char pattern[RPT_PATH_SIZE];
            if (names_folder(p, pattern)) {
                if (pattern[0]) std::memcpy(p.pattern, pattern, sizeof pattern);
                clear_input(p);
                list_names(p);
                draw_dialog(p, prompt);
                continue;
            }
            full_name(out, p.pattern, p.text);
            // A folder listed with a wildcard extension gives no extension
            // to a plain name: it gets the documents extension.
            char* dot = std::strrchr(out + (last_component(out) - out), '.');
            if (dot && std::strchr(dot, '?')) std::snprintf(dot + 1, 4, "%s", doc_ext(ext));
            if (out[0] && !is_scraps_file(out)) break;
            out[0] = 0;
            beep();
            clear_input(p);
            draw_dialog(p, prompt);
            continue;
        }
        if (c && k == (uint8_t)k && may_type(p, c)) {
            p.text[p.len++] = c;
            p.text[p.len] = 0;
            putchr(INPUT_ROW, INPUT_COL + p.len - 1, c, 7);
            recount(p);
            continue;
        }
        beep();
    }
    restwin(all);
    return (int)std::strlen(out);
}

namespace {

void file_message(const char* what, const char* path) {
    char msg[RPT_PATH_SIZE + 24];
    std::snprintf(msg, sizeof msg, "%s %s", what, path);
    showmsg(msg);
}

}  // namespace

bool write_block_file(const std::string& text) {
    char path[RPT_PATH_SIZE];
    if (!pick_file(path, "Write Block Name:", true)) return false;
    if (block_write(path, text) != DOS_OK) {
        file_message("Error writing", path);
        return false;
    }
    return true;
}

bool read_block_file(std::string* text) {
    text->clear();
    char path[RPT_PATH_SIZE];
    if (!pick_file(path, "Read Block Name:", false)) return false;
    int r = block_read(path, text);
    if (r == 1) file_message("Error reading", path);
    if (r == 2) showmsg("Error...Bad Document Version Number.");
    return r == 0;
}

void print_block_file() {
    char path[RPT_PATH_SIZE];
    if (pick_file(path, "Print Block Name:", false)) print_docs_file(path);
}

void delete_block_file() {
    char path[RPT_PATH_SIZE];
    if (pick_file(path, "Delete Block Name:", true) && dos_delete(path) != DOS_OK)
        file_message("Error deleting", path);
}
