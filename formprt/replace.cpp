// Variable substitution (see replace.h).
//
// The variables of the first pass, in the order they are tried:
//
//   MASPATH& DATPATH& DEFPATH& DOCPATH& PIMPATH& ADDPATH& TEXTPATH& PAKPATH&
//   COMPATH& COPYPATH& ARCPATH&     the directory pairs: drive, directory, "\"
//   OUTDEV&   the redirection path of the last D command, else the printer's device
//   FILE&     the report's name without its extension
//   APPR& RAPPR& CLIENT&   the appraiser, reviewer and client numbers (0: empty)
//   ORDER&    the page order letter      TEMP&  the TEMP environment variable
//   LTYPE&    the printer's alignment start line   INA&  the first byte of its end line
//   PRTLINE&  the print line value       PIC&  N      APIC&  1
//   PP3&      TRUE when a comparable of the first grid has an address, else FALSE
//
// DATPATH& directly followed by &FILE& names the defaults directory for the
// DEFAULTS report, where that report lives; PIMPATH& and ADDPATH& do the same
// when the DEFAULTS report's drawing or addendum file is there.
//
// The second pass, for the three photo pages (n = 1, 2, 3):
//
//   PHOTOn&    TRUE when the page has a title or a caption, a picture code,
//              and its photo data file was written now (print_data.h); else FALSE
//   PHOTOBGn&  the background code     PHOTOFGn&  the picture code
//
// A system command (type S) is a command line for the command interpreter,
// while the texts substituted into it come from the report and the
// installation: each expansion goes in as one word quoted for the
// interpreter (a POSIX shell: in single quotes, a quote in the text as
// '\''), so that no blank, quote, semicolon or other character of a text can
// change what the command does.  An empty expansion is an empty word ('').
#include "formprt/replace.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "form/page_index.h"
#include "formprt/channel.h"
#include "formprt/formprt.h"
#include "formprt/messages.h"
#include "formprt/print_data.h"
#include "formprt/print_state.h"
#include "formprt/printer_config.h"
#include "lib/logon.h"
#include "lib/paths.h"
#include "lib/strings.h"
#include "platform/dosfs.h"
#include "report/report_file.h"

namespace {

constexpr char AMP = '&';
constexpr const char FILE_VAR[] = "&FILE&";
// The work buffer of the second pass.
constexpr int WORK_SIZE = 128;

// The command type whose expansions are quoted for the command interpreter.
constexpr char SYSTEM_COMMAND = 'S';

std::string shell_word(const std::string& text) {
    std::string w = "'";
    for (char c : text) {
        if (c == '\'')
            w += "'\\''";
        else
            w += c;
    }
    return w + "'";
}

// Append an expansion, quoted when the text is a system command's.
void append(std::string* out, const std::string& text, bool quote) {
    *out += quote ? shell_word(text) : text;
}

std::string doubled_ampersands(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == AMP) out += AMP;
    }
    return out;
}

bool starts_with(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool is_defaults_report() { return report_pair(fp.rpt_name.c_str()) == BLK_DEFPATH; }

// A directory pair as drive, directory and "\"; false when the path is too
// long for any path of the system.
bool pair_path(int pair, std::string* out) {
    const char* p = makepath(pair_drive(pair), pair_dir(pair), "");
    if (!p) return false;
    *out = p;
    return true;
}

// The DEFAULTS report's side file with the extension's last character made
// `last` exists in the defaults directory.
bool defaults_side_file(char last) {
    std::string ext = blk_text(BLK_RPT_EXT);
    if (ext.empty()) return false;
    ext.back() = last;
    const char* dir = makepath(pair_drive(BLK_DEFPATH), pair_dir(BLK_DEFPATH), "");
    if (!dir) return false;
    std::string path = std::string(dir) + "DEFAULTS." + ext;
    return dos_exists(path.c_str()) == 1;
}

// The directory a pair variable stands for, given the text after it.
int pair_for(int pair, const char* after) {
    if (!starts_with(after, FILE_VAR) || !is_defaults_report()) return pair;
    if (pair == BLK_DATPATH) return BLK_DEFPATH;
    if (pair == BLK_PIMPATH && defaults_side_file('P')) return BLK_DEFPATH;
    if (pair == BLK_ADDPATH && defaults_side_file('A')) return BLK_DEFPATH;
    return pair;
}

// OUTDEV&: where the output goes now.
std::string output_target() {
    if (!out.redirect.empty()) return out.redirect;
    if (pcd.def.location) return pcd.def.device;
    if (st.printer >= 1 && st.printer <= pcd.count) return pcd.prn[st.printer].device;
    return std::string();
}

std::string number_text(unsigned n) { return n ? std::to_string(n) : std::string(); }

// The text after a command string's type character, up to a 0 byte.
std::string command_text(const std::string& cmd) {
    return cmd.empty() ? std::string() : std::string(cmd.c_str() + 1);
}

bool comparable_has_address() {
    const field_def* grid = page_table[PAGE_D1].fields;
    for (int column = GRID_SUBJECT + 1; column <= GRID_COLUMNS; column++) {
        const char* v = grid[grid_first_field(column)].fval;
        if (v && *skipwhite(v)) return true;
    }
    return false;
}

// The other variables of the first pass; false when `name` is none of them.
bool other_variable(const char* name, std::string* out, size_t* used) {
    static const char* const NAMES[] = {"OUTDEV&", "FILE&", "APPR&", "RAPPR&", "CLIENT&",
                                        "ORDER&",  "TEMP&", "LTYPE&", "INA&", "PRTLINE&",
                                        "PIC&",    "APIC&", "PP3&"};
    int which = -1;
    for (int i = 0; i < (int)(sizeof NAMES / sizeof NAMES[0]) && which < 0; i++)
        if (starts_with(name, NAMES[i])) which = i;
    if (which < 0) return false;
    *used = std::strlen(NAMES[which]);
    switch (which) {
        case 0:
            *out += output_target();
            break;
        case 1:
            *out += fp.rpt_base;
            break;
        case 2:
            *out += number_text(rpt.appr_doc);
            break;
        case 3:
            *out += number_text(rpt.rappr_doc);
            break;
        case 4:
            *out += number_text(rpt.client_doc);
            break;
        case 5:
            *out += setting_letter(st.order_f);
            break;
        case 6:
            if (const char* t = std::getenv("TEMP")) *out += t;
            break;
        case 7:
            *out += command_text(pcd.def.cmd[CMD_ALIGN_START]);
            break;
        case 8:
            *out += command_text(pcd.def.cmd[CMD_ALIGN_END]).substr(0, 1);
            break;
        case 9:
            *out += std::to_string(st.prtline);
            break;
        case 10:
            *out += 'N';
            break;
        case 11:
            *out += '1';
            break;
        default:
            *out += comparable_has_address() ? "TRUE" : "FALSE";
            break;
    }
    return true;
}

// A variable of the first pass at `name` (just after its opening
// ampersand): its expansion appended, *used the characters it took.
// 0 not a variable of this pass, 1 expanded, -1 the expansion failed.
int first_pass_variable(const char* name, std::string* out, size_t* used) {
    for (const BlockPair& bp : BLOCK_PAIRS) {
        char var[16];
        size_t n = std::strlen(bp.name);
        for (size_t i = 0; i < n; i++) var[i] = (char)upcase((unsigned char)bp.name[i]);
        var[n] = AMP;
        var[n + 1] = 0;
        if (!starts_with(name, var)) continue;
        *used = n + 1;
        return pair_path(pair_for(bp.offset, name + n + 1), out) ? 1 : -1;
    }
    return other_variable(name, out, used) ? 1 : 0;
}

// A photo variable at `name` (just after its ampersand): its expansion,
// *used the characters it took; false when `name` is none of them.
bool photo_variable(const char* name, std::string* out, size_t* used) {
    static const char* const KINDS[] = {"PHOTOBG", "PHOTOFG", "PHOTO"};
    for (int k = 0; k < 3; k++) {
        size_t n = std::strlen(KINDS[k]);
        if (!starts_with(name, KINDS[k])) continue;
        int photo = name[n] - '0';
        if (photo < 1 || photo > PHOTO_PAGES || name[n + 1] != AMP) continue;
        *used = n + 2;
        if (k == 0) {
            *out = photo_background_code(photo);
        } else if (k == 1) {
            *out = photo_picture_code(photo);
        } else {
            bool ok = photo_has_text(photo) && !photo_picture_code(photo).empty() &&
                      write_photo_data(photo);
            *out = ok ? "TRUE" : "FALSE";
        }
        return true;
    }
    return false;
}

// The second pass; `quote`: the expansions of a system command.
int second_pass(const char* text, char* result, int size, bool quote) {
    std::string res;
    bool substituted = false, failed = false;
    size_t limit = (size_t)(size > 2 ? size - 2 : 0);
    for (const char* p = text; *p && !failed;) {
        if (*p != AMP) {
            res += *p++;
        } else if (p[1] == AMP) {
            res += AMP;
            p += 2;
            substituted = true;
        } else {
            std::string expansion;
            size_t used = 0;
            if (!photo_variable(p + 1, &expansion, &used)) {
                failed = true;
                break;
            }
            append(&res, expansion, quote);
            p += 1 + used;
            substituted = true;
        }
        if (res.size() > limit) failed = true;
    }
    if (failed) {
        warning("hard_replace() block %d, com %d <%.35s>", st.block, st.command, text);
        result[0] = 0;
        return REPLACE_FAILED;
    }
    std::memcpy(result, res.c_str(), res.size() + 1);
    return substituted ? REPLACED : UNCHANGED;
}

}  // namespace

int hard_replace(const char* text, char* result, int size) {
    return second_pass(text, result, size, text[0] == SYSTEM_COMMAND);
}

int replace(const char* source, char* result, int size) {
    if (size > REPLACE_SIZE) fatal("replace() hstr[] to small");
    result[0] = 0;
    if (!*source || !std::strchr(source, AMP)) return UNCHANGED;
    bool quote = source[0] == SYSTEM_COMMAND;
    std::string res;
    size_t limit = (size_t)(size > 2 ? size - 2 : 0);
    bool failed = false;
    for (const char* p = source; *p && !failed;) {
        if (*p != AMP) {
            res += *p++;
        } else if (p[1] == AMP) {
            res += AMP;
            p += 2;
        } else {
            size_t used = 0;
            std::string expansion;
            int got = first_pass_variable(p + 1, &expansion, &used);
            if (got < 0) {
                failed = true;
            } else if (got > 0) {
                // What a variable gave is text, not syntax: its ampersands
                // (a printer's escape sequence, a file name) are doubled,
                // so that the second pass gives them back as they are.
                append(&res, doubled_ampersands(expansion), quote);
                p += 1 + used;
            } else {
                // Not a name of this pass: kept whole for the second pass.
                const char* close = std::strchr(p + 1, AMP);
                if (!close) {
                    failed = true;
                } else {
                    res.append(p, (size_t)(close - p + 1));
                    p = close + 1;
                }
            }
        }
        if (res.size() > limit) failed = true;
    }
    if (failed) {
        warning("replace() block %d, com %d <%.35s>", st.block, st.command, source);
        return REPLACE_FAILED;
    }
    char work[WORK_SIZE];
    std::memcpy(work, res.c_str(), res.size() + 1);
    if (second_pass(work, result, size, quote) == REPLACE_FAILED) return REPLACE_FAILED;
    return REPLACED;
}
