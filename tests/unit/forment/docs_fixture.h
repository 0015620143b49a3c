// Shared set-up of the text library's tests: the form-entry fixture with a
// documents directory, and documents files built from their strings.
#pragma once
#include <string>
#include <vector>

#include "forment/docs.h"
#include "tests/unit/forment/forment_fixture.h"

// The bytes of a documents file: the header (magic, count) and each
// document's strings with their NULs and its byte 26.
inline std::string doc_bytes(const std::vector<std::vector<std::string>>& docs_in, int magic = 511,
                             int count = -1) {
    if (count < 0) count = (int)docs_in.size();
    std::string b;
    b += (char)(magic & 0xFF);
    b += (char)((magic >> 8) & 0xFF);
    b += (char)(count & 0xFF);
    b += (char)((count >> 8) & 0xFF);
    for (const auto& d : docs_in) {
        for (const std::string& s : d) b += s + std::string(1, '\0');
        b += '\x1a';
    }
    return b;
}

// The library's state as at the program's start: no claims, no sequence.
inline void reset_docs() {
    docs = DocsState{};
    docs.marks[0].index = docs.marks[1].index = -1;
}

// A text of n numbered words ("word0 word1 ...").
inline std::string numbered_words(int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += (i ? " word" : "word") + std::to_string(i);
    return s;
}

class DocsTest : public FormentTest {
  protected:
    void SetUp() override {
        FormentTest::SetUp();
        drive.mkdir("DOCS");
        reset_docs();
    }
    void TearDown() override {
        release_doc_claims();
        FormentTest::TearDown();
    }
    // Edit a field with keys until they run out (the screen then shows what
    // the program waits on), as a fresh start on that field: no claims held,
    // no window left open by a run that ended inside one.
    static void run_keys(int page, const std::string& keys, int field) {
        release_doc_claims();
        screen.win_depth = -1;
        until_keys_out([&] { edit(page, keys, field); });
    }
    // Every document of a file, as read_doc gives them.
    static std::vector<DocStrings> all_docs(const char* path) {
        std::vector<DocStrings> out;
        int n = doc_count_of(path);
        for (int i = 1; i <= n; i++) {
            DocStrings d;
            read_doc(path, i, &d);
            out.push_back(d);
        }
        return out;
    }
};
