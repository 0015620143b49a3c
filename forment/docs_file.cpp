// Reading and writing documents, scraps and block files.  Reading walks the
// file once through a stream; writing never changes a file in place: the
// new contents are written to a copy (the old documents copied over, the
// new or replacing one put where it belongs), which is committed and then
// takes the file's name in one step.  So neither a failing disk nor a crash
// can leave a library half rewritten.
#include "forment/docs_file.h"

#include <algorithm>
#include <cstring>

#include "lib/keyboard.h"
#include "lib/logon.h"
#include "platform/dosfs.h"

namespace {

constexpr size_t COPY_CHUNK = IO_BUF_SIZE;
// More text than the addendum can hold; a larger block file is read this far.
constexpr size_t BLOCK_TEXT_MAX = 1 << 20;

const char BAD_VERSION[] = "Error...Bad Document Version Number.";

// Files are read a byte at a time through the stream's buffer; one program
// thread uses a stream at a time, so without the stream's lock.
inline int next_byte(FILE* f) { return getc_unlocked(f); }

int get16(FILE* f, bool* ok) {
    int lo = next_byte(f), hi = next_byte(f);
    if (lo == EOF || hi == EOF) {
        *ok = false;
        return 0;
    }
    return (int16_t)(uint16_t)(lo | hi << 8);
}

void put16(FILE* f, int v) {
    std::fputc(v & 0xFF, f);
    std::fputc((v >> 8) & 0xFF, f);
}

// Documents files are never devices: a name such as "PRN.70D" is the
// printer to DOS, and reading "CON" would wait for the keyboard.
FILE* open_for_reading(const char* path, int* err) {
    if (!dos_device_name(path).empty()) {
        *err = DOSERR_ACCESS_DENIED;
        return nullptr;
    }
    return dos_fopen(path, "rb", err);
}

void write_strings(FILE* f, const DocStrings& strings) {
    int n = std::min<int>((int)strings.size(), DOC_STRINGS);
    for (int i = 0; i < n; i++) {
        for (unsigned char c : strings[i]) {
            if (c == 0) break;
            std::fputc(c == DOC_END ? ' ' : c, f);
        }
        std::fputc(0, f);
    }
    std::fputc(DOC_END, f);
}

// Copy `n` bytes (or up to the end when n < 0) from `in` to `out`.
bool copy_bytes(FILE* in, FILE* out, long n) {
    char buf[COPY_CHUNK];
    while (n != 0) {
        size_t want = n < 0 ? sizeof buf : std::min<size_t>(sizeof buf, (size_t)n);
        size_t got = std::fread(buf, 1, want, in);
        if (got && std::fwrite(buf, 1, got, out) != got) return false;
        if (n > 0) n -= (long)got;
        if (got < want) return n <= 0 && !std::ferror(in);
    }
    return true;
}

void show_error(int err) {
    char msg[48];
    std::snprintf(msg, sizeof msg, "write_doc - ERROR #%d", err);
    showmsg(msg);
}

}  // namespace

int doc_read_header(FILE* f, int* count) {
    bool ok = true;
    int magic = get16(f, &ok);
    int n = get16(f, &ok);
    *count = 0;
    if (!ok) return DOC_HEADER_SHORT;
    if (magic != DOC_MAGIC) return DOC_HEADER_BAD_VERSION;
    *count = std::max(n, 0);
    return DOC_HEADER_OK;
}

bool doc_skip(FILE* f, int n) {
    while (n > 0) {
        int c = next_byte(f);
        if (c == EOF) return false;
        if (c == DOC_END) n--;
    }
    return true;
}

void doc_read_strings(FILE* f, DocStrings* out) {
    out->clear();
    std::string s;
    int c;
    while ((c = next_byte(f)) != EOF && c != DOC_END) {
        if (c == 0) {
            // Strings past the tenth belong to no field: passed over.
            if ((int)out->size() < DOC_STRINGS) out->push_back(s);
            s.clear();
        } else if ((int)s.size() < DOC_STRING_MAX) {
            s += (char)c;
        }
    }
}

bool doc_read_stream(FILE* f, int n, DocStrings* out, int* header) {
    out->clear();
    int count;
    int h = doc_read_header(f, &count);
    if (header) *header = h;
    if (h != DOC_HEADER_OK || n < 1 || n > count) return false;
    if (doc_skip(f, n - 1)) doc_read_strings(f, out);
    return true;
}

bool block_read_stream(FILE* f, std::string* out) {
    out->clear();
    bool ok = true;
    if (get16(f, &ok) != DOC_MAGIC || !ok) return false;
    get16(f, &ok);  // the document count says nothing about the text
    int c;
    while (out->size() < BLOCK_TEXT_MAX && (c = next_byte(f)) != EOF && c != 0 && c != DOC_END)
        *out += (char)c;
    return true;
}

int doc_scan(FILE* f, std::vector<DocEntry>* out, int key_len) {
    out->clear();
    int count;
    int h = doc_read_header(f, &count);
    if (h != DOC_HEADER_OK) return h;
    for (int i = 0; i < count; i++) {
        DocEntry e;
        e.start = std::ftell(f);
        bool first = true, ended = false;
        int c;
        while ((c = next_byte(f)) != EOF) {
            if (c == DOC_END) {
                ended = true;
                break;
            }
            if (c == 0) {
                first = false;
                continue;
            }
            e.has_text = true;
            if (first && (int)e.key.size() < key_len) e.key += (char)c;
        }
        e.end = std::ftell(f);
        if (e.end == e.start) break;  // the file ended before this document
        out->push_back(std::move(e));
        if (!ended) break;
    }
    return DOC_HEADER_OK;
}

char* doc_ext(char* out) {
    const char* ext = blk_text(BLK_RPT_EXT);
    size_t n = strnlen(ext, 3);
    if (n == 0) n = 1;
    std::memcpy(out, ext, n);
    out[n - 1] = 'D';
    out[n] = 0;
    return out;
}

int doc_count_of(const char* path) {
    int err;
    FILE* f = open_for_reading(path, &err);
    if (!f) return 0;
    int count;
    int h = doc_read_header(f, &count);
    std::fclose(f);
    return h == DOC_HEADER_OK ? count : 0;
}

bool read_doc(const char* path, int n, DocStrings* out) {
    out->clear();
    int err;
    FILE* f = open_for_reading(path, &err);
    if (!f) return false;
    int header;
    bool ok = doc_read_stream(f, n, out, &header);
    std::fclose(f);
    if (header == DOC_HEADER_BAD_VERSION) showmsg(BAD_VERSION);
    return ok;
}

int move_data(FILE* old, FILE* copy, long from) {
    if (std::fseek(old, from, SEEK_SET) != 0) return 1;
    return copy_bytes(old, copy, -1) ? 0 : 1;
}

int write_doc(const char* path, const DocStrings& strings, int n) {
    // Where the document goes (`start`) and what of the old file follows it
    // (from `rest`, -1 when appending), found first: the new copy is begun
    // only with the old file closed, for an open file is one that cannot be
    // replaced.
    int err;
    FILE* old = open_for_reading(path, &err);
    // Missing (its folder too): a new file is made.
    if (!old && err != DOSERR_FILE_NOT_FOUND && err != DOSERR_PATH_NOT_FOUND) {
        show_error(err);
        return -1;
    }
    const bool existed = old != nullptr;
    int count = 0;
    long start = DOC_HEADER, rest = -1;
    if (old) {
        int h = doc_read_header(old, &count);
        const char* refusal = nullptr;
        if (h != DOC_HEADER_OK) {
            refusal = BAD_VERSION;
        } else if (n >= 1 && n <= count) {
            if (n > DOC_MAX) refusal = "";
            doc_skip(old, n - 1);
            start = std::ftell(old);
            doc_skip(old, 1);
            rest = std::ftell(old);
        } else if (count >= DOC_MAX) {
            refusal = "Error...The File Holds 512 Documents: Nothing Saved.";
        } else {
            std::fseek(old, 0, SEEK_END);
            start = std::ftell(old);
        }
        bool bad = std::ferror(old) != 0;
        std::fclose(old);
        if (refusal) {
            if (refusal[0]) showmsg(refusal);
            return -1;
        }
        if (bad) {
            show_error(DOSERR_READ_FAULT);
            return -1;
        }
    }
    const bool append = rest < 0;
    DosSave save;
    err = dos_save_begin(path, nullptr, &save);
    if (err) {
        show_error(err);
        return existed ? -1 : -2;
    }
    FILE* f = save.f;
    put16(f, DOC_MAGIC);
    put16(f, append ? count + 1 : count);
    bool ok = true;
    if (existed) {
        old = open_for_reading(path, &err);
        ok = old && std::fseek(old, DOC_HEADER, SEEK_SET) == 0 &&
             copy_bytes(old, f, start - DOC_HEADER);
    }
    write_strings(f, strings);
    if (ok && !append) ok = move_data(old, f, rest) == 0;
    if (old) std::fclose(old);
    if (!ok) {
        dos_save_abort(&save);
        show_error(DOSERR_READ_FAULT);
        return -1;
    }
    err = dos_save_commit(&save);
    if (err) {
        show_error(err);
        return -1;
    }
    return append ? count : n - 1;
}

int doc_rewrite(const char* path, const std::vector<const DocEntry*>& entries,
                void (*progress)(int done)) {
    if (entries.empty()) {
        int err = dos_delete(path);
        return err == DOSERR_FILE_NOT_FOUND ? DOS_OK : err;
    }
    DosSave save;
    int err = dos_save_begin(path, nullptr, &save);
    if (err) return err;
    FILE* old = open_for_reading(path, &err);
    if (!old) return err;
    put16(save.f, DOC_MAGIC);
    put16(save.f, (int)entries.size());
    bool ok = true;
    int done = 0;
    for (const DocEntry* e : entries) {
        ok = std::fseek(old, e->start, SEEK_SET) == 0 && copy_bytes(old, save.f, e->end - e->start);
        if (!ok) break;
        // A last document cut short by the file's end gets its end back.
        std::fseek(old, e->end - 1, SEEK_SET);
        if (std::fgetc(old) != DOC_END) std::fputc(DOC_END, save.f);
        if (progress) progress(++done);
    }
    std::fclose(old);
    if (!ok) {
        dos_save_abort(&save);
        return DOSERR_READ_FAULT;
    }
    return dos_save_commit(&save);
}

int block_write(const char* path, const std::string& text) {
    DosSave save;
    int err = dos_save_begin(path, nullptr, &save);
    if (err) return err;
    put16(save.f, DOC_MAGIC);
    put16(save.f, 1);
    for (unsigned char c : text) std::fputc(c == 0 || c == DOC_END ? ' ' : c, save.f);
    std::fputc(0, save.f);
    std::fputc(DOC_END, save.f);
    return dos_save_commit(&save);
}

int block_read(const char* path, std::string* out) {
    out->clear();
    int err;
    FILE* f = open_for_reading(path, &err);
    if (!f) return 1;
    bool ok = block_read_stream(f, out);
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return 1;
    return ok ? 0 : 2;
}
