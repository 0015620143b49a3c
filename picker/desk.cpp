// The desk's start-up, its keys and its ways out.  Every way to a report
// leaves the desk: it writes the program's command line and its own return
// command line into the logon area and ends, and kwell runs the program.
// FORMENT comes back to the desk when the report is left (the file selector
// of its hand-over table), FORMPRT through the return command line; either
// way the desk learns from the return command line which report was open
// and in which order the list stood.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "lib/fatal.h"
#include "lib/help.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/logon.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "lib/strings.h"
#include "picker/actions.h"
#include "picker/list.h"
#include "picker/order.h"
#include "picker/picker.h"
#include "picker/screen.h"
#include "platform/dosfs.h"
#include "platform/video.h"

DeskState desk;

namespace {

// Help page of FORM.HLP that explains the desk.
constexpr int DESK_HELP_PAGE = 8;
constexpr int FILTER_MAX = FILTER_SIZE - 1;

void ignore_break(int) { std::signal(SIGINT, ignore_break); }

// Keep the cursor on a row of the view, and its row on the screen.
void place(int cur) {
    int n = (int)desk.view.size();
    desk.cur = cur >= n ? n - 1 : cur < 0 ? 0 : cur;
    if (n == 0) desk.cur = 0;
    if (desk.cur < desk.top) desk.top = desk.cur;
    if (desk.cur >= desk.top + LIST_ROWS) desk.top = desk.cur - LIST_ROWS + 1;
    if (desk.top > n - LIST_ROWS) desk.top = n - LIST_ROWS;
    if (desk.top < 0) desk.top = 0;
}

DeskEntry* current() {
    if (desk.view.empty()) return nullptr;
    return &desk.entries[desk.view[desk.cur]];
}

// Order and filter again, the cursor on the report of that name when it is
// shown, else on the row it stood on.
void rebuild(const char* keep) {
    std::string name = keep ? keep : "";
    order_view(desk.entries, desk.sort, desk.filter, &desk.view);
    int at = name.empty() ? -1 : order_find(desk.entries, desk.view, name.c_str());
    place(at >= 0 ? at : desk.cur);
}

// After the folder changed: scan it again.
void rescan(const char* keep) {
    desk.folder_error = list_scan(&desk.entries);
    rebuild(keep);
}

[[noreturn]] void hand_over(const std::string& next, const char* name, const char* message) {
    setnextcmd(next.c_str());
    setretcmd(desk_command(name, desk.sort).c_str());
    exit_msg(0, message);
}

// The report and the order to start with, from the command line ("NAME.704
// /S:N") or else from the return command line that the last program left.
void start_from(int argc, char** argv, char* name) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; i++) args.push_back(argv[i]);
    if (args.empty()) {
        char ret[AREA_CMD_SIZE] = "";
        getretcmd(ret);
        std::string word;
        // The return command line's first word is its program.
        bool first = true;
        for (const char* p = ret;; p++) {
            if (*p && *p != ' ') {
                word += *p;
                continue;
            }
            if (!word.empty() && !first) args.push_back(word);
            if (!word.empty()) first = false;
            word.clear();
            if (!*p) break;
        }
    }
    for (const std::string& a : args) {
        if (a.size() == 4 && a[0] == '/' && upcase((unsigned char)a[1]) == 'S' && a[2] == ':')
            sort_of_letter(a[3], &desk.sort);
        else if (!name[0] && a.size() < DESK_NAME_SIZE)
            std::snprintf(name, DESK_NAME_SIZE, "%s", a.c_str());
    }
}

void note(const std::string& text) { std::snprintf(desk.note, sizeof desk.note, "%s", text.c_str()); }

void open_report() {
    DeskEntry* e = current();
    if (!e) return beep();
    list_read(e);
    if (e->state == READ_OLD)
        return screen_message((std::string(e->name) +
                               " was written by an older version: convert it first").c_str());
    // FORMENT would refuse it and end the session: say so here instead.
    if (report_in_use(e->name))
        return screen_message((std::string(e->name) + " is in use at another station").c_str());
    if (e->state == READ_BAD &&
        !screen_ask_yes((std::string(e->name) + " cannot be read. Open it as a new report").c_str()))
        return;
    hand_over(forment_command(e->name, false), e->name, "Loading Form Entry Program...");
}

// Ask for a name; empty when the user cancelled or the name was refused
// (the reason shown).
std::string ask_report_name(const std::string& title) {
    char typed[DESK_NAME_SIZE + 1], name[DESK_NAME_SIZE];
    std::string why;
    if (!screen_ask_name(title.c_str(), typed, sizeof typed)) return "";
    if (typed_report_name(typed, name, &why)) {
        if (!why.empty()) screen_message(why.c_str());
        return "";
    }
    return name;
}

void new_report_key() {
    std::string name = ask_report_name("NEW REPORT");
    if (name.empty()) return;
    bool from_defaults = false;
    std::string why;
    int refused = new_report(name.c_str(), &from_defaults, &why);
    if (!why.empty()) screen_message(why.c_str());
    if (refused) return;
    hand_over(forment_command(name.c_str(), from_defaults), name.c_str(),
              "Loading Form Entry Program...");
}

void print_report() {
    DeskEntry* e = current();
    if (!e) return beep();
    list_read(e);
    if (e->state != READ_OK)
        return screen_message((std::string(e->name) + " cannot be read, so it cannot be printed").c_str());
    hand_over(formprt_command(e->name), e->name, "Loading Print Program...");
}

void copy_key() {
    DeskEntry* e = current();
    if (!e) return beep();
    std::string from = e->name;
    std::string name = ask_report_name("COPY " + from + " TO");
    if (name.empty()) return;
    std::string why;
    if (copy_report(from.c_str(), name.c_str(), SIDES_COPIED, &why))
        return screen_message(why.c_str());
    rescan(name.c_str());
    note(from + " copied to " + name);
}

void archive_key() {
    DeskEntry* e = current();
    if (!e) return beep();
    std::string name = e->name;
    if (!screen_ask_yes(("Move " + name + " and its side files to the archive").c_str())) return;
    std::string why;
    if (archive_report(name.c_str(), &why)) return screen_message(why.c_str());
    rescan(nullptr);
    note(name + " moved to the archive");
}

// Cursor keys; false for any other key.
bool move_key(int key) {
    switch (key) {
        case KEY_UP: place(desk.cur - 1); return true;
        case KEY_DOWN: place(desk.cur + 1); return true;
        case KEY_PGUP: place(desk.cur - LIST_ROWS); return true;
        case KEY_PGDN: place(desk.cur + LIST_ROWS); return true;
        case KEY_HOME:
        case KEY_CTRL_HOME: place(0); return true;
        case KEY_END:
        case KEY_CTRL_END: place((int)desk.view.size() - 1); return true;
        default: return false;
    }
}

// A key while the find text is typed: true when it was used.
bool find_key(int key) {
    size_t n = std::strlen(desk.filter);
    if (key >= ' ' && key < 127) {
        if (n >= (size_t)FILTER_MAX) {
            beep();
            return true;
        }
        desk.filter[n] = (char)key;
        desk.filter[n + 1] = 0;
        desk.cur = desk.top = 0;
        rebuild(nullptr);
        return true;
    }
    if (key == KEY_BACKSPACE) {
        if (n == 0) {
            beep();
            return true;
        }
        desk.filter[n - 1] = 0;
        desk.cur = desk.top = 0;
        rebuild(nullptr);
        return true;
    }
    DeskEntry* e = current();
    std::string keep = e ? e->name : "";
    if (key == KEY_ESC) {
        desk.filter[0] = 0;
        desk.finding = false;
        rebuild(keep.c_str());
        return true;
    }
    // Enter ends the typing; a cursor key ends it and moves.
    desk.finding = false;
    return key == KEY_ENTER;
}

}  // namespace

void desk_exit(int code, const char* message) {
    lib_free_buffers();
    end_program(code, message);
}

int picker_main(int argc, char** argv) {
    std::signal(SIGINT, ignore_break);
    vid_init();
    screen_init();
    set_exit_routine(desk_exit);
    dos_init_from_env();
    logon(FAMILY_CODE);
    lib_alloc_buffers();
    desk_run(argc, argv);
}

void desk_run(int argc, char** argv) {
    desk = DeskState{};
    desk.sort = SORT_CHANGED;
    char name[DESK_NAME_SIZE] = "";
    start_from(argc, argv, name);
    rescan(name);
    screen_draw();
    for (;;) desk_key(getkey());
}

void desk_key(int key) {
    if ((desk.finding && find_key(key)) || move_key(key)) {
        screen_list();
        return;
    }
    switch (key) {
        case KEY_ENTER: open_report(); break;
        case 'N':
        case 'n': new_report_key(); break;
        case 'P':
        case 'p': print_report(); break;
        case 'C':
        case 'c': copy_key(); break;
        case 'D':
        case 'd': archive_key(); break;
        case 'S':
        case 's': {
            DeskEntry* e = current();
            std::string keep = e ? e->name : "";
            desk.sort = order_next(desk.sort);
            rebuild(keep.c_str());
            break;
        }
        case 'F':
        case 'f':
        case '/': desk.finding = true; break;
        case KEY_F1: helpview(HELP_FILE, DESK_HELP_PAGE); break;
        case KEY_F3:
        case KEY_ESC: exit_msg(0, "");
        default: beep(); break;
    }
    screen_list();
}
