// Extraction from another report: the reader positioned in the other file,
// the dialog, and the comparables and section extractions.
//
// Where a value stands in a report file follows from the field tables'
// start numbers (the file holds the distinct tables in their order), never
// from the pages: the grid pages D-G share one table and I-K another, so a
// count over the pages would place the second grid and everything after it
// wrongly.
#include "forment/extract.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "form/page_index.h"
#include "form/tables.h"
#include "forment/addendum.h"
#include "forment/page_editor.h"
#include "forment/report_io.h"
#include "forment/exchange.h"
#include "forment/field_editor.h"
#include "forment/field_ops.h"
#include "forment/grid_calc.h"
#include "forment/forment.h"
#include "forment/navigation.h"
#include "forment/rules.h"
#include "forment/text_editor.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/logon.h"
#include "lib/numbers.h"
#include "lib/paths.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "lib/strings.h"
#include "platform/dosfs.h"
#include "report/report_file.h"
#include "report/values.h"

char extract_path[RPT_PATH_SIZE];

namespace {

// --- the dialog ----------------------------------------------------------------

constexpr rect DIALOG = {9, 11, 15, 67};
constexpr rect DIALOG_SAVED = {9, 11, 16, 68};   // with the shadow
constexpr int DIALOG_COLOUR = 11;
constexpr int PROMPT_ROW = 12, PROMPT_COL = 13, PROMPT_COLOUR = 5;
constexpr int ERROR_ROW = 13, ERROR_COLOUR = 10;
constexpr int REPORT_NAME_MAX = 40;

const char BLANKS[] = "                                                       ";   // the inner width

struct DialogState {
    const char* title = "";
};
DialogState dialog;

void draw_dialog() {
    drawwin(DIALOG.left, DIALOG.top, DIALOG.right, DIALOG.bottom, dialog.title, DIALOG_COLOUR);
}

void blank_row(int row) {
    putstr(row, DIALOG.left + 1, BLANKS, DIALOG_COLOUR);
}

void error_message(const char* text) {
    putstr(ERROR_ROW, PROMPT_COL, text, ERROR_COLOUR);
    beep();
    getkey();
    blank_row(ERROR_ROW);
}

// One line of input after a prompt: true with the text in lib.work_buf
// when Enter accepts it, false for Esc.
bool ask_line(const char* prompt, int col, int len, const char* preset) {
    blank_row(PROMPT_ROW);
    putstr(PROMPT_ROW, PROMPT_COL, prompt, PROMPT_COLOUR);
    setrc(PROMPT_ROW, col);
    underline(len);
    SCREEN_CONVERT(one_row_area(PROMPT_ROW, col, len));
    INIT_TEXT(preset);
    putstr(24, 74, " TEXT ", 1);
    for (;;) {
        edit_text(te.edit_pos, 1);
        int k = getkey();
        if (k == KEY_ENTER) return true;
        if (k == KEY_ESC) return false;
    }
}

// The other report's path from what the appraiser typed: the name's own
// extension is replaced by the report extension; a name with a folder is
// the whole path, a name with a drive is looked for in that drive's data
// directory, any other in the data directory.  False when it cannot be
// built.
bool report_path_from(const char* typed, char* out) {
    std::string name = skipwhite(typed);
    trimright(name.data());
    name.resize(std::strlen(name.c_str()));
    // The extension of the file name only: a folder's name may hold a point.
    cutfileext(name.data());
    name.resize(std::strlen(name.c_str()));
    name += std::string(".") + blk_text(BLK_RPT_EXT);
    const char* p;
    if (name.find('\\') != std::string::npos)
        p = name.size() < (size_t)RPT_PATH_SIZE ? name.c_str() : nullptr;
    else if (name.size() >= 2 && name[1] == ':')
        p = makepath(name.substr(0, 2).c_str(), pair_dir(BLK_DATPATH), name.c_str() + 2);
    else
        p = makepath(pair_drive(BLK_DATPATH), pair_dir(BLK_DATPATH), name.c_str());
    if (!p) return false;
    std::snprintf(out, RPT_PATH_SIZE, "%s", p);
    return true;
}

// A one-character answer, upper-cased; 0 for an empty one.
int answer() {
    const char* a = skipwhite(lib.work_buf);
    return a[0] ? upcase((unsigned char)a[0]) : 0;
}

// --- reading the other report -------------------------------------------------------

// Read (and forget) values until the stream stands at field number n.
bool skip_to(OtherReport* o, int n) {
    while (o->field_no < n)
        if (!readother(o, nullptr, 0)) return false;
    return o->field_no == n;
}

// Where a column of a grid table starts in a report file.
int column_start(const field_def* table, int column) {
    for (int t = 0; t < NUM_TABLES; t++)
        if (form_tables[t] == table) return table_start_number(t) + grid_first_field(column);
    return -1;
}

// Store a value as extraction does: leading blanks skipped, cut to the
// field's width.
void take_value(field_def& f, const char* value) {
    store_text(f, skipwhite(value));
}

// For each field of a comparable column, the subject field with the same
// meaning, or -1.  The subject's hidden field (12) has no counterpart: it
// is read and passed over, so that the later subject values stay in line.
constexpr int8_t SUBJECT_MAP[GRID_COMPARABLE_FIELDS] = {
    0,  1,  -1, 2,  3,  -1, 4,  -1, 5,  -1, 6,  -1, 7,  -1, 8,  9,  10, -1,
    11, -1, -1, 13, -1, 14, -1, 15, -1, 16, -1, 17, -1, 18, -1, 19, -1,
};
struct GridColumn {
    field_def* table;
    int column;   // 1 the subject, 2-4 comparables
};

// Copy one column of the other report's grid into a column of ours.
bool copy_column(GridColumn from, GridColumn to, bool adjustments) {
    OtherReport o;
    if (!openother(extract_path, column_start(from.table, from.column), &o)) return false;
    const int first = grid_first_field(to.column);
    bool ok = true;
    if (from.column == GRID_SUBJECT && to.column != GRID_SUBJECT) {
        std::vector<std::string> subject;
        char value[WORK_BUF_SIZE];
        for (int i = 0; i < GRID_SUBJECT_FIELDS && ok; i++) {
            ok = readother(&o, value, WORK_BUF_SIZE - 1) != 0;
            subject.emplace_back(value);
        }
        for (int i = 0; i < GRID_COMPARABLE_FIELDS && ok; i++) {
            int s = SUBJECT_MAP[i];
            take_value(to.table[first + i], s >= 0 ? subject[s].c_str() : "");
        }
    } else {
        int count = to.column == GRID_SUBJECT ? GRID_SUBJECT_FIELDS : GRID_COMPARABLE_FIELDS;
        char value[WORK_BUF_SIZE];
        for (int i = 0; i < count && ok; i++) {
            ok = readother(&o, value, WORK_BUF_SIZE - 1) != 0;
            if (ok) take_value(to.table[first + i], value);
        }
    }
    closeother(&o);
    // Without the adjustments, all of them are emptied: the GLA adjustment
    // too, though its type is a right-aligned text.
    if (ok && !adjustments && to.column != GRID_SUBJECT)
        for (int i : COMP_ADJUSTMENTS) take_value(to.table[first + i], "");
    return ok;
}

void open_dialog(const char* title) {
    dialog.title = title;
    savewin(DIALOG_SAVED);
    draw_dialog();
}

void close_dialog() {
    restwin(DIALOG_SAVED);
    redraw_current_page();
}

// --- addendum text ---------------------------------------------------------------

enum InsertMode { INSERT_BEFORE = 0, APPEND_AFTER = 1, REPLACE_LINES = 2 };

// Text of the report's own in a chain of lines (not the DEFAULTS text a
// section without any takes, nor rulers).
bool has_own_text(int head) {
    for (int n = head; n >= 0; n = line_at(n).next) {
        const textline& t = line_at(n);
        if (t.text[0] && !(t.flags & (TL_DEFAULT | TL_RULER))) return true;
    }
    return false;
}

// Free a chain that belongs to no section.
void release_chain(int section, int head) {
    int kept = adm.section_head[section];
    adm.section_head[section] = (int16_t)head;
    release_section(section);
    adm.section_head[section] = (int16_t)kept;
}

// Chain b after chain a; the head of the whole.
int join_chains(int a, int b) {
    if (a < 0) return b;
    if (b < 0) return a;
    int last = a;
    while (line_at(last).next >= 0) last = line_at(last).next;
    line_at(last).next = (int16_t)b;
    line_at(b).prev = (int16_t)last;
    return a;
}

// One section's lines as the other report's addendum file holds them, in
// a chain of their own (-1 when there are none).
int load_other_section(int section, const std::string& path) {
    int kept = adm.section_head[section];
    adm.section_head[section] = -1;
    read_addendum(1, section, path.c_str());
    int loaded = adm.section_head[section];
    adm.section_head[section] = (int16_t)kept;
    return loaded;
}

// The section's lines released and loaded again from the other file.
void reload_section(int section, const std::string& path) {
    release_section(section);
    read_addendum(1, section, path.c_str());
    count_free_lines();
}

}  // namespace

std::string other_addendum_path(const char* report) {
    std::string name = report;
    size_t cut = name.find_last_of("\\:");
    if (cut != std::string::npos) name = name.substr(cut + 1);
    int pair = is_defaults_report(name.c_str()) ? BLK_DEFPATH : BLK_ADDPATH;
    char out[RPT_PATH_SIZE];
    const char* home = makepath(pair_drive(pair), pair_dir(pair), name.c_str());
    if (home && report_side_path(out, sizeof out, home, 'A') && dos_exists(out)) return out;
    if (report_side_path(out, sizeof out, report, 'A') && dos_exists(out)) return out;
    return "";
}

// --- the reader --------------------------------------------------------------------------

bool openother(const char* path, int n, OtherReport* o) {
    closeother(o);
    // The stream keeps a buffer of its own: the rules run while it is open
    // use io_buf as their scratch area.
    o->f = rpt_open(path, "rb", false);
    if (!o->f) return false;
    uint8_t hdr[RPT_HDR_SIZE];
    if (!readheader(o->f, hdr, &o->conv)) {
        closeother(o);
        return false;
    }
    o->field_no = 0;
    return n >= 0 && skip_to(o, n);
}

int readother(OtherReport* o, char* out, int width) {
    if (!o->f) return 0;
    if (conv_absent(&o->conv, o->field_no)) {
        if (out) out[0] = 0;
        o->field_no++;
        return 1;
    }
    if (!readvalue(o->f, out, width, nullptr)) {
        closeother(o);
        return 0;
    }
    o->field_no++;
    return 1;
}

void closeother(OtherReport* o) {
    if (o->f) std::fclose(o->f);
    o->f = nullptr;
    freelist(&o->conv);
}

// --- the dialog's steps ------------------------------------------------------------

int askstep(int step) {
    switch (step) {
        case ASK_REPORT:
            for (;;) {
                if (!ask_line("Report Name:", 26, REPORT_NAME_MAX, "")) return 0;
                if (!skipwhite(lib.work_buf)[0]) return 0;
                if (report_path_from(lib.work_buf, extract_path) && dos_exists(extract_path))
                    return 1;
                error_message("Error...File not found!");
            }
        case ASK_COMPARABLE:
            for (;;) {
                if (!ask_line("Comparable Number:", 32, 1, "")) return -1;
                int a = answer();
                if (a == 0) return -1;
                if (a == 'S') return 0;
                double v = parsenum(lib.work_buf, 1);
                bool valid = num_style.num_valid && isnum(a);
                num_style.num_sign = num_style.num_k = num_style.num_trail = 0;
                if (valid && v >= 0 && v <= 6) return (int)v;
                error_message("Error...Invalid Comparable Number!");
            }
        case ASK_ADJUSTMENTS:
        case ASK_INSERT_MODE:
        case ASK_ADDENDUM: {
            struct Question {
                const char* prompt;
                int col;
                const char* preset;
                const char* answers;   // the answers' letters, by result
                int none;              // the result of Esc or an empty answer
            };
            static const Question QUESTIONS[] = {
                {"Extract Adjustments (y/n):", 40, "Y", "NY", -1},
                {"Insert/Append/Replace (I/A/R):", 44, "", "IAR", -1},
                {"Extract Addendum with Section (Y/N):", 50, "", "NY", 0},
            };
            const Question& q = QUESTIONS[step - ASK_ADJUSTMENTS];
            for (;;) {
                if (!ask_line(q.prompt, q.col, 1, q.preset)) return q.none;
                int a = answer();
                if (a == 0) return q.none;
                const char* at = std::strchr(q.answers, a);
                if (at) return (int)(at - q.answers);
                error_message("Error...Invalid Response!");
            }
        }
        case SHOW_BAD_REPORT:
            draw_dialog();
            putstr(12, 22, "Error...Incompatible or Bad Report!", ERROR_COLOUR);
            beep();
            getkey();
            return 0;
        default:
            return 0;
    }
}

// --- the extractions -------------------------------------------------------------------

void extractcomps() {
    const bool all = nav.grid_column == GRID_SUBJECT;
    open_dialog(all ? "Extract All Comps From Report" : "Extract Comp From Report");
    int source = -1, adjustments = -1;
    if (askstep(ASK_REPORT) && (all || (source = askstep(ASK_COMPARABLE)) >= 0))
        adjustments = askstep(ASK_ADJUSTMENTS);
    if (adjustments < 0) {
        close_dialog();
        return;
    }
    GridColumn to[6], from[6];
    int n = 0;
    if (all) {
        for (int grid = 1; grid <= 2; grid++)
            for (int column = GRID_SUBJECT + 1; column <= GRID_COLUMNS; column++, n++)
                to[n] = from[n] = {grid_fields(grid), column};
    } else {
        to[0] = {page_table[nav.cur_page].fields, nav.grid_column};
        if (source == 0)
            from[0] = {grid_fields(1), GRID_SUBJECT};
        else if (source <= 3)
            from[0] = {grid_fields(1), GRID_SUBJECT + source};
        else
            from[0] = {grid_fields(2), GRID_SUBJECT + source - 3};
        n = 1;
    }
    // The fields are filled off screen; the page is drawn once at the end.
    field_ops.show_enabled = 0;
    bool ok = true;
    for (int i = 0; i < n && ok; i++) ok = copy_column(from[i], to[i], adjustments == 1);
    field_ops.show_enabled = 1;
    if (!ok) askstep(SHOW_BAD_REPORT);
    recompute_grid(1, false);
    recompute_grid(2, false);
    close_dialog();
}

void extractsection() {
    open_dialog("Extract Section From Report");
    if (!askstep(ASK_REPORT)) {
        close_dialog();
        return;
    }
    const EditorState kept_ed = ed;
    const NavState kept_nav = nav;
    field_ops.show_enabled = 0;
    const int letter = nav.cur_letter;
    const std::string addendum = other_addendum_path(extract_path);
    int with_addendum = -1;   // not asked yet
    OtherReport o;
    bool ok = true;
    for (int page = first_page_of((char)letter); ok && page < NUM_PAGES && page_table[page].letter == letter;
         page++) {
        int table = page_table_index(page);
        int start = table_start_number(table);
        ok = (o.f && o.field_no <= start) ? skip_to(&o, start) : openother(extract_path, start, &o);
        field_def* fields = page_table[page].fields;
        // The rules of a field run as they do when the appraiser leaves it
        // after typing its value.
        nav.cur_page = (int16_t)page;
        nav.page_in_section = (int16_t)(page_number_in_section(page) - 1);
        for (int i = 0; ok && fields[i].ftype != FT_END; i++) {
            char value[WORK_BUF_SIZE];
            ok = readother(&o, value, WORK_BUF_SIZE - 1) != 0;
            if (!ok) break;
            // A field whose text goes on in an addendum section: the
            // section comes over too when the appraiser says so (asked
            // once; never when the other report has no addendum file).
            char code[FIELD_CODE_SIZE];
            field_code(page, i, code);
            for (int s = addendum_section_of(code); s >= 0 && !addendum.empty();
                 s = addendum_section_of(code, s + 1)) {
                if (with_addendum < 0) with_addendum = askstep(ASK_ADDENDUM);
                if (with_addendum == 1) reload_section(s, addendum);
            }
            std::snprintf(ed.old_value, sizeof ed.old_value, "%s", fields[i].fval ? fields[i].fval : "");
            store_text(fields[i], value);
            ed.cur_field = (int16_t)i;
            run_leave_rules(i + 1, KEY_ENTER);
        }
    }
    closeother(&o);
    field_ops.show_enabled = 1;
    ed = kept_ed;
    nav = kept_nav;
    if (!ok) askstep(SHOW_BAD_REPORT);
    close_dialog();
}

void extractaddendum(int section) {
    dialog.title = "Extract Addendum From Report";
    savewin(DIALOG_SAVED);
    draw_dialog();
    int mode = askstep(ASK_REPORT) ? askstep(ASK_INSERT_MODE) : -1;
    std::string path = mode >= 0 ? other_addendum_path(extract_path) : "";
    if (mode >= 0 && path.empty()) error_message("Error...File not found!");
    int loaded = path.empty() ? -1 : load_other_section(section, path);
    if (loaded >= 0 && !has_own_text(loaded)) {
        // Nothing of the other report's own: the section stays as it is.
        release_chain(section, loaded);
        loaded = -1;
    }
    if (loaded >= 0) {
        int kept = adm.section_head[section];
        // A section that is one empty line takes the text in its place.
        bool empty = kept >= 0 && line_at(kept).next < 0 && !line_at(kept).text[0];
        if (mode == REPLACE_LINES || empty) {
            release_section(section);
            adm.section_head[section] = (int16_t)loaded;
            pe.cur = {(int16_t)loaded, 0};
        } else if (mode == INSERT_BEFORE) {
            adm.section_head[section] = (int16_t)join_chains(loaded, kept);
        } else {
            adm.section_head[section] = (int16_t)join_chains(kept, loaded);
        }
        pe.block_state = BLOCK_NONE;
        pe.blk_begin = pe.blk_end = {-1, 0};
        count_free_lines();
    }
    restwin(DIALOG_SAVED);
}

int extract_key(int index) {
    if (is_grid_page(nav.cur_page))
        extractcomps();
    else
        extractsection();
    return index;
}
