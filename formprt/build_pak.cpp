// Building a custom print script (see build_pak.h).
//
//   V 071387
//
//     THIS CUSTOM PAK MADE BY BUILD-PAK FROM PRINT.
//
//   T [CUSTOM 3-15-91] ABC
//
//   T Form page 2                  a block kept (H for a hidden one)
//   N 2 1 2 1 0
//   C3,1 27 "&l1H"                 its commands, modifiers included
//   P 2
//   *
//
// Lines end with CR LF, as the DOS-era files of an installation do; the
// reader takes either line end.
#include "formprt/build_pak.h"

#include <cstdio>
#include <vector>

#include "formprt/formprt.h"
#include "formprt/items.h"
#include "formprt/menu_fields.h"
#include "formprt/messages.h"
#include "formprt/pak.h"
#include "formprt/pak_load.h"
#include "formprt/print_state.h"
#include "formprt/prompts.h"
#include "formprt/single_page.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/screen.h"
#include "lib/strings.h"
#include "platform/dosfs.h"

namespace {

constexpr const char LINE_END[] = "\r\n";
// The characters of a line before its line end, which the reader counts
// as one more.
constexpr size_t LINE_LIMIT = PAK_LINE_MAX - 1;
constexpr int DEFAULT_TARGET = 3;  // item C
constexpr int TITLE_MAX = 40;
constexpr int TITLE_COL = 20;

std::string target_path(int item) {
    char name[16];
    std::snprintf(name, sizeof name, "%s-%c.PAK", FORM_BASE, item_letter(item - 1));
    return pak_file_path(name);
}

// The modifier digits that follow a command's type character.
std::string modifiers(uint8_t mask1, uint8_t mask2) {
    std::string s;
    for (int d = 0; d < 8; d++)
        if (mask1 >> d & 1) s += (char)('0' + d);
    if (mask2) {
        s += ',';
        for (int d = 0; d < 8; d++)
            if (mask2 >> d & 1) s += (char)('0' + d);
    }
    return s;
}

bool printable(unsigned char c) { return c >= 32 && c <= 126; }

// The lines of a byte string's command.  `texts` writes runs of printable
// bytes in quotes (C and X); `first_255_as_0` writes an X line's leading
// 255 as the 0 that stands for it; `split` lets a long string go on in
// another command of the same head.  False when a line cannot hold it.
struct ByteWriter {
    std::string head;
    bool texts = false, first_255_as_0 = false, split = false;
    std::vector<std::string> lines;
    std::string cur;

    bool room_for(size_t n) const { return cur.size() + n <= LINE_LIMIT; }
    bool next_line() {
        if (!split || cur == head) return false;
        lines.push_back(cur);
        cur = head;
        return true;
    }
    bool token(const std::string& t) {
        if (!room_for(t.size() + 1) && !next_line()) return false;
        cur += " " + t;
        return true;
    }
    // A run of printable bytes in quotes, a doubled quote for a quote.
    bool quoted(const std::string& run) {
        size_t i = 0;
        while (i < run.size()) {
            std::string chunk;
            size_t used = cur.size() + 3;  // the blank and the two quotes
            while (i < run.size()) {
                size_t cost = run[i] == '"' ? 2 : 1;
                if (used + cost > LINE_LIMIT) break;
                chunk += run[i] == '"' ? "\"\"" : std::string(1, run[i]);
                used += cost;
                i++;
            }
            if (chunk.empty()) {
                if (!next_line()) return false;
                continue;
            }
            cur += " \"" + chunk + "\"";
        }
        return true;
    }
    bool write(const std::string& bytes) {
        cur = head;
        for (size_t i = 0; i < bytes.size();) {
            unsigned char b = (unsigned char)bytes[i];
            if (texts && printable(b)) {
                size_t j = i;
                while (j < bytes.size() && printable((unsigned char)bytes[j])) j++;
                std::string run = bytes.substr(i, j - i);
                bool ok = run.size() > 1   ? quoted(run)
                          : run[0] == '"' ? token("34")
                                          : token(std::string("'") + run + "'");
                if (!ok) return false;
                i = j;
                continue;
            }
            std::string t = b == 0                                 ? "NUL"
                            : i == 0 && b == 255 && first_255_as_0 ? "0"
                                                                   : std::to_string(b);
            if (!token(t)) return false;
            i++;
        }
        lines.push_back(cur);
        return true;
    }
};

std::string quoted_strings(const std::string& value) {
    std::string s;
    size_t start = 0;
    for (;;) {
        size_t end = value.find(PAK_JOIN, start);
        std::string part = value.substr(start, end == std::string::npos ? end : end - start);
        if (!s.empty()) s += ' ';
        s += '"';
        for (char c : part) s += c == '"' ? "\"\"" : std::string(1, c);
        s += '"';
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return s;
}

// The lines of one command; false when they cannot be written.
bool command_lines(const std::string& cmd, uint8_t mask1, uint8_t mask2,
                   std::vector<std::string>* out) {
    char type = cmd[0];
    std::string value = cmd.substr(1);
    std::string head = std::string(1, type) + modifiers(mask1, mask2);
    switch (type) {
        case 'A':
        case 'C':
        case 'P':
        case 'X': {
            ByteWriter w;
            w.head = head;
            w.texts = type == 'C' || type == 'X';
            w.first_255_as_0 = type == 'X';
            w.split = type == 'C';
            if (!w.write(value)) return false;
            out->insert(out->end(), w.lines.begin(), w.lines.end());
            return true;
        }
        case 'I':
        case 'J':
            value = quoted_strings(value);
            break;
        default:
            break;
    }
    std::string line = value.empty() ? head : head + " " + value;
    if (line.size() > LINE_LIMIT) return false;
    out->push_back(line);
    return true;
}

// A block's lines, its closing line included; false with *why set when it
// does not fit the reader's limits.
bool block_lines(const PakBlock& b, std::vector<std::string>* out, std::string* why) {
    auto fail = [&](const char* what) {
        char text[160];
        std::snprintf(text, sizeof text, "%s in block [%.80s]", what, b.title.c_str());
        *why = text;
        return false;
    };
    std::string title = (b.hidden ? "H " : "T ") + b.title;
    if (title.size() > LINE_LIMIT) return fail("Title too long");
    out->push_back(title);
    // The numbers as the reader's 16 bits hold them: it has no minus sign.
    char n[64];
    std::snprintf(n, sizeof n, "N %u %u %u %u %u", (unsigned)(uint16_t)b.order,
                  (unsigned)(uint16_t)b.repeat, (unsigned)(uint16_t)b.page_type,
                  (unsigned)(uint16_t)b.draft_paper, (unsigned)(uint16_t)b.final_paper);
    out->push_back(n);
    std::vector<std::string> cmds;
    for (int c = 0; c < b.count; c++)
        if (!command_lines(b.cmd[c], b.mask1[c], b.mask2[c], &cmds))
            return fail("Command too long for a PAK line");
    if ((int)cmds.size() > PAK_COMMANDS) return fail("Too many commands");
    out->insert(out->end(), cmds.begin(), cmds.end());
    out->push_back("*");
    return true;
}

void clear_band() {
    clear_row(SP_MSG_ROW);
    clear_row(SP_PROMPT_ROW);
}

// Y, N or Esc (0 for N and Esc); `others` may take further keys (a key it
// takes ends the wait with that key).
int yes_no(bool (*others)(int key)) {
    for (;;) {
        int k = getkey();
        int c = k < 0x100 ? upcase(k) : k;
        if (c == 'Y') return 'Y';
        if (c == 'N' || k == KEY_ESC) return 0;
        if (others && others(k)) return k;
        beep();
    }
}

bool target_key(int key) { return key >= 1 && key <= 9; }

// The item's new PAK in the item table.
void update_items(int target, int set, const std::string& title, const std::string& path) {
    PrintItem& item = items[target - 1];
    item.exists = true;
    item.title = title;
    item.path = path;
    item.printer = items[set == 0 ? 0 : 2].printer;
    if (target == 1 && !items[1].exists) make_single_page(1, 'A');
    if (target == 3 && !items[3].exists) make_single_page(3, 'C');
}

// Whether the file at `path` holds exactly `text`.
bool holds(const std::string& path, const std::string& text) {
    int err = 0;
    FILE* f = dos_fopen(path.c_str(), "rb", &err);
    if (!f) return false;
    std::string got(text.size() + 1, '\0');
    size_t n = std::fread(got.data(), 1, got.size(), f);
    std::fclose(f);
    return n == text.size() && got.compare(0, n, text) == 0;
}

}  // namespace

std::string custom_title(const DosDate& date, const std::string& title) {
    char text[96];
    std::snprintf(text, sizeof text, "[CUSTOM %d-%d-%d] %.*s", date.month, date.day,
                  date.year - 1900, TITLE_MAX, title.c_str());
    std::string s = text;
    // As the reader gives the line back: without trailing blanks.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string custom_pak_text(const SinglePage& sp, const std::string& title_text, bool inverted,
                            std::string* why) {
    std::vector<std::string> lines = {"V 071387", "", "  THIS CUSTOM PAK MADE BY BUILD-PAK FROM PRINT.",
                                      "", "T " + title_text, ""};
    int n = pak_table.count;
    for (int i = 0; i < n; i++) {
        int b = inverted ? n - 1 - i : i;
        const PakBlock& k = pak_table.block[b];
        if (!k.hidden && !(b < PAK_BLOCKS && sp.selected[b] && sp.letter[b])) continue;
        if (!block_lines(k, &lines, why)) return "";
        lines.push_back("");
    }
    std::string text;
    for (const std::string& l : lines) text += l + LINE_END;
    return text;
}

int save_custom_pak(const std::string& path, const std::string& text) {
    DosSave s;
    int err = dos_save_begin(path.c_str(), nullptr, &s);
    if (err) return err;
    if (std::fwrite(text.data(), 1, text.size(), s.f) != text.size()) {
        dos_save_abort(&s);
        return DOSERR_WRITE_FAULT;
    }
    err = dos_save_commit(&s);
    // Only the folder's commit failed: the new file is in its place.
    if (err && holds(path, text)) return 0;
    return err;
}

void build_a_pak(int set) {
    int target = DEFAULT_TARGET;
    std::string path;
    for (;;) {
        path = target_path(target);
        clear_band();
        putstr(SP_MSG_ROW, 3, "BUILD CUSTOM PAK: ", 2);
        putstr(SP_MSG_ROW, 21, path.c_str(), 8);
        putstr(SP_PROMPT_ROW, 3, "  (Y/N) Build custom PAK from selected pages?", 6);
        int k = yes_no(target_key);
        if (k == 0) return;
        if (k == 'Y') break;
        target = k;
    }
    clear_row(SP_PROMPT_ROW);
    putstr(SP_PROMPT_ROW, 3, "Enter PAK title: ", 6);
    putstr(SP_PROMPT_ROW, TITLE_COL, std::string(TITLE_MAX, '_').c_str(), 7);
    gotorc(SP_PROMPT_ROW, TITLE_COL);
    char title[TITLE_MAX + 1];
    getline(title, TITLE_MAX, 0, GL_PRINTABLE, 1, nullptr);
    if (title[0] == 27) return;
    if (dos_exists(path.c_str()) == 1) {
        clear_row(SP_PROMPT_ROW);
        putstr(SP_PROMPT_ROW, 3, "  (Y/N) Overwrite existing PAK file?", 6);
        beep();
        if (yes_no(nullptr) == 0) return;
    }
    DosDate today;
    clock_date(&today);
    std::string title_text = custom_title(today, title);
    std::string why;
    std::string text = custom_pak_text(spage[set], title_text, setting_letter(st.order_f) == 'I', &why);
    if (text.empty()) {
        warning("build_a_pak() %s: no PAK file written", why.c_str());
        return;
    }
    if (save_custom_pak(path, text) != 0) {
        warning("build_a_pak() file write error [%s]: the file there is as it was", path.c_str());
        return;
    }
    update_items(target, set, title_text, path);
    if (target == 1) clear_spage(0);
    if (target == 3) clear_spage(1);
    // The pages shown came from the script just replaced: the menu is
    // opened again on the new one (Esc leaves it, Enter opens it).
    if ((target == 1 && set == 0) || (target == 3 && set == 1)) {
        pushkey(KEY_ENTER);
        pushkey(KEY_ESC);
    }
}
