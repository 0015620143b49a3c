// The addendum file: one per report, beside it in the addendum directory
// (the DEFAULTS report's in the defaults directory).  A version byte, then
// for each section its lines in chain order as records: a length byte L,
// then prev and next (little-endian words, the indexes at the time of
// writing), the text, a NUL, the flags and the reserved byte; L is the
// text's length plus 7.  A section without text of its own is one empty
// record.  Files of version 1 lack the beginning addenda and the last two
// sections, which take the DEFAULTS text.
//
// Reading trusts nothing: a record is read whole or not at all, a length
// byte that no record can have ends the reading as a short record does,
// and the sections after a record that could not be read are not looked
// for in what follows (they would be someone else's records): they take
// the DEFAULTS text as sections a file lacks do.  Writing goes through the
// safe save, so a crash or a full disk never leaves a half-written file.
#include <cstdio>
#include <cstring>

#include "forment/addendum.h"
#include "forment/forment.h"
#include "forment/report_io.h"
#include "lib/logon.h"
#include "lib/paths.h"
#include "lib/state.h"
#include "platform/dosfs.h"
#include "report/convert.h"

namespace {

// Version 1 had neither the beginning addenda (section 0) nor the last two
// sections.
const ConvRow ADD_CONV_TABLE[] = {{1, 0, 1}, {1, 4, 2}, {0, 0, 0}};

const char DEFAULTS_NAME[] = "DEFAULTS";

// An addendum file's path in a directory pair, for a report name.
const char* path_in(int pair, const char* name, char* out, size_t size) {
    const char* p = makepath(pair_drive(pair), pair_dir(pair), name);
    return report_side_path(out, size, p, 'A');
}

// Open the file named by a report name in defpath, else in addpath (the
// DEFAULTS addendum is looked for in both).
FILE* open_in_either(const char* name) {
    char path[RPT_PATH_SIZE];
    for (int pair : {BLK_DEFPATH, BLK_ADDPATH}) {
        if (!path_in(pair, name, path, sizeof path)) continue;
        int err = 0;
        if (FILE* f = dos_fopen(path, "rb", &err)) return f;
    }
    return nullptr;
}

FILE* open_for_reading(int from_defaults, const char* path) {
    int err = 0;
    if (path) return dos_device_name(path).empty() ? dos_fopen(path, "rb", &err) : nullptr;
    if (from_defaults || is_defaults_report(fe.rpt_name))
        return open_in_either(from_defaults ? DEFAULTS_NAME : fe.rpt_name);
    const char* own = addendum_path();
    return own ? dos_fopen(own, "rb", &err) : nullptr;
}

int16_t word_at(const uint8_t* b) {
    return (int16_t)(uint16_t)(b[0] | b[1] << 8);
}

struct Record {
    int16_t prev, next;
    char text[LINE_TEXT_SIZE];
    uint8_t flags, reserved;
};

// One record, read whole; false when the file ends inside it or its length
// byte is one no record can have.
bool read_record(FILE* f, Record* r) {
    int len = std::getc(f);
    if (len < ADD_RECORD_FIXED || len > ADD_RECORD_MAX) return false;
    uint8_t b[ADD_RECORD_MAX];
    if (std::fread(b, 1, (size_t)len, f) != (size_t)len) return false;
    r->prev = word_at(b);
    r->next = word_at(b + 2);
    int text_len = len - ADD_RECORD_FIXED;
    int n = 0;
    while (n < text_len && b[4 + n]) n++;
    std::memcpy(r->text, b + 4, (size_t)n);
    r->text[n] = 0;
    r->flags = b[len - 2];
    r->reserved = b[len - 1];
    return true;
}

// How reading one section of the file ended.
enum SectionEnd {
    SEC_READ,      // its records were read
    SEC_EMPTY,     // it was saved without text of its own
    SEC_BROKEN,    // a record could not be read: the rest of the file is not trusted
};

// Read the records of one section; `keep` false skips them.  Lines of the
// DEFAULTS file are marked as default lines, those of its first paragraph
// also with the Alt-M mark.
SectionEnd read_section(FILE* f, int section, bool keep, bool defaults_file, bool mark_end) {
    bool first = true, first_para = true, out_of_lines = false;
    int last = -1;
    SectionEnd end = SEC_READ;
    for (;;) {
        Record r;
        if (!read_record(f, &r)) {
            end = SEC_BROKEN;
            break;
        }
        bool empty_record = first && !r.text[0] && r.prev == -1 && r.next == -1;
        first = false;
        if (empty_record) {
            end = SEC_EMPTY;
            break;
        }
        // A section whose lines ran out skips the rest of its records, so
        // that the next section starts at its own.
        if (keep && !out_of_lines) {
            int n = take_line();
            if (n < 0) {
                out_of_lines = true;
            } else {
                textline& t = line_at(n);
                std::memcpy(t.text, r.text, sizeof t.text);
                t.flags = r.flags;
                t.reserved = r.reserved;
                if (defaults_file) {
                    t.flags |= TL_DEFAULT;
                    if (first_para) t.flags |= TL_ALT_M;
                    if (t.flags & TL_PARA_END) first_para = false;
                }
                if (last < 0)
                    adm.section_head[section] = (int16_t)n;
                else
                    link_after(last, n);
                last = n;
            }
        }
        if (r.next == -1) break;
    }
    if (mark_end && last >= 0) line_at(last).flags |= TL_PARA_END;
    return end;
}

// Every section asked for that has no line gets one empty line.
void give_empty_lines(int only_section) {
    for (int s = 0; s < ADD_SECTIONS; s++) {
        if ((only_section >= 0 && s != only_section) || adm.section_head[s] >= 0) continue;
        int n = take_line();
        if (n >= 0) adm.section_head[s] = (int16_t)n;
    }
}

}  // namespace

const char* addendum_path() {
    static char path[RPT_PATH_SIZE];
    int pair = is_defaults_report(fe.rpt_name) ? BLK_DEFPATH : BLK_ADDPATH;
    return path_in(pair, fe.rpt_name, path, sizeof path);
}

void read_addendum(int from_defaults, int only_section, const char* path) {
    const bool own = !from_defaults && !path;
    const bool defaults_file = from_defaults && !path;
    if (own) adm.damaged = false;
    FILE* f = open_for_reading(from_defaults, path);
    int version = f ? std::getc(f) : EOF;
    ConvNode* conv = nullptr;
    bool readable = version == ADD_FILE_VERSION;
    if (version != EOF && !readable) {
        conv = buildconv(version, ADD_FILE_VERSION, ADD_CONV_TABLE);
        readable = conv != nullptr;
    }
    if (!readable) {
        // No file, an empty one or one of a version this program does not
        // know: the report's own sections come from DEFAULTS.
        if (f) std::fclose(f);
        if (own) {
            adm.damaged = version != EOF;
            read_addendum(1, -1, nullptr);
        }
        give_empty_lines(only_section);
        return;
    }

    // Sections that take the DEFAULTS text are filled once the file is
    // read, so that a section's own text is never crowded out of the pool
    // by boilerplate.
    bool from_defaults_later[ADD_SECTIONS] = {};
    bool trusted = true;
    for (int s = 0; s < ADD_SECTIONS; s++) {
        bool wanted = only_section < 0 || only_section == s;
        if (wanted) release_section(s);
        bool lacking = conv_absent(&conv, s) || !trusted;
        SectionEnd end = SEC_EMPTY;
        if (!lacking) {
            end = read_section(f, s, wanted, defaults_file, from_defaults != 0);
            if (end == SEC_BROKEN) {
                trusted = false;
                if (own) adm.damaged = true;
                end = SEC_READ;   // the section keeps what could be read of it
            }
        }
        if (wanted && !defaults_file && end == SEC_EMPTY) from_defaults_later[s] = true;
    }
    freelist(&conv);
    std::fclose(f);
    for (int s = 0; s < ADD_SECTIONS; s++)
        if (from_defaults_later[s]) read_addendum(1, s, nullptr);
    give_empty_lines(only_section);
}

int save_addendum_file(const char* path) {
    bool has_text[ADD_SECTIONS];
    bool any = false;
    for (int s = 0; s < ADD_SECTIONS; s++) {
        int n = first_text_line(s, 1);
        has_text[s] = n >= 0 && !(line_at(n).next < 0 && !line_at(n).text[0]);
        any = any || has_text[s];
    }
    if (!any) {
        // Nothing of the report's own: no file, so that the DEFAULTS text is
        // taken afresh at the next start.
        int err = dos_delete(path);
        return err == DOS_OK || err == DOSERR_FILE_NOT_FOUND || err == DOSERR_PATH_NOT_FOUND ? 0 : 1;
    }
    DosSave save;
    if (dos_save_begin(path, nullptr, &save) != DOS_OK) return 1;
    if (lib.io_buf) std::setvbuf(save.f, (char*)lib.io_buf, _IOFBF, IO_BUF_SIZE);
    FILE* f = save.f;
    auto record = [f](const textline& t, int16_t prev, int16_t next) {
        size_t len = strnlen(t.text, LINE_TEXT_MAX);
        uint8_t b[ADD_RECORD_MAX + 1];
        b[0] = (uint8_t)(len + ADD_RECORD_FIXED);
        b[1] = (uint8_t)(prev & 0xFF);
        b[2] = (uint8_t)((uint16_t)prev >> 8);
        b[3] = (uint8_t)(next & 0xFF);
        b[4] = (uint8_t)((uint16_t)next >> 8);
        std::memcpy(b + 5, t.text, len);
        b[5 + len] = 0;
        b[6 + len] = t.flags;
        b[7 + len] = t.reserved;
        std::fwrite(b, 1, len + ADD_RECORD_FIXED + 1, f);
    };
    std::putc(ADD_FILE_VERSION, f);
    for (int s = 0; s < ADD_SECTIONS; s++) {
        int head = adm.section_head[s];
        if (!has_text[s]) {
            textline empty{};
            empty.prev = empty.next = -1;
            if (head >= 0) {
                empty.flags = line_at(head).flags;
                empty.reserved = line_at(head).reserved;
            }
            record(empty, -1, -1);
            continue;
        }
        for (int n = head; n >= 0; n = line_at(n).next) record(line_at(n), line_at(n).prev, line_at(n).next);
    }
    if (std::ferror(f)) {
        dos_save_abort(&save);
        return 1;
    }
    return dos_save_commit(&save) == DOS_OK ? 0 : 1;
}

int write_addendum() {
    char path[RPT_PATH_SIZE];
    const char* p = addendum_path();
    if (!p) return 1;
    std::snprintf(path, sizeof path, "%s", p);
    while (save_addendum_file(path) != 0)
        if (!retry_after_error(path)) return 1;
    return 0;
}
