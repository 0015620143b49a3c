// The documents, scraps and block file readers: any bytes load or are
// refused, without a crash or a read past the data, and what they give
// keeps the format's limits (ten strings a document, no string longer than
// the reader keeps, no NUL or end byte inside one).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "forment/docs_file.h"

namespace {

void check(const DocStrings& d) {
    if (d.size() > (size_t)DOC_STRINGS) std::abort();
    for (const std::string& s : d)
        if (s.size() > (size_t)DOC_STRING_MAX || s.find('\0') != std::string::npos ||
            s.find((char)DOC_END) != std::string::npos)
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;  // fmemopen wants a buffer
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f) return 0;
    int count;
    bool ok = doc_read_header(f, &count) == DOC_HEADER_OK;
    // Every document the header counts, read one after another (capped: a
    // count may claim thousands in a few bytes).
    if (ok) {
        for (int n = 1; n <= count && n <= 64 && !std::feof(f); n++) {
            DocStrings d;
            doc_read_strings(f, &d);
            check(d);
        }
    }
    // Single documents from the start, as the list and the fields read them.
    for (int n : {0, 1, 2, count, count + 1}) {
        std::rewind(f);
        DocStrings d;
        bool found = doc_read_stream(f, n, &d);
        if (found && (!ok || n < 1 || n > count)) std::abort();
        check(d);
    }
    std::rewind(f);
    std::vector<DocEntry> entries;
    doc_scan(f, &entries, 64);
    long last = DOC_HEADER;
    for (const DocEntry& e : entries) {
        if (e.start < last || e.end <= e.start || e.end > (long)size || e.key.size() > 64) std::abort();
        last = e.end;
    }
    std::rewind(f);
    std::string text;
    if (block_read_stream(f, &text) &&
        (text.find('\0') != std::string::npos || text.find((char)DOC_END) != std::string::npos))
        std::abort();
    std::fclose(f);
    return 0;
}
