// Reading a whole PAK into the block table, and the quick look at its head
// for the print menu (see pak_load.h).
#include "formprt/pak_load.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "formprt/messages.h"
#include "formprt/pak.h"
#include "formprt/print_state.h"
#include "formprt/printer_config.h"
#include "lib/logon.h"
#include "lib/paths.h"
#include "lib/strings.h"

PakTable pak_table;

namespace {

const char COMMAND_TYPES[] = ":ABCDEGIJKLOPSWXZ{";

// The next line with a type; the end of the file is error 1.
std::string required_line(PakFile* file, int* type, bool keep_type) {
    std::string value = read_pakline(file, type, keep_type);
    if (*type == PAK_EOF) errmsg(1, file->path);
    return value;
}

// The PAK's title line, which follows the version line.
std::string title_line(PakFile* file) {
    int type;
    std::string title = required_line(file, &type, false);
    if (type != 'T') errmsg(2, file->path);
    return title;
}

void read_block(PakFile* file, PakBlock* b) {
    int type;
    required_line(file, &type, false);
    if (type != 'N') errmsg(2, file->path);
    if (pak.num_count != 5) errmsg(17, file->path);
    b->order = pak.num[0];
    b->repeat = pak.num[1];
    b->page_type = pak.num[2];
    b->draft_paper = pak.num[3];
    b->final_paper = pak.num[4];
    if (b->repeat <= 0) errmsg(10, file->path);
    // Lines after the N line, the closing one included: the 36th is one
    // too many.
    for (int lines = 1;; lines++) {
        std::string cmd = required_line(file, &type, true);
        if (lines > PAK_COMMANDS + 1) errmsg(12, file->path);
        if (type == '*') return;
        if (!std::strchr(COMMAND_TYPES, type)) errmsg(2, file->path);
        if (type == 'A' && cmd.size() - 1 < (size_t)PAK_A_BYTES) errmsg(14, file->path);
        b->cmd[b->count] = cmd;
        b->mask1[b->count] = pak.mask1;
        b->mask2[b->count] = pak.mask2;
        b->count++;
    }
}

}  // namespace

std::string pak_file_path(const std::string& name) {
    return makepath(pair_drive(BLK_PAKPATH), pair_dir(BLK_PAKPATH), name.c_str());
}

namespace {

std::string label_key(const std::string& name) {
    std::string key = skipwhite(name.c_str());
    for (char& c : key) c = (char)upcase((unsigned char)c);
    return key;
}

// The labels of the table as it stands (after the page order).
void index_labels() {
    pak_table.labels.clear();
    for (int b = 0; b < pak_table.count; b++)
        for (int c = 0; c < pak_table.block[b].count; c++) {
            const std::string& cmd = pak_table.block[b].cmd[c];
            if (cmd[0] == ':') pak_table.labels.emplace(label_key(cmd.substr(1)), LabelPlace{b, c});
        }
}

}  // namespace

bool label_place(const std::string& name, LabelPlace* at) {
    auto it = pak_table.labels.find(label_key(name));
    if (it == pak_table.labels.end()) return false;
    *at = it->second;
    return true;
}

void clear_paktable() {
    for (PakBlock& b : pak_table.block) b = PakBlock();
    pak_table.labels.clear();
    pak_table.count = 0;
    pak_table.path.clear();
    pak_table.title.clear();
}

void loadpak(const std::string& path) {
    clear_paktable();
    PakFile file;
    if (!pak_open(&file, path)) {
        char text[160];
        std::snprintf(text, sizeof text, "loadpak() PAK file [%s] not found", path.c_str());
        fatal(text);
    }
    pak_table.path = path;
    check_version(&file);
    pak_table.title = title_line(&file);
    for (;;) {
        int type;
        std::string title = read_pakline(&file, &type, false);
        if (type == PAK_EOF) break;
        if (type != 'T' && type != 'H') errmsg(2, file.path);
        if (pak_table.count == PAK_BLOCKS) errmsg(11, file.path);
        // An empty title would end the table: every block after it lost.
        if (title.empty()) errmsg(6, file.path);
        PakBlock& b = pak_table.block[pak_table.count];
        b.title = title;
        b.hidden = type == 'H';
        read_block(&file, &b);
        pak_table.count++;
    }
    closefile(&file);
    set_pakorder();
}

void set_pakorder() {
    PakBlock* b = pak_table.block;
    switch (setting_letter(st.order_f)) {
        case 'N':
            break;
        case 'I': {
            int last = pak_table.count - 1;
            while (last >= 0 && b[last].repeat == 0) last--;
            for (int i = 0; i < last - i; i++) std::swap(b[i], b[last - i]);
            break;
        }
        case 'A': {
            // The blocks with an order key, in the order of their keys (a
            // block left out is left out alone).
            std::stable_partition(b, b + pak_table.count, [](const PakBlock& k) { return k.order != 0; });
            int kept = 0;
            while (kept < pak_table.count && b[kept].order != 0) kept++;
            std::stable_sort(b, b + kept,
                             [](const PakBlock& x, const PakBlock& y) { return x.order < y.order; });
            for (int i = kept; i < pak_table.count; i++) b[i] = PakBlock();
            pak_table.count = kept;
            break;
        }
        default:
            fatal("set_pakorder()");
    }
    index_labels();
}

bool probe_pak(const std::string& path, int* printer, std::string* title) {
    PakFile file;
    if (!pak_open(&file, path)) return false;
    check_version(&file);
    *title = title_line(&file);
    int t = next_linetype(&file);
    if (t == 0) errmsg(1, file.path);
    if (t != 'T' && t != 'H') errmsg(2, file.path);
    int type;
    required_line(&file, &type, false);
    if (type != 'N') errmsg(2, file.path);
    *printer = NO_MATCH;
    int paper = pak.num_count >= 5 ? pak.num[4] : -1;
    for (int i = 1; i <= pcd.count && *printer == NO_MATCH; i++)
        if (pcd.prn[i].paper == paper) *printer = i;
    closefile(&file);
    return true;
}
