// The ADDENDUM window over the lower half of the screen, opened on one
// section from the sections menu or from the section's form field.  From a
// field the text typed so far goes into a section that has none of its own
// yet, and after editing the section's text can come back into the field
// when it fits ("Import Addendum Field?"); otherwise the field says "See
// Attached Addendum.".  Also the start-up load of the addendum file and the
// field editor's ADDEND tag.
#include <cstdio>
#include <cstring>

#include "forment/addendum.h"
#include "forment/field_editor.h"
#include "forment/field_parts.h"
#include "forment/forment.h"
#include "forment/navigation.h"
#include "forment/page_editor.h"
#include "forment/report_io.h"
#include "forment/text_editor.h"
#include "lib/keyboard.h"
#include "lib/logon.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "lib/strings.h"

namespace {

constexpr rect ADD_WINDOW = {ADD_WIN_TOP, 0, ADD_WIN_BOTTOM, ADD_WIN_RIGHT};
constexpr int IMPORT_LOOK_BACK = 10;  // characters searched for a break

// The placeholder as the field shows it: in capitals when the block asks
// for typed text in capitals.
const char* placeholder() {
    static char text[sizeof ADD_PLACEHOLDER];
    const bool caps = blk_byte(BLK_UPCASE_ENTRY) != 0;
    for (size_t i = 0; i < sizeof text; i++)
        text[i] = caps ? (char)upcase((unsigned char)ADD_PLACEHOLDER[i]) : ADD_PLACEHOLDER[i];
    return text;
}

bool same_text_nocase(const char* a, const char* b) {
    for (; *a && *b; a++, b++)
        if (upcase((unsigned char)*a) != upcase((unsigned char)*b)) return false;
    return *a == *b;
}

bool empty_last(int n) {
    return line_at(n).next < 0 && !line_at(n).text[0];
}

// The field the window was opened from: the current field of the current
// page, when there is one with a value.
field_def* current_field() {
    if (nav.cur_page < 0 || nav.cur_page >= NUM_PAGES || ed.cur_field < 0) return nullptr;
    page_def& p = page_table[nav.cur_page];
    if (ed.cur_field >= table_field_count(p.fields)) return nullptr;
    field_def* f = &p.fields[ed.cur_field];
    return f->fval ? f : nullptr;
}

void open_window() {
    savewin(ADD_WINDOW);
    drawframe(ADD_WINDOW);
    clearwin(6, ADD_WIN_TOP + 1, 1, ADD_WIN_BOTTOM - 1, ADD_WIN_RIGHT - 1);
    putstr(ADD_WIN_TOP, 34, " ADDENDUM ", 1);
    putstr(ADD_WIN_BOTTOM, 26, " <F3>,<ESC> RETURN TO FORM ", 1);
}

// A field's text into the section, from its empty last line h: lines of up
// to 78 characters, broken at the last blank or hyphen of a line's last ten
// characters (a blank at the break goes, a hyphen stays at the line's end),
// or after 77 characters when there is none.
void import_text(int h, const char* text) {
    int at = -1;
    const char* p = text;
    while (*p) {
        int line = at < 0 ? h : take_line();
        if (line < 0) break;  // no line left: the rest stays in the field
        if (at >= 0) link_after(at, line);
        size_t rest = std::strlen(p);
        size_t take = rest < LINE_TEXT_MAX ? rest : LINE_TEXT_MAX;
        size_t skip = take;
        if (rest > (size_t)LINE_TEXT_MAX) {
            int j = LINE_TEXT_MAX - 1;
            while (j >= LINE_TEXT_MAX - IMPORT_LOOK_BACK && p[j] != ' ' && p[j] != '-') j--;
            if (j >= LINE_TEXT_MAX - IMPORT_LOOK_BACK) {
                take = p[j] == '-' ? (size_t)j + 1 : (size_t)j;
                skip = (size_t)j + 1;
            } else {
                take = skip = LINE_TEXT_MAX - 1;
            }
        }
        textline& t = line_at(line);
        std::memcpy(t.text, p, take);
        t.text[take] = 0;
        t.flags = 0;
        t.reserved = 0;
        p += skip;
        at = line;
    }
}

bool ask_import() {
    putstr(24, 1, "Import Addendum Field?", 9);
    gotorc(24, 23);
    for (;;) {
        beep();
        int k = getkey();
        if (k == 'Y' || k == 'y') return true;
        if (k == 'N' || k == 'n') return false;
    }
}

// The section's own text joined into the edit string (one blank between
// lines), and those lines released: a section whose text began at its
// first line is left with one empty line.
void join_into_edit_string(int section, int first) {
    char* edit = lib.work_buf;
    edit[0] = 0;
    size_t len = 0;
    for (int n = first; n >= 0; n = line_at(n).next) {
        if (line_at(n).flags & TL_RULER) continue;
        if (len > 0 && edit[len - 1] != ' ' && len + 1 < WORK_BUF_SIZE) edit[len++] = ' ';
        len += (size_t)std::snprintf(edit + len, WORK_BUF_SIZE - len, "%s", line_at(n).text);
        if (len >= WORK_BUF_SIZE) len = WORK_BUF_SIZE - 1;
    }
    edit[len] = 0;
    bool keep_first = first == adm.section_head[section];
    while (line_at(first).next >= 0) {
        int n = line_at(first).next;
        unlink_line(section, n);
        drop_line(n);
    }
    if (keep_first) {
        textline& t = line_at(first);
        t.text[0] = 0;
        t.flags = 0;
    } else {
        unlink_line(section, first);
        drop_line(first);
    }
}

// After editing from a field: the section's text back into the field when
// it fits (asked unless the block says to do it quietly), else the
// placeholder in a field that had nothing of its own, or no placeholder
// when the section has no text any more.
void carry_back(int section, field_def& f, bool field_was_free) {
    int first = first_text_line(section, 1);
    int chars = 0, lines = 0;
    for (int n = first; n >= 0; n = line_at(n).next)
        if (!(line_at(n).flags & TL_RULER)) {
            chars += (int)std::strlen(line_at(n).text);
            lines++;
        }
    const bool own = section_has_text(section);
    char* edit = lib.work_buf;
    if (chars > 0 && field_was_free && own && chars + lines < f.flen &&
        (blk_byte(BLK_QUIET_IMPORT) || ask_import())) {
        join_into_edit_string(section, first);
        field_parts::store(f, edit);
        return;
    }
    if (field_was_free && own) {
        std::snprintf(edit, WORK_BUF_SIZE, "%.*s", (int)f.flen, placeholder());
        field_parts::store(f, edit);
    } else if (same_text_nocase(f.fval, placeholder()) && !own) {
        edit[0] = 0;
        f.fval[0] = 0;
    }
}

// The file's name for messages: its path after the last "\".
const char* file_name_of(const char* path) {
    const char* s = std::strrchr(path, '\\');
    return s ? s + 1 : path;
}

}  // namespace

void open_addendum(int section, int from_menu) {
    field_def* f = from_menu ? nullptr : current_field();
    // The field's editing state, which the page editor's line editing
    // replaces: the field is drawn again from it, so that what the window
    // covered is cleaned up exactly.
    static TextEditorState field_editing;
    if (f) field_editing = te;
    bool field_was_free = false;
    if (f) {
        field_parts::store(*f, lib.work_buf);
        field_was_free = !f->fval[0] || same_text_nocase(f->fval, placeholder());
    }
    open_window();
    int h = first_text_line(section, 0);
    if (h < 0 && adm.section_head[section] < 0 && (h = take_line()) >= 0) adm.section_head[section] = (int16_t)h;
    if (h >= 0) {
        if (f && empty_last(h)) {
            import_text(h, lib.work_buf);
            field_was_free = true;
        }
        int last = last_line(section);
        edit_addendum(section, last, (int)std::strlen(line_at(last).text));
        if (f) carry_back(section, *f, field_was_free);
    }
    restwin(ADD_WINDOW);
    if (f) {
        // The field as it now stands, the cursor where it was.
        int16_t pos = field_editing.edit_pos;
        te = field_editing;
        std::snprintf(lib.work_buf, WORK_BUF_SIZE, "%s", f->fval);
        te.edit_pos = pos;
        draw_text(1);
        show_addend_tag(section);
    }
}

void show_addend_tag(int section) {
    putstr(24, 74, "ADDEND", section_has_text(section) ? 1 : 2);
}

void load_addendum_all() {
    read_addendum(0, -1, nullptr);
    if (!adm.damaged) return;
    // What could not be read is kept on disk until the user saves: the
    // automatic save leaves the files alone until then.
    fe.hold_autosave = 1;
    const char* path = addendum_path();
    char msg[RPT_PATH_SIZE + 64];
    std::snprintf(msg, sizeof msg, "%s is damaged: only what could be read of it is shown.",
                  path ? file_name_of(path) : "The addendum file");
    kept_file_notice(msg);
}
