// The library's names and claims: which documents file belongs to the field
// being edited, which is the scraps file, and this station's claim on them
// with the status text that tells the appraiser whether they may be changed.
#include "forment/docs.h"

#include <cstdio>
#include <cstring>

#include "forment/field_editor.h"
#include "lib/logon.h"
#include "lib/paths.h"
#include "lib/screen.h"
#include "lib/strings.h"
#include "platform/dosfs.h"

DocsState docs = [] {
    DocsState s{};
    s.marks[0].index = s.marks[1].index = -1;
    return s;
}();

namespace {

constexpr int STATUS_COLOUR = 6;
constexpr int NAME_SIZE = 13;

// The status texts of a claim: available, no file, in use.
struct ClaimTexts {
    const char* available;
    const char* none;
    const char* in_use;
};
constexpr ClaimTexts DOCS_TEXTS = {"Documents available   ", "No documents available",
                                   "Documents in use      "};
constexpr ClaimTexts SCRAPS_TEXTS = {"Scraps available      ", "No scraps available   ",
                                     "Scraps in use         "};

char* in_docpath(char* out, const char* name) {
    if (!name[0]) return nullptr;
    char* p = makepath(pair_drive(BLK_DOCPATH), pair_dir(BLK_DOCPATH), name);
    if (!p) return nullptr;
    std::snprintf(out, RPT_PATH_SIZE, "%s", p);
    return out;
}

void status(const char* text) {
    putstr(DOC_STATUS_ROW, DOC_STATUS_COL, text, STATUS_COLOUR);
}

// One claim: the flag, the file it is about and whether the claim is held.
struct Claim {
    bool* ok;
    char* file;
    bool* held;
};
Claim doc_claim() { return {&docs.docs_ok, docs.docs_file, &docs.docs_held}; }
Claim scrap_claim() { return {&docs.scraps_ok, docs.scraps_file, &docs.scraps_held}; }

void release(const Claim& c) {
    if (*c.held) markfree(c.file);
    *c.held = false;
    *c.ok = false;
    c.file[0] = 0;
}

// Claim a file: claimed now, or already allowed and still there, it may be
// written; a missing file may be created; otherwise another station has it.
bool claim(const char* path, const Claim& c, const ClaimTexts& texts) {
    if (!path) {
        // No file belongs here (no field code): nothing to read or write.
        release(c);
        status(texts.none);
        return false;
    }
    if (std::strcmp(c.file, path) != 0) release(c);
    std::snprintf(c.file, RPT_PATH_SIZE, "%s", path);
    bool now = markbusy(path) != 0;
    bool exists = dos_exists(path) != 0;
    if (now) {
        *c.held = true;
        // Holding the claim, no other station can be saving this file: what
        // a save cut short by a crash left beside it can go.
        dos_save_leftovers(path);
    }
    if (now || (*c.ok && exists)) {
        status(texts.available);
        *c.ok = true;
    } else if (!exists) {
        status(texts.none);
        *c.ok = true;
    } else {
        status(texts.in_use);
        *c.ok = false;
    }
    return *c.ok;
}

}  // namespace

char* doc_name(char* out) {
    out[0] = 0;
    if (!ed.cur_field_code[0]) return out;
    char ext[4];
    std::snprintf(out, NAME_SIZE, "%.8s.%s", ed.cur_field_code, doc_ext(ext));
    return out;
}

char* scrap_name(char* out) {
    char ext[4];
    std::snprintf(out, NAME_SIZE, "SCRAP.%s", doc_ext(ext));
    return out;
}

char* doc_path(char* out) {
    char name[NAME_SIZE];
    return in_docpath(out, doc_name(name));
}

char* scrap_path(char* out) {
    char name[NAME_SIZE];
    return in_docpath(out, scrap_name(name));
}

bool claim_docs() {
    char path[RPT_PATH_SIZE];
    return claim(doc_path(path), doc_claim(), DOCS_TEXTS);
}

bool claim_scraps() {
    char path[RPT_PATH_SIZE];
    return claim(scrap_path(path), scrap_claim(), SCRAPS_TEXTS);
}

bool may_write(const char* path, bool scraps) {
    Claim c = scraps ? scrap_claim() : doc_claim();
    return *c.ok && path && std::strcmp(c.file, path) == 0;
}

void release_doc_claims() {
    release(doc_claim());
    release(scrap_claim());
    docs_editing_starts();
}

std::string upper_text(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = (char)upcase((unsigned char)c);
    return out;
}

void clear_doc_status() {
    static const char BLANKS[DOC_STATUS_LEN + 1] = "                      ";
    putstr(DOC_STATUS_ROW, DOC_STATUS_COL, BLANKS, 11);
}
