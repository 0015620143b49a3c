// Shared set-up of the addendum's tests: the form-entry fixture with an
// ADDEND folder and the line pool, sections built from and read back as
// lists of lines, addendum file bytes made record by record, and a run of
// the page editor that checks the line pool every time the editor waits
// for a key.
#pragma once
#include <string>
#include <vector>

#include "forment/addendum.h"
#include "forment/page_editor.h"
#include "tests/unit/forment/forment_fixture.h"
#include "tests/unit/forment/line_pool_check.h"

struct Line {
    std::string text;
    uint8_t flags = 0;
    bool operator==(const Line& o) const { return text == o.text && flags == o.flags; }
};
inline std::ostream& operator<<(std::ostream& os, const Line& l) {
    return os << "{\"" << l.text << "\", 0x" << std::hex << (int)l.flags << std::dec << "}";
}
using Lines = std::vector<Line>;

// Records of the addendum file.
inline std::string add_record(const std::string& text, uint8_t flags = 0, int16_t prev = 0,
                              int16_t next = 0, uint8_t reserved = 0) {
    std::string r;
    r += (char)(text.size() + ADD_RECORD_FIXED);
    r += (char)(prev & 0xFF);
    r += (char)((uint16_t)prev >> 8);
    r += (char)(next & 0xFF);
    r += (char)((uint16_t)next >> 8);
    r += text;
    r += '\0';
    r += (char)flags;
    r += (char)reserved;
    return r;
}
inline std::string empty_record(uint8_t flags = 0) {
    return add_record("", flags, -1, -1);
}
// A section's lines as records: the last with next -1.
inline std::string section_records(const Lines& lines) {
    std::string r;
    for (size_t i = 0; i < lines.size(); i++)
        r += add_record(lines[i].text, lines[i].flags, (int16_t)(i == 0 ? -1 : i),
                        (int16_t)(i + 1 == lines.size() ? -1 : i + 2));
    return lines.empty() ? empty_record() : r;
}
// A whole file: the version byte and each section (an empty list is an
// empty section).
inline std::string addendum_file(const std::vector<Lines>& sections, uint8_t version = 2) {
    std::string f(1, (char)version);
    for (const Lines& s : sections) f += section_records(s);
    return f;
}

class AddendumTest : public FormentTest {
  protected:
    void SetUp() override {
        FormentTest::SetUp();
        drive.mkdir("ADDEND");
        alloc_lines();
        adm.menu_choice = 0;
        adm.damaged = false;
        pe = PageEditorState{};
        pe.cur = pe.top = pe.blk_begin = pe.blk_end = {-1, 0};
        pool_problem().clear();
    }
    void TearDown() override {
        free_all_lines();
        FormentTest::TearDown();
    }

    // Give an empty section these lines.
    static void set_section(int s, const Lines& lines) {
        release_section(s);
        int prev = -1;
        for (const Line& l : lines) {
            int n = take_line();
            ASSERT_GE(n, 0);
            std::snprintf(line_at(n).text, LINE_TEXT_SIZE, "%s", l.text.c_str());
            line_at(n).flags = l.flags;
            if (prev < 0)
                adm.section_head[s] = (int16_t)n;
            else
                link_after(prev, n);
            prev = n;
        }
    }
    static Lines section_lines(int s) {
        Lines out;
        for (int n = adm.section_head[s]; n >= 0; n = line_at(n).next)
            out.push_back({line_at(n).text, line_at(n).flags});
        return out;
    }
    static std::vector<std::string> texts(int s) {
        std::vector<std::string> out;
        for (const Line& l : section_lines(s)) out.push_back(l.text);
        return out;
    }
    // The line at a place in a section's chain (0 = its head).
    static int nth_line(int s, int i) {
        int n = adm.section_head[s];
        while (i-- > 0 && n >= 0) n = line_at(n).next;
        return n;
    }
    // Index in the chain of line n.
    static int index_of(int s, int n) {
        int i = 0;
        for (int m = adm.section_head[s]; m >= 0; m = line_at(m).next, i++)
            if (m == n) return i;
        return -1;
    }

    // Lines of "x" added to section s until the pool has none left.
    static void fill_pool(int s) {
        int at = last_line(s);
        for (int n; (n = take_line()) >= 0; at = n) {
            std::strcpy(line_at(n).text, "x");
            if (at < 0)
                adm.section_head[s] = (int16_t)n;
            else
                link_after(at, n);
        }
    }
    // Every section empty but one line: how the sections stand after a
    // load that found nothing.
    static void all_sections_empty() {
        for (int s = 0; s < ADD_SECTIONS; s++) set_section(s, {{""}});
    }

    // Run the page editor on a section from the line at chain index `line`
    // and column `col` with a key script, which must leave it (F3 or Esc).
    // The line pool is checked before every key; the first fault found is
    // reported.
    void run_editor(int s, int line, int col, const std::string& keys) {
        std::string error;
        std::vector<uint16_t> words;
        ASSERT_TRUE(kbd_parse_script(keys, &words, &error)) << error;
        steps() = words;
        step_at() = 0;
        kbd_set_stop_handler(step_key);
        edit_addendum(s, nth_line(s, line), col);
        kbd_set_stop_handler([](const char* m) { throw KeysOut{m}; });
        EXPECT_EQ(step_at(), steps().size()) << "keys left when the editor ended";
        EXPECT_EQ(pool_problem(), "");
        EXPECT_EQ(check_line_pool(), "");
    }
    // Where the cursor stands: chain index and column.
    int cursor_index() const { return index_of(pe.section, pe.cur.line); }

    static std::string& pool_problem() {
        static std::string p;
        return p;
    }

  private:
    static std::vector<uint16_t>& steps() {
        static std::vector<uint16_t> s;
        return s;
    }
    static size_t& step_at() {
        static size_t i;
        return i;
    }
    static void step_key(const char* m) {
        std::string p = check_line_pool();
        if (!p.empty() && pool_problem().empty())
            pool_problem() = p + " (before key " + std::to_string(step_at() + 1) + ")";
        if (step_at() < steps().size()) {
            kbd_feed(steps()[step_at()++]);
            return;
        }
        throw KeysOut{m};
    }
};
