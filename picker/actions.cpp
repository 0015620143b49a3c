// Reports on disk: names, side files, copies, the archive and the command
// lines.  Files are copied the way reports are saved (the file layer's safe
// save): the new file is written whole beside its place and committed to
// the disk, and only then takes its name, which is looked at once more just
// before; so a copy is never seen half written and never replaces anything.
#include "picker/actions.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "lib/block.h"
#include "lib/logon.h"
#include "lib/names.h"
#include "lib/paths.h"
#include "lib/strings.h"
#include "platform/dosfs.h"
#include "report/report_file.h"

namespace {

constexpr size_t CMD_MAX = AREA_CMD_SIZE - 2;
constexpr unsigned COPY_CHUNK = 4096;
constexpr int PATH_SIZE = 80;

// Where each of a report's files lives: the folder of an ordinary report
// and the folder of the DEFAULTS report.
struct Side {
    unsigned bit;
    char letter;  // 0: the report itself
    int pair, defaults_pair;
};
constexpr Side SIDES[] = {
    {SIDE_REPORT, 0, BLK_DATPATH, BLK_DEFPATH},
    {SIDE_ADDENDUM, 'A', BLK_ADDPATH, BLK_DEFPATH},
    {SIDE_DOCUMENTS, 'D', BLK_DOCPATH, BLK_DOCPATH},
    {SIDE_BACKUP, 'K', BLK_DATPATH, BLK_DEFPATH},
    {SIDE_DRAWING, 'P', BLK_PIMPATH, BLK_DEFPATH},
    {SIDE_QUEUE, 'Q', BLK_DATPATH, BLK_DEFPATH},
    {SIDE_PRINT_DATA, 'S', BLK_DATPATH, BLK_DEFPATH},
    {SIDE_PHOTO_DATA, '!', BLK_DATPATH, BLK_DEFPATH},
};

const Side* side_of(unsigned bit) {
    for (const Side& s : SIDES)
        if (s.bit == bit) return &s;
    return &SIDES[0];
}

// A side file's path: the report's name in the side file's folder, its
// extension the report extension with the last character replaced; "" when
// it does not fit a DOS path.
std::string side_path(int pair, const char* name, char letter) {
    const char* path = makepath(pair_drive(pair), pair_dir(pair), name);
    if (!path || !letter) return path ? path : "";
    char ext[4], out[PATH_SIZE];
    std::snprintf(ext, sizeof ext, "%s", blk_text(BLK_RPT_EXT));
    size_t n = std::strlen(ext);
    ext[n ? n - 1 : 0] = letter;
    ext[n ? n : 1] = 0;
    return sidepath(out, sizeof out, path, ext) ? out : "";
}

const char* error_text(int err) {
    switch (err) {
        case DOSERR_FILE_NOT_FOUND: return "the file is not there";
        case DOSERR_PATH_NOT_FOUND: return "the folder is not there";
        case DOSERR_ACCESS_DENIED: return "access denied";
        case DOSERR_SHARING:
        case DOSERR_LOCK: return "the file is in use";
        case DOSERR_DISK_FULL: return "the disk is full";
        case DOSERR_WRITE_PROTECT: return "the disk is write-protected";
        case DOSERR_FILE_EXISTS: return "the name is taken";
        default: return "a disk error";
    }
}

// The reason a name cannot be a report's, or "".
std::string name_problem(const char* name) {
    char checked[DESK_NAME_SIZE];
    const char* why = check_report_name(name, "", checked, sizeof checked);
    return why ? std::string("Bad report name ") + name + ": " + why : "";
}

// Copy one file to a name that must be free: 0 or a DOS error.
int copy_file(const std::string& from, const std::string& to) {
    int src;
    int err = dos_open(from.c_str(), DOS_OPEN_READ | DOS_SHARE_DENY_WRITE, &src);
    if (err) return err;
    DosSave save;
    err = dos_save_begin(to.c_str(), nullptr, &save);
    std::vector<uint8_t> buf(COPY_CHUNK);
    for (unsigned got = 1; !err && got;) {
        err = dos_read(src, buf.data(), COPY_CHUNK, &got);
        if (!err && got && std::fwrite(buf.data(), 1, got, save.f) != got) err = DOSERR_WRITE_FAULT;
    }
    dos_close(src);
    // The name may have been taken while the copy was written.
    if (!err && dos_exists(to.c_str())) err = DOSERR_FILE_EXISTS;
    if (err) {
        dos_save_abort(&save);
        return err;
    }
    err = dos_save_commit(&save);
    // A copy in place whose folder could not be committed is taken away
    // again: a copy that failed leaves nothing, so the caller's undoing
    // (or a move's) finds the files as they were.
    if (err && save.placed) dos_delete(to.c_str());
    return err;
}

// Move one file to a name that must be free: a rename on its drive, a copy
// and a delete across drives.
int move_file(const std::string& from, const std::string& to) {
    int err = dos_rename(from.c_str(), to.c_str());
    if (err != DOSERR_NOT_SAME_DEVICE) return err;
    err = copy_file(from, to);
    if (err) return err;
    err = dos_delete(from.c_str());
    if (err) dos_delete(to.c_str());
    return err;
}

struct Pair {
    std::string from, to;
};

// The files of `sides` that exist, each with where it is to go (the
// folder of `to_name`'s own files, or the archive folder).  1 with the
// reason when the report is missing or a target is taken.
int plan(const char* name, const char* to_name, bool to_archive, unsigned sides,
         std::vector<Pair>* out, std::string* why) {
    out->clear();
    for (const Side& s : SIDES) {
        if (!(sides & s.bit)) continue;
        Pair p = {side_file(name, s.bit),
                  to_archive ? side_path(BLK_ARCPATH, to_name, s.letter) : side_file(to_name, s.bit)};
        if (p.from.empty() || p.to.empty()) {
            *why = std::string("The path of a file of ") + name + " is too long";
            return 1;
        }
        if (!dos_exists(p.from.c_str())) {
            if (s.bit != SIDE_REPORT) continue;
            *why = std::string(name) + " is not there any more";
            return 1;
        }
        if (dos_exists(p.to.c_str()) || !dos_device_name(p.to.c_str()).empty()) {
            *why = p.to + " already exists";
            return 1;
        }
        out->push_back(p);
    }
    return 0;
}

}  // namespace

std::string side_file(const char* name, unsigned side) {
    const Side* s = side_of(side);
    return side_path(is_defaults_report(name) ? s->defaults_pair : s->pair, name, s->letter);
}

int typed_report_name(const char* typed, char* name, std::string* why) {
    why->clear();
    if (!*typed) return 1;
    const char* ext = blk_text(BLK_RPT_EXT);
    const char* reason = check_report_name(typed, ext, name, DESK_NAME_SIZE);
    if (reason) {
        *why = std::string("Bad report name ") + typed + ": " + reason;
        return 1;
    }
    // The desk lists the reports of the report extension: another one would
    // be a report it never shows again.
    const char* dot = std::strchr(name, '.');
    std::string given = dot ? dot + 1 : "", want = ext;
    for (char& c : given) c = (char)upcase((unsigned char)c);
    for (char& c : want) c = (char)upcase((unsigned char)c);
    if (given != want) {
        *why = std::string("A report's name ends in .") + ext + ": " + typed;
        return 1;
    }
    return 0;
}

int copy_report(const char* from, const char* to, unsigned sides, std::string* why) {
    *why = name_problem(from);
    if (why->empty()) *why = name_problem(to);
    if (!why->empty()) return 1;
    std::vector<Pair> files;
    if (plan(from, to, false, sides, &files, why)) return 1;
    for (size_t i = 0; i < files.size(); i++) {
        int err = copy_file(files[i].from, files[i].to);
        if (!err) continue;
        // The new files are all ours: take them away again.
        for (size_t j = 0; j < i; j++) dos_delete(files[j].to.c_str());
        *why = "Cannot copy " + files[i].from + ": " + error_text(err);
        return 1;
    }
    return 0;
}

int archive_report(const char* name, std::string* why) {
    *why = name_problem(name);
    if (!why->empty()) return 1;
    std::vector<Pair> files;
    if (plan(name, name, true, SIDES_ALL, &files, why)) return 1;
    // Held for the whole move: FORMENT does not open the report meanwhile.
    DosClaim claim;
    if (dos_claim(files.front().from.c_str(), &claim) == DOSERR_SHARING) {
        *why = std::string(name) + " is in use at another station";
        return 1;
    }
    int failed = 0;
    for (size_t i = 0; i < files.size() && !failed; i++) {
        int err = move_file(files[i].from, files[i].to);
        if (!err) continue;
        for (size_t j = 0; j < i; j++) move_file(files[j].to, files[j].from);
        *why = "Cannot move " + files[i].from + " to the archive: " + error_text(err);
        failed = 1;
    }
    dos_unclaim(&claim);
    return failed;
}

bool report_in_use(const char* name) {
    DosClaim claim;
    int err = dos_claim(side_file(name, SIDE_REPORT).c_str(), &claim);
    dos_unclaim(&claim);
    return err == DOSERR_SHARING;
}

int new_report(const char* name, bool* from_defaults, std::string* why) {
    *from_defaults = false;
    why->clear();
    if (dos_exists(side_file(name, SIDE_REPORT).c_str())) {
        *why = std::string(name) + " already exists";
        return 1;
    }
    if (is_defaults_report(name)) return 0;
    std::string defaults = std::string("DEFAULTS.") + blk_text(BLK_RPT_EXT);
    std::string path = side_file(defaults.c_str(), SIDE_REPORT);
    if (!dos_exists(path.c_str())) return 0;
    uint8_t hdr[RPT_HDR_SIZE];
    if (peekrpt(path.c_str(), hdr, nullptr, 0) != PEEK_OK) {
        *why = defaults + " cannot be read: the new report starts empty";
        return 0;
    }
    if (copy_report(defaults.c_str(), name, SIDES_OF_NEW, why)) return 1;
    *from_defaults = true;
    return 0;
}

std::string forment_command(const char* name, bool create) {
    char cmd[AREA_CMD_SIZE];
    std::snprintf(cmd, sizeof cmd, "%s%s%s %s%s", prog_drive(BLK_THIS_PROG), prog_dir(BLK_THIS_PROG),
                  blk_text(BLK_THIS_PROG + PROG_NAME), name, create ? " create" : "");
    return std::string(cmd).substr(0, CMD_MAX);
}

std::string formprt_command(const char* name) {
    char cmd[AREA_CMD_SIZE];
    std::snprintf(cmd, sizeof cmd, "%s%s%s %s", prog_drive(BLK_PRINT_PROG), prog_dir(BLK_PRINT_PROG),
                  blk_text(BLK_PRINT_PROG + PROG_NAME), name);
    return std::string(cmd).substr(0, CMD_MAX);
}

std::string desk_command(const char* name, SortOrder sort) {
    // The name FORMENT chains to when a report is left: the desk comes back
    // under the same name whichever way the report was left.
    std::string cmd = blk_byte(BLK_ALT_SELECTOR) ? "onseta.exe" : "PICKR.EXE";
    if (name && *name) cmd += std::string(" ") + name;
    cmd += std::string(" /S:") + sort_letter(sort);
    return cmd;
}

char sort_letter(SortOrder sort) {
    return sort == SORT_NAME ? 'N' : sort == SORT_NUMBER ? 'F' : 'C';
}

bool sort_of_letter(char letter, SortOrder* sort) {
    switch (upcase((unsigned char)letter)) {
        case 'C': *sort = SORT_CHANGED; return true;
        case 'N': *sort = SORT_NAME; return true;
        case 'F': *sort = SORT_NUMBER; return true;
        default: return false;
    }
}
