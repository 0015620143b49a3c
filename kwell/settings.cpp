// The parameter block from kwell.ini.  Each field has its default written
// as kwell.ini would write it, and goes through the same parser as the
// file's value, so the defaults obey the same rules as the user's settings
// and data/kwell.ini can state them unchanged.
#include "kwell/settings.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <vector>


namespace {

// The five names that section_of does not map (drives, dos, programs, devices, start) are listed
// so that build() accepts them. A new section must be added here too, or every file that uses it
// is refused.
constexpr const char* KNOWN_SECTIONS[] = {
    "drives",          "dos",      "paths",   "block", "colours", "zero_text", "abbreviations",
    "program_records", "programs", "devices", "start"};

// Directory pairs, in block order (lib/block.h's BLOCK_PAIRS).
constexpr const char* PAIR_DEFAULTS[] = {
    "C:\\FORMS\\", "0:\\DATA\\", "0:\\DEFAULT\\", "0:\\DOCS\\", "0:\\PICS\\",    "0:\\ADDEND\\",
    "0:\\TEXT\\",  "0:\\PAK\\",  "0:\\COMPS\\",   "0:\\COPY\\", "0:\\ARCHIVE\\",
};
// defaults() walks both tables with one index, so a missing pair would read past the end. Only the
// counts are compared: the order has to be kept by hand.
static_assert(sizeof PAIR_DEFAULTS / sizeof *PAIR_DEFAULTS ==
              sizeof BLOCK_PAIRS / sizeof *BLOCK_PAIRS);

// `offset` is where the whole record starts in the block; prog() puts the directory pair there and
// the name 67 bytes further on.
struct ProgDef {
    const char* name;
    int offset;
    const char* value;
};
constexpr ProgDef PROGS[] = {
    {"this_prog", BLK_THIS_PROG, "C:\\FORMS\\ FORMENT"},
    {"print_prog", BLK_PRINT_PROG, "C:\\FORMS\\ FORMPRT"},
    {"draw_prog", BLK_DRAW_PROG, "C:\\FORMS\\ SKETCHO.EXE"},
};

// The one-byte options; max 1 marks a yes/no option.
struct OptionDef {
    const char* name;
    int offset;
    // Largest number accepted; it must stay at or below 255, because option() stores the value in
    // one byte.
    int max;
    const char* value;
};
// by_name tests rpt_ext and grid_limits before it searches this table, so an option with either
// name would never be reached.
constexpr OptionDef OPTIONS[] = {
    {"alt_selector", BLK_ALT_SELECTOR, 1, "0"}, {"backup", BLK_BACKUP, 1, "1"},
    {"carry_mode", BLK_CARRY_MODE, 2, "1"},     {"print_opts", BLK_PRINT_OPTS, 255, "0"},
    {"insert_mode", BLK_INSERT_MODE, 1, "1"},   {"autosave", BLK_AUTOSAVE, 255, "10"},
    {"upcase_entry", BLK_UPCASE_ENTRY, 1, "0"}, {"plus_sign", BLK_PLUS_SIGN, 1, "0"},
    {"auto_import", BLK_AUTO_IMPORT, 1, "0"},   {"quiet_import", BLK_QUIET_IMPORT, 1, "0"},
    {"comps_child", BLK_COMPS_CHILD, 1, "0"},
};
constexpr const char* RPT_EXT_DEFAULT = "704";
constexpr const char* GRID_LIMITS_DEFAULT = "25 15 10";
constexpr int GRID_LIMIT_MAX = 100;

// The index is both the colour number and the byte's offset from BLK_COLOURS.
constexpr const char* COLOUR_DEFAULTS[16] = {"0x1F", "0x1E", "0x1A", "0x1B", "0x1C", "0x70",
                                             "0x17", "0x1F", "0x17", "0x4F", "0x4E", "0x17",
                                             "0x1D", "0x2F", "0x3F", "0x1E"};

// Shown and printed zero texts of the four classes.
constexpr const char* ZERO_DEFAULTS[4][2] = {{"", ""}, {"0", "0"}, {"NONE", "NONE"}, {"", ""}};
// Seven characters and a NUL fill the 8 bytes that each text has in its 16-byte entry.
constexpr int ZERO_TEXT_MAX = 7;

struct AbbrevDef {
    const char* letter;
    const char* text;
};
// These twelve fill the table exactly (ABBREV_COUNT); a thirteenth would make abbrev() fail and
// stop every start on the built-in defaults. They are stored in this order.
constexpr AbbrevDef ABBREV_DEFAULTS[] = {
    {"A", "Average"}, {"G", "Good"},    {"F", "Fair"},     {"P", "Poor"},
    {"E", "Equal"},   {"S", "Similar"}, {"I", "Inferior"}, {"U", "Superior"},
    {"N", "None"},    {"T", "Typical"}, {"D", "Detached"}, {"C", "Conventional"},
};
// An entry of 15 bytes holds the letter, up to 13 characters and a NUL.
constexpr int ABBREV_TEXT_MAX = ABBREV_SIZE - 2;

bool is(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

// A run of separators counts as one, so no word is ever empty and blank text gives an empty list.
// After the last word `i` becomes npos, which makes the next search fail and ends the loop.
std::vector<std::string> words(const std::string& text, const char* seps = " \t") {
    std::vector<std::string> out;
    size_t i = 0;
    while ((i = text.find_first_not_of(seps, i)) != std::string::npos) {
        size_t e = text.find_first_of(seps, i);
        out.push_back(text.substr(i, e == std::string::npos ? e : e - i));
        i = e;
    }
    return out;
}

// Clears the whole field first, so that a short value leaves nothing of a longer default behind
// it. At most size - 1 bytes are copied, which keeps the final NUL; callers check the length
// beforehand, since a longer text would be cut without a message.
void put_text(uint8_t* dst, int size, const std::string& text) {
    std::memset(dst, 0, size);
    std::memcpy(dst, text.data(), text.size() < (size_t)size ? text.size() : size - 1);
}

bool printable(const std::string& text) {
    for (char c : text)
        if ((unsigned char)c < 32 || (unsigned char)c > 126) return false;
    return true;
}

// One value at a time: its parser writes the block bytes or sets *message.
struct Builder {
    // Held by reference, so the parsed file must outlive the Builder. settings_block fills the
    // first three members by position: keep their order.
    const IniFile& ini;
    uint8_t* block;
    std::string* error;
    std::string message = "";  // what is wrong with the value being parsed
    int abbrevs = 0;           // entries of [abbreviations] taken so far

    // Drive member: "", a letter and a colon, or "0:".
    bool drive(const std::string& text, std::string* out) {
        // Works on a copy and sets *out only on success. "c:" becomes "C:", while "C" and "1:" are
        // refused.
        std::string d = text;
        if (!d.empty() && d != "0:") {
            if (d.size() != 2 || !std::isalpha((unsigned char)d[0]) || d[1] != ':') return false;
            d[0] = (char)std::toupper((unsigned char)d[0]);
        }
        *out = d;
        return true;
    }

    // Directory member: "", "0:", or a directory that gets its closing "\".
    bool directory(const std::string& text, std::string* out) {
        // Taken before the general check, because the test for a colon below would refuse it. It
        // is stored without a closing backslash.
        if (text == "0:") {
            *out = text;
            return true;
        }
        std::string dir;
        if (config_dos_path(text, &dir) || dir.find(':') != std::string::npos) return false;
        // "\DATA" becomes "\DATA\", but an empty directory stays empty and does not turn into the
        // root.
        if (!dir.empty() && dir.back() != '\\') dir += '\\';
        *out = dir;
        return true;
    }

    // "C:\FORMS\", "0:\DATA\", "\DATA\", "C:", "0:0:" or the members apart: "0: 0:".
    bool pair(const std::string& text, uint8_t* dst) {
        // One word is cut after its second character when that is a colon: "0:0:" gives "0:" and
        // "0:", and "\DATA\" gives an empty drive and the whole text as directory. Empty text is
        // valid and leaves both members empty. With two words the first must name a drive.
        std::vector<std::string> w = words(text);
        std::string d, p;
        bool ok;
        if (w.size() == 2) {
            ok = drive(w[0], &d) && !d.empty() && directory(w[1], &p);
        } else if (w.size() <= 1) {
            std::string all = w.empty() ? "" : w[0];
            size_t cut = all.size() >= 2 && all[1] == ':' ? 2 : 0;
            ok = drive(all.substr(0, cut), &d) && directory(all.substr(cut), &p);
        } else {
            ok = false;
        }
        if (!ok) {
            message = "\"" + text + "\" is not a DOS directory such as C:\\FORMS\\ or 0:\\DATA\\";
            return false;
        }
        // Measured after directory() has added the closing backslash, so a directory of 63
        // characters written without one is too long.
        if (p.size() > PAIR_DIR_SIZE - 1) {
            message = "the directory is longer than 63 characters";
            return false;
        }
        // Nothing is written until both members have passed, so a refused value leaves the pair as
        // it was.
        put_text(dst + PAIR_DRIVE, PAIR_DRIVE_SIZE, d);
        put_text(dst + PAIR_DIR, PAIR_DIR_SIZE, p);
        return true;
    }

    // A directory pair, a blank and the program's file name; a name alone
    // leaves the pair empty (current drive and directory).
    bool prog(const std::string& text, uint8_t* dst) {
        // The last word is the program name and up to two words before it are the pair: "0: 0:
        // FORMENT" has the drive and directory apart.
        std::vector<std::string> w = words(text);
        if (w.empty() || w.size() > 3) {
            message = "expected a directory and a program name, such as C:\\FORMS\\ FORMENT";
            return false;
        }
        std::string name;
        if (config_dos_path(w.back(), &name) || name.find_first_of("\\:") != std::string::npos) {
            message = "\"" + w.back() + "\" is not a DOS program name";
            return false;
        }
        if (name.size() > PROG_NAME_SIZE - 1) {
            message = "the program name is longer than 33 characters";
            return false;
        }
        w.pop_back();
        // With the name removed, what is left goes to pair() as one text. No words left gives "",
        // which pair() accepts as an empty pair.
        std::string where = w.size() == 2 ? w[0] + " " + w[1] : w.empty() ? "" : w[0];
        if (!pair(where, dst)) return false;
        // Written last, after pair() has succeeded; the name was checked before, so a failure on
        // either side leaves the record untouched.
        put_text(dst + PROG_NAME, PROG_NAME_SIZE, name);
        return true;
    }

    // Shared by the numeric fields, so that the message names the range of the field at hand. *out
    // may have been set even when the value is refused; use it only after true.
    bool number(const std::string& text, long max, long* out) {
        if (ini_number(text, out) || *out > max) {
            message = "\"" + text + "\" is not a number from 0 to " + std::to_string(max);
            return false;
        }
        return true;
    }

    bool option(const OptionDef& o, const std::string& text) {
        long v;
        // Words are understood only for yes/no options; "yes" for carry_mode goes on to number()
        // and is refused. "0" and "1" take that way for every option.
        if (o.max == 1 && (is(text, "yes") || is(text, "on") || is(text, "true")))
            v = 1;
        else if (o.max == 1 && (is(text, "no") || is(text, "off") || is(text, "false")))
            v = 0;
        else if (!number(text, o.max, &v))
            return false;
        block[o.offset] = (uint8_t)v;
        return true;
    }

    bool grid_limits(const std::string& text) {
        // Commas separate as well as blanks, so "25,15,10" and "25 15 10" give the same three
        // words.
        std::vector<std::string> w = words(text, " \t,");
        if (w.size() != 3) {
            message = "expected three percentages: gross, net and single line";
            return false;
        }
        for (int i = 0; i < 3; i++) {
            long v;
            if (!number(w[i], GRID_LIMIT_MAX, &v)) return false;
            // Stored one by one: if the third number is bad, the first two are already in the
            // block. That is harmless only because build() then fails as a whole.
            block[BLK_GRID_LIMITS + i] = (uint8_t)v;
        }
        return true;
    }

    bool rpt_ext(const std::string& text) {
        std::string ext;
        // The length is tested on the text as written; three characters and a NUL fill the 4-byte
        // field, and BLK_DRAW_PROG follows directly.
        if (text.empty() || text.size() > 3 || config_dos_path(text, &ext) ||
            ext.find_first_of(".\\:") != std::string::npos) {
            message = "\"" + text + "\" is not a report extension of 1 to 3 characters";
            return false;
        }
        put_text(block + BLK_RPT_EXT, 4, ext);
        return true;
    }

    // `max` counts characters and `size` counts bytes; callers pass a size at least one larger, so
    // put_text never has to cut the text. Empty text passes here, and abbrev() has to refuse it
    // itself.
    bool text_field(const std::string& text, int max, uint8_t* dst, int size) {
        if (!printable(text)) {
            message = "only plain characters (ASCII 32 to 126) can be used";
            return false;
        }
        if ((int)text.size() > max) {
            message = "\"" + text + "\" is longer than " + std::to_string(max) + " characters";
            return false;
        }
        put_text(dst, size, text);
        return true;
    }

    bool colour(const std::string& key, const std::string& text) {
        long n, v;
        // The key becomes an offset from BLK_COLOURS, so it is limited before anything is stored;
        // 16 would fall on the first abbreviation. A colour given twice keeps its later value.
        if (ini_number(key, &n) || n > 15) {
            message = "colours are numbered 0 to 15";
            return false;
        }
        if (!number(text, 255, &v)) return false;
        block[BLK_COLOURS + n] = (uint8_t)v;
        return true;
    }

    bool zero_text(const std::string& key, const std::string& text) {
        for (int cls = 0; cls < 4; cls++)
            for (int printed = 0; printed < 2; printed++) {
                // Builds the eight key names and compares each. "printed2" gives class 2, so its
                // text starts at BLK_ZERO_TEXT + 2 * 16 + 8, block offset 1471.
                std::string name = (printed ? "printed" : "shown") + std::to_string(cls);
                if (is(key, name.c_str()))
                    return text_field(text, ZERO_TEXT_MAX,
                                      block + BLK_ZERO_TEXT + cls * ZERO_TEXT_SIZE +
                                          (printed ? ZERO_TEXT_PRINT : 0),
                                      8);
            }
        message = "unknown key (shown0-shown3 and printed0-printed3 are known)";
        return false;
    }

    bool abbrev(const std::string& key, const std::string& text) {
        if (key.size() != 1 || !std::isalpha((unsigned char)key[0])) {
            message = "the key of an abbreviation is one letter, A to Z";
            return false;
        }
        // Must come before the entry's address is used: a thirteenth entry would start at 1243 +
        // 12 * 15 = 1423, which is BLK_BACKUP.
        if (abbrevs == ABBREV_COUNT) {
            message = "there is room for 12 abbreviations";
            return false;
        }
        if (text.empty()) {
            message = "the text of the abbreviation is missing";
            return false;
        }
        // Entries are filled in the order they arrive, not by letter, and a repeated letter takes
        // another place.
        uint8_t* entry = block + BLK_ABBREV + abbrevs * ABBREV_SIZE;
        if (!text_field(text, ABBREV_TEXT_MAX, entry + 1, ABBREV_SIZE - 1)) return false;
        entry[0] = (uint8_t)std::toupper((unsigned char)key[0]);
        // Counted only once the entry is complete, so a refused text uses up no place.
        abbrevs++;
        return true;
    }

    // The loader's sections, and the platform's (PLATFORM: config.cpp reads them).
    enum Section { PATHS, PROGRAM_RECORDS, BLOCK, COLOURS, ZERO_TEXT, ABBREVIATIONS, PLATFORM };

    static Section section_of(const std::string& name) {
        // Must follow the order of the Section enumerators, since the index is cast to one;
        // PLATFORM, being last, serves as the count.
        constexpr const char* NAMES[] = {"paths",   "program_records", "block",
                                         "colours", "zero_text",       "abbreviations"};
        for (int i = 0; i < PLATFORM; i++)
            if (is(name, NAMES[i])) return Section(i);
        return PLATFORM;
    }

    // A `break` means that no key matched and leads to the "unknown key" message; the parsers that
    // are returned directly set their own. Platform entries are accepted unread, so that build()
    // can pass every entry through here.
    bool by_name(Section section, const std::string& key, const std::string& value) {
        switch (section) {
            case PATHS:
                for (size_t i = 0; i < sizeof BLOCK_PAIRS / sizeof *BLOCK_PAIRS; i++)
                    if (is(key, BLOCK_PAIRS[i].name))
                        return pair(value, block + BLOCK_PAIRS[i].offset);
                break;
            case PROGRAM_RECORDS:
                for (const ProgDef& p : PROGS)
                    if (is(key, p.name)) return prog(value, block + p.offset);
                break;
            case BLOCK:
                if (is(key, "rpt_ext")) return rpt_ext(value);
                if (is(key, "grid_limits")) return grid_limits(value);
                for (const OptionDef& o : OPTIONS)
                    if (is(key, o.name)) return option(o, value);
                break;
            case COLOURS:
                return colour(key, value);
            case ZERO_TEXT:
                return zero_text(key, value);
            case ABBREVIATIONS:
                return abbrev(key, value);
            case PLATFORM:
                return true;
        }
        message = "unknown key";
        return false;
    }

    // The defaults, through the same parsers; a failure is a slip in the
    // tables above, reported like a bad file.
    bool defaults() {
        // `&=` does not stop at a failure, so later defaults are still parsed and `message` ends
        // up describing the last one that failed.
        bool ok = true;
        for (size_t i = 0; i < sizeof BLOCK_PAIRS / sizeof *BLOCK_PAIRS; i++)
            ok &= pair(PAIR_DEFAULTS[i], block + BLOCK_PAIRS[i].offset);
        for (const ProgDef& p : PROGS) ok &= prog(p.value, block + p.offset);
        for (const OptionDef& o : OPTIONS) ok &= option(o, o.value);
        ok &= rpt_ext(RPT_EXT_DEFAULT) && grid_limits(GRID_LIMITS_DEFAULT);
        for (int i = 0; i < 16; i++) ok &= colour(std::to_string(i), COLOUR_DEFAULTS[i]);
        for (int c = 0; c < 4; c++) {
            ok &= zero_text("shown" + std::to_string(c), ZERO_DEFAULTS[c][0]);
            ok &= zero_text("printed" + std::to_string(c), ZERO_DEFAULTS[c][1]);
        }
        for (const AbbrevDef& a : ABBREV_DEFAULTS) ok &= abbrev(a.letter, a.text);
        return ok;
    }

    int build() {
        // Entries come section by section: each new spelling is looked up once.
        const std::string* last = nullptr;
        // Section names are checked for the whole file before any value is parsed, so an unknown
        // section is reported even if a bad value stands above it. `last` points into ini.entries,
        // which does not change meanwhile.
        for (const IniEntry& e : ini.entries) {
            if (last && *last == e.section) continue;
            last = &e.section;
            bool known = false;
            for (const char* s : KNOWN_SECTIONS) known |= is(e.section, s);
            if (!known) {
                *error = ini_error(ini, e, "unknown section [" + e.section + "]");
                return 1;
            }
        }
        // The parsers write only their own fields, so this is what makes all other bytes zero. It
        // has to come before defaults(), and the file's values come after both to replace them.
        std::memset(block, 0, BLOCK_BYTES);
        if (!defaults()) {
            *error = "kwell: built-in default: " + message;
            return 1;
        }
        // A file that lists abbreviations lists all of them.
        if (!ini.section("abbreviations").empty()) {
            std::memset(block + BLK_ABBREV, 0, ABBREV_COUNT * ABBREV_SIZE);
            // The defaults have left the count at 12; without this the file's first abbreviation
            // would be refused for lack of room.
            abbrevs = 0;
        }
        last = nullptr;
        Section section = PLATFORM;
        for (const IniEntry& e : ini.entries) {
            if (!last || *last != e.section) section = section_of(e.section);
            last = &e.section;
            // The first bad entry ends the build with the block partly filled, so callers may use
            // it only after a return of 0.
            if (!by_name(section, e.key, e.value)) {
                *error = ini_error(ini, e, message);
                return 1;
            }
        }
        return 0;
    }
};

}  // namespace

int settings_block(const IniFile& ini, uint8_t* block, std::string* error) {
    Builder b{ini, block, error};
    return b.build();
}

int settings_load(const std::string& path, PlatformConfig* cfg, uint8_t* block,
                  std::string* error) {
    IniFile ini;
    // config_load goes first because it fills `ini`, which the block is built from. If it fails,
    // `||` skips settings_block and `block` is left untouched; if only the block fails, *cfg has
    // already been passed to config_load.
    return config_load(path, &ini, cfg, error) || settings_block(ini, block, error) ? 1 : 0;
}
