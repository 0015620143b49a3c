// Documents in the form's fields: a document fills the group of fields that
// starts at the field being edited (one string per field), or is saved from
// it; for a field of a group's own, one string.  Reached through F6, with
// which the text editor ended after a key sequence.
#include <cstdio>
#include <cstring>

#include "form/tables.h"
#include "forment/docs.h"
#include "forment/field_editor.h"
#include "forment/navigation.h"
#include "forment/text_editor.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/logon.h"
#include "lib/screen.h"
#include "report/report_file.h"

namespace {

// Fields filled together by one document: the first field's section
// letter, page and field (both from 0), and how many.  The first group is
// the subject's location (City, County, State, Zip), whose list shows them
// in columns.
struct FieldGroup {
    char letter;
    int page, field, count;
};
constexpr FieldGroup FIELD_GROUPS[] = {
    {'A', 0, 9, 4},
    {'H', 0, 4, 3},
    {'O', 0, 1, 6},
    {'O', 0, 2, 4},
};

// Fields whose last inserted document number the report's header keeps
// (the print program's CLIENT&, APPR& and RAPPR&); this form uses only the
// appraiser's.
constexpr const char* DOC_NUMBER_CODES[3] = {"", "H-1-5", ""};

uint16_t* header_number(int i) {
    return i == 0 ? &rpt.client_doc : i == 1 ? &rpt.appr_doc : &rpt.rappr_doc;
}

void remember_number() {
    if (docs.doc_number <= 0) return;
    for (int i = 0; i < 3; i++)
        if (DOC_NUMBER_CODES[i][0] && std::strcmp(ed.cur_field_code, DOC_NUMBER_CODES[i]) == 0)
            *header_number(i) = (uint16_t)docs.doc_number;
}

void save_fields(field_def* fields, int field, int n) {
    char path[RPT_PATH_SIZE];
    if (!doc_path(path) || !may_write(path, false)) {
        beep();
        return;
    }
    DocStrings strings;
    for (int k = 0; k < n; k++) strings.push_back(fields[field + k].fval ? fields[field + k].fval : "");
    int r = write_doc(path, strings, docs.doc_number > 0 ? docs.doc_number : 0);
    if (r < 0) return;
    char msg[32];
    std::snprintf(msg, sizeof msg, "<Doc saved as %d>", r + 1);
    putstr(DOC_STATUS_ROW, DOC_STATUS_COL, msg, 6);
}

// A value and more text after one blank, as far as the field's width allows.
void append_to(field_def& f, const std::string& s) {
    size_t len = std::strlen(f.fval);
    if ((int)len >= f.flen) return;
    std::string v = std::string(f.fval) + (len ? " " : "") + s;
    std::snprintf(f.fval, (size_t)f.flen + 1, "%s", v.c_str());
}

}  // namespace

int doc_group_size_at(int page, int field) {
    if (page < 0 || page >= NUM_PAGES) return 1;
    char letter = page_table[page].letter;
    int in_section = page_number_in_section(page) - 1;
    for (const FieldGroup& g : FIELD_GROUPS)
        if (g.letter == letter && g.page == in_section && g.field == field) return g.count;
    return 1;
}

int doc_group_size() { return doc_group_size_at(nav.cur_page, ed.cur_field); }

int doc_in_fields(int field) {
    if (docs.doc_number == -2) return field;
    field_def* fields = page_table[nav.cur_page].fields;
    text_geom* geoms = page_table[nav.cur_page].geoms;
    int n = doc_group_size_at(nav.cur_page, field);
    int count = table_field_count(fields);
    if (field + n > count) n = count - field;
    if (n <= 0) return field;
    if (docs.f6_mode & DOCS_MODE_SAVE) {
        save_fields(fields, field, n);
        return field;
    }

    remember_number();
    char path[RPT_PATH_SIZE];
    if (!doc_path(path)) return field;
    bool touched[DOC_STRINGS] = {};
    bool at_cursor = false;
    int inserted = 0, cursor = 0;
    char* text = lib.work_buf;
    for (int number : doc_list_numbers()) {
        DocStrings doc;
        if (!read_doc(path, number, &doc) || doc.empty()) continue;
        inserted++;
        if (blk_byte(BLK_INSERT_MODE) && te.edit_pos > 0 && doc.size() == 1) {
            // Into the text at the cursor, the field's value following it.
            int at = te.edit_pos;
            if (inserted > 1) at = insert_text_upto(text, at, " ");
            te.edit_pos = (int16_t)insert_text_upto(text, at, doc[0].c_str());
            cursor = te.edit_pos;
            std::snprintf(fields[field].fval, (size_t)fields[field].flen + 1, "%s", text);
            touched[0] = at_cursor = true;
            continue;
        }
        for (int k = 0; k < n && k < (int)doc.size(); k++) {
            field_def& f = fields[field + k];
            if (!f.fval) continue;
            if (!touched[k])
                std::snprintf(f.fval, (size_t)f.flen + 1, "%s", doc[k].c_str());
            else
                append_to(f, doc[k]);
            touched[k] = true;
        }
    }
    // Drawing a field lays out its text anew (the editor's area with it).
    int filled = 0;
    for (int k = 0; k < n; k++) {
        if (!touched[k]) continue;
        filled++;
        draw_field(fields, geoms, field + k);
    }
    if (n == 1 && at_cursor) {
        ed.cursor_hint = (int16_t)cursor;
    } else {
        // The field editor goes on past the fields filled.
        for (int k = 0; k < filled; k++) pushkey(KEY_ENTER);
    }
    return field;
}

int documents_key(int index) {
    if (!docs.pending) return index;
    docs.pending = false;
    if (docs.list_first) {
        docs.list_first = false;
        char path[RPT_PATH_SIZE];
        if (!doc_path(path)) {
            beep();
            return index;
        }
        // te still holds the field's text and cursor: the list gives them back.
        int n = view_docs(path, false);
        docs.doc_number = (int16_t)(n ? n : -2);
    }
    return doc_in_fields(index);
}
