// Renumbering and alphabetizing a documents file: the documents emptied in
// the list go, the others keep their order or are sorted by their first
// string without regard to case.  The file is rewritten as a whole new copy
// that takes its place in one step (docs_file.h); a failure leaves it as it
// was and says so with its code:
//   2 not a documents file of this version, 3 its header cannot be read,
//   4 it cannot be opened, 5 the new file cannot be written.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "forment/docs.h"
#include "lib/keyboard.h"
#include "lib/screen.h"
#include "platform/dosfs.h"

namespace {

constexpr int WIN_TOP = 10, WIN_LEFT = 19, WIN_BOTTOM = 15, WIN_RIGHT = 60;
constexpr int MSG_ROW = 12, MSG_COL = 23;
constexpr int ERR_VERSION = 2, ERR_HEADER = 3, ERR_OPEN = 4, ERR_WRITE = 5;
// What the sorting compares of a first string: more than any field holds.
constexpr int SORT_KEY_MAX = WORK_BUF_SIZE;

// The progress window: its message ends in "(    )", the count goes inside.
struct Progress {
    int col = 0;
    int base = 0;   // counted already by earlier passes
    int scale = 1;  // a pass that counts every document once of `scale`
};
Progress progress;

void show_count(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%4d", n);
    putstr(MSG_ROW, progress.col, buf, 9);
}

void written(int done) { show_count(progress.base + done / progress.scale); }

const rect WINDOW = {WIN_TOP, WIN_LEFT, WIN_BOTTOM + 1, WIN_RIGHT + 1};

void open_window(const char* text) {
    savewin(WINDOW);
    drawwin(WIN_LEFT, WIN_TOP, WIN_RIGHT, WIN_BOTTOM, nullptr, 9);
    putstr(MSG_ROW, MSG_COL, text, 9);
    // The count stands inside the brackets at the message's end.
    progress = Progress{};
    progress.col = MSG_COL + (int)std::string(text).find('(') + 1;
    show_count(0);
}

void fail(const char* text, int code) {
    putstr(MSG_ROW, MSG_COL, text, 9);
    show_count(code);
    beep();
    getkey();
}

// The documents of a file: 0, or the error code.
int scan(const char* path, std::vector<DocEntry>* entries, int key_len) {
    int err;
    FILE* f = dos_device_name(path).empty() ? dos_fopen(path, "rb", &err) : nullptr;
    if (!f) return ERR_OPEN;
    int h = doc_scan(f, entries, key_len);
    std::fclose(f);
    return h == DOC_HEADER_BAD_VERSION ? ERR_VERSION : h == DOC_HEADER_SHORT ? ERR_HEADER : 0;
}

std::vector<const DocEntry*> kept(const std::vector<DocEntry>& entries) {
    std::vector<const DocEntry*> out;
    for (const DocEntry& e : entries)
        if (e.has_text) out.push_back(&e);
    return out;
}

}  // namespace

void renumber_docs(const char* path) {
    open_window("Renumbering, Please wait...(    )");
    std::vector<DocEntry> entries;
    int code = scan(path, &entries, 0);
    if (!code && doc_rewrite(path, kept(entries), written) != DOS_OK) code = ERR_WRITE;
    if (code)
        fail("Renumbering, Error.........(    )", code);
    else
        show_count((int)entries.size());
    restwin(WINDOW);
}

void alphabetize_docs(const char* path) {
    open_window("Alphabetizing, Please wait...(    )");
    std::vector<DocEntry> entries;
    int code = scan(path, &entries, SORT_KEY_MAX);
    if (!code) {
        // Three passes, each a third of the count: reading, sorting, writing.
        int n = (int)entries.size();
        show_count(n / 3);
        std::vector<const DocEntry*> order = kept(entries);
        std::vector<std::string> keys(entries.size());
        for (size_t i = 0; i < entries.size(); i++) keys[i] = upper_text(entries[i].key);
        auto key_of = [&](const DocEntry* e) -> const std::string& { return keys[size_t(e - entries.data())]; };
        std::stable_sort(order.begin(), order.end(),
                         [&](const DocEntry* a, const DocEntry* b) { return key_of(a) < key_of(b); });
        progress.base = 2 * n / 3;
        progress.scale = 3;
        show_count(progress.base);
        if (doc_rewrite(path, order, written) != DOS_OK) code = ERR_WRITE;
        if (!code) show_count(n);
    }
    if (code) fail("Alphabetizing, Error.........(    )", code);
    restwin(WINDOW);
}
