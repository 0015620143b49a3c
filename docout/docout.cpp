// Printing a documents file: read with the library's own reader, laid out
// as plain lines, written to the printer device in raw mode (so that no
// byte of the text can end the output early).
#include "docout/docout.h"

#include <cstdio>

#include "platform/dosfs.h"

namespace {

// One paragraph, word-wrapped: lines break at the last blank that fits
// (which is dropped), a word longer than a line at the line's end.
void wrap(const std::string& para, std::string* out) {
    size_t at = 0;
    do {
        size_t n = para.size() - at;
        if (n > (size_t)DOCOUT_WIDTH) {
            size_t blank = para.rfind(' ', at + DOCOUT_WIDTH);
            n = blank != std::string::npos && blank > at ? blank - at : DOCOUT_WIDTH;
        }
        *out += para.substr(at, n) + "\r\n";
        at += n;
        if (at < para.size() && para[at] == ' ') at++;
    } while (at < para.size());
}

bool has_text(const DocStrings& doc) {
    for (const std::string& s : doc)
        if (!s.empty()) return true;
    return false;
}

std::string dos_error_text(const char* what, const char* path, int err) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "DOCOUT: %s %s (DOS error %d)", what, path, err);
    return buf;
}

}  // namespace

std::string docout_page(const DocStrings& doc, int number, bool heading) {
    std::string out;
    if (heading) out += "Document " + std::to_string(number) + "\r\n\r\n";
    for (const std::string& s : doc) {
        size_t at = 0;
        for (;;) {
            size_t end = s.find_first_of("\r\n", at);
            std::string para = s.substr(at, end == std::string::npos ? std::string::npos : end - at);
            for (char& c : para)
                if ((unsigned char)c < 32) c = ' ';
            wrap(para, &out);
            if (end == std::string::npos) break;
            at = end + (s.compare(end, 2, "\r\n") == 0 ? 2 : 1);
            if (at >= s.size()) break;
        }
    }
    return out + "\f";
}

std::string docout_print(const char* path, const char* device) {
    if (!dos_device_name(path).empty()) return std::string("DOCOUT: ") + path + " is a device";
    int err;
    FILE* f = dos_fopen(path, "rb", &err);
    if (!f) return dos_error_text("cannot read", path, err);
    int count;
    if (doc_read_header(f, &count) != DOC_HEADER_OK) {
        std::fclose(f);
        return std::string("DOCOUT: ") + path + " is not a documents file";
    }
    int prn;
    err = dos_open(device, DOS_OPEN_WRITE, &prn);
    if (err) {
        std::fclose(f);
        return dos_error_text("cannot open", device, err);
    }
    uint16_t info;
    if (dos_ioctl_get(prn, &info) == DOS_OK) dos_ioctl_set(prn, uint16_t(info | 0x20));
    std::string result;
    for (int n = 1; n <= count && !std::feof(f); n++) {
        DocStrings doc;
        doc_read_strings(f, &doc);
        if (!has_text(doc)) continue;
        std::string page = docout_page(doc, n, count > 1);
        unsigned done;
        err = dos_write(prn, page.data(), (unsigned)page.size(), &done);
        if (!err && done != page.size()) err = DOSERR_WRITE_FAULT;
        if (err) {
            result = dos_error_text("cannot print to", device, err);
            break;
        }
    }
    std::fclose(f);
    int cerr = dos_close(prn);
    if (result.empty() && cerr) result = dos_error_text("cannot print to", device, cerr);
    return result;
}
