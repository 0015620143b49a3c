// The print queue file (see queue.h).
#include "formprt/queue.h"

#include <cstdio>

#include "formprt/messages.h"
#include "lib/names.h"
#include "platform/dosfs.h"

namespace {

// The line end this program writes (see queue.h).
constexpr const char LINE_END[] = "\r\n";

std::string unmarked(const std::string& line) {
    std::string s = line;
    if (!s.empty()) s[0] = char((unsigned char)s[0] & ~QUEUE_DONE);
    return s;
}

// Set or clear the mark of line `n` in `lines`; false when nothing changed.
// A line whose first byte is, or would become, a line end (CR, LF, 0x8A,
// 0x8D) is left as it is: marked or not, it would fall apart.
bool set_mark(std::vector<std::string>* lines, size_t n, bool done) {
    std::string& s = (*lines)[n];
    if (s.empty() || queue_marked(s) == done) return false;
    unsigned char low = (unsigned char)s[0] & ~QUEUE_DONE;
    if (low == '\r' || low == '\n') return false;
    s[0] = char(done ? low | QUEUE_DONE : low);
    return true;
}

void write_failed(const std::string& path, int err) {
    warning("Error writing %s (DOS error %d): the print queue stops here", path.c_str(), err);
}

}  // namespace

namespace {

// The lines of the file, and where each starts in it.
bool read_lines(const std::string& path, std::vector<std::string>* lines,
                std::vector<long>* starts) {
    lines->clear();
    if (starts) starts->clear();
    int err = 0;
    FILE* f = dos_fopen(path.c_str(), "rb", &err);
    if (!f) return false;
    std::string bytes;
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    // CR LF or LF alone: the CRs before the LF go with the end.
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\n', at);
        size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos) end = bytes.size();
        size_t stop = end;
        while (stop > at && bytes[stop - 1] == '\r') stop--;
        lines->emplace_back(bytes, at, stop - at);
        if (starts) starts->push_back((long)at);
        at = next;
    }
    return ok;
}

// Write the first byte of the line that starts at `at` in place.
int write_first_byte(const std::string& path, long at, char byte) {
    int err = 0;
    FILE* f = dos_fopen(path.c_str(), "r+b", &err);
    if (!f) return err;
    err = std::fseek(f, at, SEEK_SET) != 0 || std::fputc((unsigned char)byte, f) == EOF
              ? DOSERR_WRITE_FAULT
              : dos_fcommit(f);
    if (std::fclose(f) != 0 && !err) err = DOSERR_WRITE_FAULT;
    return err;
}

}  // namespace

bool queue_read(const std::string& path, std::vector<std::string>* lines) {
    return read_lines(path, lines, nullptr);
}

int queue_write(const std::string& path, const std::vector<std::string>& lines) {
    DosSave save;
    int err = dos_save_begin(path.c_str(), nullptr, &save);
    if (err != DOS_OK) return err;
    for (const std::string& line : lines) {
        std::fwrite(line.data(), 1, line.size(), save.f);
        std::fputs(LINE_END, save.f);
    }
    if (std::ferror(save.f)) {
        dos_save_abort(&save);
        return DOSERR_WRITE_FAULT;
    }
    return dos_save_commit(&save);
}

std::string queue_report_name(const std::string& line) {
    std::string text = unmarked(line);
    if (text.empty() || text.size() > (size_t)QUEUE_LINE_MAX) return "";
    char name[QUEUE_LINE_MAX + 1];
    if (check_report_name(text.c_str(), "", name, sizeof name)) return "";
    return name;
}

int queue_mark(const std::string& path, size_t n, const std::string& line,
               std::vector<std::string>* lines) {
    std::vector<long> starts;
    if (!read_lines(path, lines, &starts)) return DOSERR_FILE_NOT_FOUND;
    std::string text = unmarked(line);
    if (n >= lines->size() || unmarked((*lines)[n]) != text) {
        n = 0;
        while (n < lines->size() && (queue_marked((*lines)[n]) || (*lines)[n] != text)) n++;
        if (n == lines->size()) return DOS_OK;  // gone meanwhile: nothing to mark
    }
    if (!set_mark(lines, n, true)) return DOS_OK;
    return write_first_byte(path, starts[n], (*lines)[n][0]);
}

int queue_clear_marks(const std::string& path) {
    std::vector<std::string> lines;
    if (!queue_read(path, &lines)) return DOSERR_FILE_NOT_FOUND;
    bool changed = false;
    for (size_t i = 0; i < lines.size(); i++) changed |= set_mark(&lines, i, false);
    return changed ? queue_write(path, lines) : DOS_OK;
}

bool work_queue(const std::string& path, const std::function<void(const std::string&)>& print) {
    std::vector<std::string> lines;
    if (!queue_read(path, &lines)) return false;
    // Lines queued while the queue is worked through are printed too: the
    // file is read again for every mark.
    for (size_t i = 0; i < lines.size(); i++) {
        if (queue_marked(lines[i]) || lines[i].empty()) continue;
        std::string line = lines[i];
        std::string name = queue_report_name(line);
        if (!name.empty()) print(name);
        int err = queue_mark(path, i, line, &lines);
        if (err != DOS_OK) {
            // The marks written stay: the next pass goes on after them.
            write_failed(path, err);
            return true;
        }
    }
    int err = queue_clear_marks(path);
    if (err != DOS_OK && err != DOSERR_FILE_NOT_FOUND) write_failed(path, err);
    return true;
}
