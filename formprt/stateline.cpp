// The stateline (see stateline.h).  A stateline comes from outside (the
// command line, a queued report's header), so everything read from it that
// chooses a table entry or a count is checked: a printer that is not
// configured or a copies key that is no digit 1 to 9 is a bad stateline.
#include "formprt/stateline.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "formprt/channel.h"
#include "formprt/messages.h"
#include "formprt/pak_load.h"
#include "formprt/print_state.h"
#include "formprt/printer_config.h"
#include "formprt/propak.h"
#include "lib/keyboard.h"
#include "lib/strings.h"

namespace {

// Turns the print state into one line of text and back. build_stateline() writes the nine groups
// in a fixed order, and get_stateline_data() takes groups 2 to 7 apart by width in the same order,
// so a field changed in one must change in the other and in the widths. Both pass the line through
// ck_stateline() first. The reader and replay_keys() work on st.stateline, which must be filled
// before they are called, and the printer table must be loaded by then. ck_resume_position() is
// separate because it needs the loaded print script.
constexpr char SEP = '~';
constexpr int GROUPS = 9;
constexpr const char VERSION[] = "4";
// The environment variable that turns a resumed run into a debug run.
constexpr const char DEBUG_VARIABLE[] = "PRINT_QZJ";
// Where the block number stands in group 2.
constexpr size_t BLOCK_AT = 12;
// Widths of groups 2 to 7.
constexpr int GROUP_WIDTH[] = {20, 1, 3, 7, 2, 28};

// Ends the run, showing the line from the faulty field on; text that does not fit the buffer is
// cut.
[[noreturn]] void bad(const char* at) {
    char msg[120];
    std::snprintf(msg, sizeof msg, "get_stateline_data() bad <%s>", at);
    fatal(msg);
}

// Where group `g` of the line starts (after its g-th separator), npos when
// the line has fewer groups.
size_t group_start(const std::string& line, int g) {
    // Group 0 starts at 0. In "C~A1~01..." group 1 starts at 2 and group 2 at 5.
    size_t at = 0;
    for (int i = 0; i < g; i++) {
        at = line.find(SEP, at);
        if (at == std::string::npos) return at;
        at++;
    }
    return at;
}

char flag(bool on, char yes, char no) { return on ? yes : no; }

// A reader of the fixed-width fields of a group.
struct Fields {
    // Callers save this pointer before reading a field, so that a value out of range is reported
    // from its own start.
    const char* p;
    // Two digits of either case, high digit first: "1F" gives 1 * 16 + 15 = 31. The pointer moves
    // only after both are valid, so bad() shows the whole field. It relies on the caller having
    // checked the group's width.
    int hex() {
        int v = 0;
        for (int i = 0; i < 2; i++) {
            char c = (char)upcase((unsigned char)p[i]);
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) bad(p);
            v = v * 16 + d;
        }
        p += 2;
        return v;
    }
    char letter() { return *p++; }
};

}  // namespace

std::string to_hex(int value) {
    // A larger or negative value would not fit two digits and would shift every field after it, so
    // it is fatal.
    if (value < 0 || value > 255) fatal("to_hex()");
    char t[3];
    std::snprintf(t, sizeof t, "%02X", (unsigned)value);
    return t;
}

std::string build_stateline(char function) {
    if (st.menu != MENU_MAIN && st.menu != MENU_SINGLE) fatal("build_stateline() st.menu bad");
    bool single = st.menu == MENU_SINGLE;
    std::string s(1, function);
    s += SEP;
    s += st.item;
    // Item A in one copy gives the keys "A1" in the main menu and "A^1" in the single-page menu.
    if (single) s += '^';
    s += st.copies_key;
    s += SEP;
    s += to_hex(st.v1) + to_hex(st.prtline);
    s += st.order_f;
    s += flag(st.infinite, 'N', 'F');
    s += st.copies_f;
    s += st.stage_f;
    s += to_hex(st.printer);
    s += flag(st.align_first, 'T', 'F');
    s += flag(st.config_check, 'N', 'F');
    s += to_hex(st.block) + to_hex(st.command) + to_hex(out.redir_block) + to_hex(out.redir_cmd);
    s += SEP;
    s += single ? '1' : st.main_copy;
    s += SEP;
    s += single ? st.sp_copy : '1';
    // In the main menu the character '0' goes in as its code, 48, which is hex 30; with the copy
    // number '1' the group reads "130".
    s += to_hex(single ? st.sp_block : '0');
    s += SEP;
    s += flag(run.loop_done, 'T', 'F');
    s += to_hex(run.loop_count) + to_hex(run.reps_left) + to_hex(run.shown);
    s += SEP;
    s += flag(st.debug, 'T', 'F');
    s += flag(st.trace, 'T', 'F');
    s += SEP;
    s += (char)('0' + st.sp_set);
    s += (char)('0' + st.sp_page);
    s += st.selection;
    s += SEP;
    s += VERSION;
    // The finished line must pass the reader's own form check, so a state that gives a blank, a
    // control character or an overlong line stops here and not in the run that takes it up.
    ck_stateline(s);
    return s;
}

void ck_stateline(const std::string& line) {
    if (st.trace) warning("--SL %s", line.c_str());
    if (line.size() > (size_t)STATELINE_MAX) fatal("ck_stateline() oversized");
    for (size_t i = 0; i < line.size(); i++) {
        unsigned char c = (unsigned char)line[i];
        // Blanks are refused along with control characters: the line travels as a single
        // command-line argument, which a blank would split.
        if (c < 33 || c == 127) {
            char msg[120];
            std::snprintf(msg, sizeof msg, "ck_stateline() bad char/s <%s>", line.c_str() + i);
            fatal(msg);
        }
    }
    // A keys-only line needs neither the other groups nor a version.
    if (line.empty() || upcase((unsigned char)line[0]) == 'K') return;
    size_t at = 0;
    int seps = 0;
    // Counting stops at the eighth separator, so the version is all that follows it; a ninth
    // separator or trailing text fails the comparison below.
    for (size_t i = 0; i < line.size() && seps < GROUPS - 1; i++)
        if (line[i] == SEP) {
            seps++;
            at = i;
        }
    char msg[160];
    if (seps < GROUPS - 1) {
        std::snprintf(msg, sizeof msg, "ck_stateline # of %c <%s>", SEP, line.c_str());
        fatal(msg);
    }
    if (line.substr(at + 1) != VERSION) {
        std::snprintf(msg, sizeof msg, "ck_stateline() bad ver <%s>", line.c_str());
        fatal(msg);
    }
}

void get_stateline_data() {
    const std::string& line = st.stateline;
    ck_stateline(line);
    size_t groups = group_start(line, 2);
    // A keys-only line passes the check above without having a group 2, so this must be tested
    // before the pointer is formed.
    if (groups == std::string::npos) bad(line.c_str());
    const char* p = line.c_str() + groups;
    // Each group must be followed by the separator.
    for (int g = 0; g < 6; g++) {
        // Here g counts from 0 for group 2. The width is checked before any field is read, so q
        // ends on the separator and the reads below stay inside the group.
        const char* q = p;
        // A separator inside a group makes it too short.
        for (int i = 0; i < GROUP_WIDTH[g]; i++, q++)
            if (!*q || *q == SEP) bad(p);
        if (*q != SEP) bad(q);
        Fields f{p};
        switch (g) {
            case 0: {
                st.v1 = f.hex();
                st.prtline = f.hex();
                st.order_f = f.letter();
                st.infinite = f.letter() == 'N';
                const char* copies = f.p;
                st.copies_f = f.letter();
                if (st.copies_f < '1' || st.copies_f > '9') bad(copies);
                st.stage_f = f.letter();
                const char* printer = f.p;
                st.printer = f.hex();
                // Printers count from 1, and the number later indexes the configuration table.
                if (st.printer < 1 || st.printer > pcd.count) bad(printer);
                st.align_first = f.letter() == 'T';
                st.config_check = f.letter() == 'N';
                st.block = f.hex();
                st.command = f.hex();
                out.redir_block = f.hex();
                out.redir_cmd = f.hex();
                break;
            }
            case 1:
                st.main_copy = f.letter();
                break;
            case 2:
                st.sp_copy = f.letter();
                st.sp_block = f.hex();
                break;
            case 3:
                run.loop_done = f.letter() == 'T';
                run.loop_count = f.hex();
                run.reps_left = f.hex();
                run.shown = f.hex();
                break;
            case 4:
                st.debug = f.letter() == 'T';
                st.trace = f.letter() == 'T';
                break;
            default:
                st.sp_set = f.letter() == '1' ? 1 : 0;
                st.sp_page = f.letter() - '0';
                // A menu page out of range falls back to the first page instead of ending the run.
                if (st.sp_page < 1 || st.sp_page > 9) st.sp_page = 1;
                st.selection.assign(f.p, 26);
                break;
        }
        p = q + 1;
    }
    // The variable's presence is enough; its value is not looked at. This comes last so that it
    // overrides the flags just read from the line.
    if (std::getenv(DEBUG_VARIABLE)) {
        st.debug = st.trace = true;
        st.stage_f = setting_letter(st.stage_f);
        st.queue_f = setting_letter(st.queue_f);
        st.order_f = setting_letter(st.order_f);
        st.spawn_f = setting_letter(st.spawn_f);
        st.copies_lock = false;
    }
}

void ck_resume_position() {
    // The block is tested first because it indexes the table that gives the command count. Both
    // count from 0, so a value equal to the count is already outside.
    if (st.block >= 0 && st.block < pak_table.count && st.command >= 0 &&
        st.command < pak_table.block[st.block].count)
        return;
    // The text from the block field on (the stateline was read whole).
    size_t at = group_start(st.stateline, 2);
    // With group 2 at 5, the block field is at 17. The limit keeps the pointer below within the
    // string.
    at = at == std::string::npos ? 0 : std::min(at + BLOCK_AT, st.stateline.size());
    bad(st.stateline.c_str() + at);
}

void replay_keys() {
    ck_stateline(st.stateline);
    size_t keys_at = group_start(st.stateline, 1);
    if (keys_at == std::string::npos) return;
    size_t end = st.stateline.find(SEP, keys_at);
    // Without a second separator, as in "K~A1", the keys run to the end of the line.
    std::string keys = st.stateline.substr(keys_at, end == std::string::npos ? end : end - keys_at);
    pushstr(keys.c_str());
}
