// Loading and saving the report file, and the start-up loads of both
// programs.  Values are read and written a byte at a time through the
// 4096-byte io_buf; the header is built byte by byte at its named offsets.
//
// Saving never puts the previous report at risk: the new file is written
// beside the report under a name of its own, committed to the disk, and only
// then renamed over the old one (the platform's safe save).  A failure
// anywhere leaves the old file, and its backup, as they were.
#include "report/report_file.h"

#include <cstring>
#include <string>

#include "lib/fatal.h"
#include "lib/keyboard.h"
#include "lib/logon.h"
#include "lib/paths.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "platform/dosfs.h"

ReportFile rpt;

namespace {

const char BLANKS76[] =
    "                                                                            ";

bool has_form_tag(const uint8_t* hdr) {
    return std::memcmp(hdr + HDR_FORM_TAG, RPT_FORM_TAG, FORM_TAG_SIZE) == 0;
}

// The header says it is a report of this form, but of a version that could
// not be read: the user must convert it with the maintenance program.
bool is_old_version(const uint8_t* hdr) {
    return hdr[HDR_VERSION] != RPT_VERSION && has_form_tag(hdr);
}

void put_word(uint8_t* hdr, int off, uint16_t w) {
    hdr[off] = uint8_t(w & 0xFF);
    hdr[off + 1] = uint8_t(w >> 8);
}

void clear_docs() {
    rpt.client_doc = rpt.appr_doc = rpt.rappr_doc = 0;
}

void take_docs() {
    rpt.client_doc = hdr_word(rpt.in_hdr, HDR_CLIENT_DOC);
    rpt.appr_doc = hdr_word(rpt.in_hdr, HDR_APPR_DOC);
    rpt.rappr_doc = hdr_word(rpt.in_hdr, HDR_RAPPR_DOC);
}

// The position bytes of the outgoing header.
void put_position(uint8_t* hdr) {
    if (!rpt.position) {
        std::memcpy(hdr + HDR_POS_SECTION, rpt.in_hdr + HDR_POS_SECTION, 3);
        return;
    }
    int section = 0, page = 0, field = -1;
    rpt.position(&section, &page, &field);
    hdr[HDR_POS_SECTION] = uint8_t(section > 0 && section < 256 ? section : 0);
    hdr[HDR_POS_PAGE] = uint8_t(page);
    hdr[HDR_POS_FIELD] = field < 0 ? POS_NONE : uint8_t(field);
}

// Drive letter whose free space decides whether the report fits: the path's
// own drive, else the current one.
int path_drive(const char* path) {
    if (path[0] && path[1] == ':') return (unsigned char)path[0];
    return 'A' + getdrive();
}

// The report's claim while this program has it open.
DosClaim claim;

// Step 2 of saving: room for the report on its drive, or the user's word to
// go on without it.  0 abandon the save, 1 write.
int room_to_save(const char* path) {
    for (;;) {
        int letter = path_drive(path);
        uint32_t free_bytes =
            (uint32_t)(rpt.free_space ? rpt.free_space(letter) : diskfree(letter));
        if (free_bytes >= (uint32_t)rptsize()) return 1;
        putstr(24, 0, "Disk Full!: A=Abort/R=Retry ", 9);
        gotorc(24, 27);
        beep();
        int answer = getchoice("AR\r", 1);
        putstr(24, 0, BLANKS76, 11);
        if (answer == 'A') return 0;
    }
}

// Write header, separator, values and check byte.  1 ok, 0 failure.
int write_report(FILE* f) {
    makehdr();
    rpt.s = 0;
    if (std::fwrite(rpt.out_hdr, 1, RPT_HDR_SIZE, f) != (size_t)RPT_HDR_SIZE) return 0;
    if (std::putc(RPT_SEPARATOR, f) == EOF) return 0;
    if (!writeall(f)) return 0;
    if (std::fseek(f, HDR_CHECKSUM, SEEK_SET) != 0) return 0;
    if (std::putc(rpt.s % 255, f) == EOF) return 0;
    return std::ferror(f) == 0;
}

}  // namespace

bool checksum_ok() {
    return rpt.s % 255 == rpt.in_hdr[HDR_CHECKSUM];
}

FILE* rpt_open(const char* path, const char* mode, bool shared_buffer) {
    if (!dos_device_name(path).empty()) return nullptr;
    int err = 0;
    FILE* f = dos_fopen(path, mode, &err);
    if (f && shared_buffer && lib.io_buf) std::setvbuf(f, (char*)lib.io_buf, _IOFBF, IO_BUF_SIZE);
    return f;
}

int readvalue(FILE* f, char* out, int width, uint8_t* sum) {
    int n = 0;
    int ok = 1;
    for (;;) {
        int c = std::getc(f);
        if (c == EOF || c == 0xFF) {
            ok = 0;
            break;
        }
        if (sum) sum_byte(sum, (uint8_t)c);
        if (c == 0) break;
        if (out && n < width) out[n++] = (char)c;
    }
    if (out) out[n] = 0;
    return ok;
}

int readheader(FILE* f, uint8_t* hdr, ConvNode** list) {
    freelist(list);
    uint8_t buf[RPT_HDR_SIZE];
    if (std::fread(buf, 1, RPT_HDR_SIZE, f) != (size_t)RPT_HDR_SIZE) return 0;
    std::memcpy(hdr, buf, RPT_HDR_SIZE);
    if (!has_form_tag(hdr)) return 0;
    *list = buildconv(hdr[HDR_VERSION], RPT_VERSION, conv_table);
    if (hdr[HDR_VERSION] != RPT_VERSION && !*list) return 0;
    if (std::getc(f) != RPT_SEPARATOR) {
        freelist(list);
        return 0;
    }
    return 1;
}

int readtable(FILE* f, int table) {
    for (field_def* fd = form_tables[table]; fd->ftype != FT_END; fd++) {
        if (conv_absent(&rpt.conv, rpt.field_no)) {
            if (fd->fval) fd->fval[0] = 0;
        } else if (!readvalue(f, fd->fval, field_width(*fd), &rpt.s)) {
            return 0;
        }
        rpt.field_no++;
    }
    return 1;
}

int readall(FILE* f) {
    for (int t = 0; t < NUM_TABLES; t++)
        if (!readtable(f, t)) return 0;
    return 1;
}

int writetable(FILE* f, int table) {
    for (const field_def* fd = form_tables[table]; fd->ftype != FT_END; fd++) {
        int len = value_len(*fd);
        for (int i = 0; i < len; i++) {
            // A value holds only what the editors let the user type; any
            // other byte (a 0xFF would end the value for the reader) is
            // stored as a blank, so that every report written reads back whole.
            uint8_t c = (uint8_t)fd->fval[i];
            if (c < 32 || c > 126) c = ' ';
            if (std::putc(c, f) == EOF) return 0;
            sum_byte(&rpt.s, c);
        }
        if (std::putc(0, f) == EOF) return 0;
    }
    return 1;
}

int writeall(FILE* f) {
    for (int t = 0; t < NUM_TABLES; t++)
        if (!writetable(f, t)) return 0;
    return 1;
}

int peekrpt(const char* path, uint8_t* hdr, PeekValue* values, int count) {
    std::memset(hdr, 0, RPT_HDR_SIZE);
    for (int i = 0; i < count; i++)
        if (values[i].size > 0) values[i].out[0] = 0;
    FILE* f = rpt_open(path, "rb");
    if (!f) return PEEK_BAD;
    ConvNode* conv = nullptr;
    int ok = readheader(f, hdr, &conv);
    int number = 0, next = 0;
    for (int t = 0; ok && t < NUM_TABLES; t++) {
        for (const field_def* fd = form_tables[t]; ok && fd->ftype != FT_END; fd++, number++) {
            PeekValue* want = next < count && values[next].number == number ? &values[next++] : nullptr;
            if (conv_absent(&conv, number)) continue;  // an older file lacks it: it stays empty
            if (!want || want->size <= 0) {
                ok = readvalue(f, nullptr, 0, nullptr);
                continue;
            }
            int width = field_width(*fd) < want->size - 1 ? field_width(*fd) : want->size - 1;
            ok = readvalue(f, want->out, width, nullptr);
        }
    }
    freelist(&conv);
    std::fclose(f);
    if (ok) return PEEK_OK;
    return is_old_version(hdr) ? PEEK_OLD : PEEK_BAD;
}

void makehdr() {
    uint8_t* h = rpt.out_hdr;
    std::memset(h, 0, RPT_HDR_SIZE);
    std::memcpy(h + HDR_FORM_TAG, RPT_FORM_TAG, FORM_TAG_SIZE);
    h[HDR_VERSION] = RPT_VERSION;
    put_word(h, HDR_CLIENT_DOC, rpt.client_doc);
    put_word(h, HDR_APPR_DOC, rpt.appr_doc);
    put_word(h, HDR_RAPPR_DOC, rpt.rappr_doc);
    put_position(h);
    size_t len = strnlen(rpt.state_line, STATE_LINE_SIZE);
    if (len < (size_t)STATE_LINE_SIZE) std::memcpy(h + HDR_STATE_LINE, rpt.state_line, len);
    std::memcpy(h + HDR_KEEP_TEXT, rpt.in_hdr + HDR_KEEP_TEXT, KEEP_TEXT_SIZE + 2);
    h[HDR_CHECKSUM] = 0;
}

int loadrpt(const char* path) {
    rpt.field_no = 0;
    freelist(&rpt.conv);
    // A file that cannot be read leaves no header behind: its verdict
    // (conversion notice or new report) must not come from an earlier file.
    std::memset(rpt.in_hdr, 0, RPT_HDR_SIZE);
    FILE* f = rpt_open(path, "rb");
    if (!f) return 1;
    rpt.s = 0;
    int ok = readheader(f, rpt.in_hdr, &rpt.conv) && readall(f);
    freelist(&rpt.conv);
    std::fclose(f);
    return ok ? 0 : 1;
}

int saverpt(const char* path, const char* backup) {
    if (!path) return 1;
    // The caller's paths may live in a buffer that saving reuses.
    std::string target = path, keep = backup ? backup : "";
    putstr(24, 0, "                      ", 11);
    putstr(24, 1, "Saving...", 5);
    if (!room_to_save(target.c_str())) return 0;

    DosSave save;
    if (dos_save_begin(target.c_str(), backup ? keep.c_str() : nullptr, &save) != DOS_OK) return 1;
    if (lib.io_buf) std::setvbuf(save.f, (char*)lib.io_buf, _IOFBF, IO_BUF_SIZE);
    if (!write_report(save.f)) {
        dos_save_abort(&save);
        return 1;
    }
    return dos_save_commit(&save) == DOS_OK ? 0 : 1;
}

int claimrpt(const char* path, const char* backup, const char* addendum) {
    int err = dos_claim(path, &claim);
    if (err == DOSERR_SHARING) return 1;
    // Only the holder of the claim may clear what crashed saves left: no
    // other program can be in the middle of saving this report.
    if (err == DOS_OK) {
        dos_save_leftovers(path);
        if (backup) dos_save_leftovers(backup);
        if (addendum) dos_save_leftovers(addendum);
    }
    return 0;
}

void releaserpt() { dos_unclaim(&claim); }

int startrpt(const char* path, ResumeInfo* r) {
    r->pos_valid = 0;
    r->resume_section = -1;
    r->resume_page = 0;
    r->saved_field = -1;
    clear_docs();
    if (loadrpt(path) != 0) {
        if (is_old_version(rpt.in_hdr)) {
            char msg[80];
            std::snprintf(msg, sizeof msg, "First Run Maint to Convert Old %.4s File.",
                          blk_text(BLK_RPT_EXT));
            exit_msg(1, msg);
        }
        std::memcpy(rpt.in_hdr + HDR_FORM_TAG, RPT_FORM_TAG, FORM_TAG_SIZE);
        rpt.in_hdr[HDR_VERSION] = RPT_VERSION;
        clearvalues();
        return 0;
    }
    if (!checksum_ok()) return 1;
    take_docs();
    int section = rpt.in_hdr[HDR_POS_SECTION];
    if (section >= 'A' && section <= 'H') {
        r->pos_valid = 1;
        r->resume_section = section;
        r->resume_page = rpt.in_hdr[HDR_POS_PAGE];
        r->saved_field = rpt.in_hdr[HDR_POS_FIELD];
    }
    return 1;
}

int checkrpt(const char* path, const char* name) {
    clear_docs();
    if (loadrpt(path) != 0) {
        if (is_old_version(rpt.in_hdr)) {
            char msg[160];
            std::snprintf(msg, sizeof msg, "First Run Maint to Convert Old %.4s File (%s).",
                          blk_text(BLK_RPT_EXT), name);
            putstr(23, 0, msg, 10);
            beep();
            getkey();
            putstr(23, 0, BLANKS76, 11);
        }
        return 1;
    }
    if (checksum_ok()) take_docs();
    return 0;
}

const char* report_form_tag() {
    static char tag[FORM_TAG_SIZE];
    std::memcpy(tag, rpt.in_hdr + HDR_FORM_TAG, FORM_TAG_SIZE - 1);
    tag[FORM_TAG_SIZE - 1] = 0;
    return tag;
}

void stored_stateline(char* out) {
    size_t len = strnlen((const char*)rpt.in_hdr + HDR_STATE_LINE, STATE_LINE_SIZE - 1);
    std::memcpy(out, rpt.in_hdr + HDR_STATE_LINE, len);
    out[len] = 0;
}
