// The print maps of this form: where every field of the 704 form goes on
// its two printed pages (the pre-printed form's page 1 and page 2), and the
// invoice (page 3) and the letter of transmittal (page 4), which print on
// plain paper and so carry their captions with them.
//
// The maps are written as text (see page_map.h) and read at compile time
// into the tables mappage works through; a map that does not read, or an
// entry outside the page, stops the build.
//
// Page 1's and page 2's entries for the bedroom count of comparable 2 (field
// 71 of the grid tables) end at column 57: the bathroom count beside it
// (field 72) starts at column 58, as the form's boxes for comparables 1 and
// 3 lie, and a bedroom count (two characters, centred) never needs the
// sixth column.
#include <array>
#include <cstddef>

#include "form/page_index.h"
#include "formprt/page_map.h"

namespace {

// Turns the written maps into flat arrays of MapEntry and hands them out by page number. read_map
// runs read_groups over a page's groups twice, first to count the entries and then to fill an
// array of that size, while MapReader steps through the text. Entries keep the order they are
// written in, so an entry's number is its place in the text, continuation lines included.
// install_maps points the shared print_maps at the finished arrays, and map_entries finds a page's
// length by looking for the end marker.
struct MapGroup {
    int table_page;    // the page whose field table the numbers count in
    const char* text;  // its entries
};

// --- reading the maps at compile time ----------------------------------------

struct MapReader {
    // The next character to read. Each method moves it past what it accepted, and the text's
    // closing zero ends the reading.
    const char* p;
    constexpr bool at(char c) const { return *p == c; }
    // A throw cannot be part of a constant expression, so reaching one while a constexpr map is
    // being read ends the compilation instead of raising anything at run time.
    constexpr void expect(char c) {
        if (*p != c) throw "print map: unexpected character";
        p++;
    }
    // Reads as many digits as there are and stops at the first other character: from "79-93" it
    // takes 79 and leaves the dash for expect.
    constexpr int number() {
        if (*p < '0' || *p > '9') throw "print map: a number is missing";
        int n = 0;
        while (*p >= '0' && *p <= '9') n = n * 10 + (*p++ - '0');
        return n;
    }
    // Moves on only when the whole word matches, so a failed try leaves the place unchanged and
    // the next form can be tried. A text that ends early differs at its closing zero, so the
    // comparison does not run past it.
    constexpr bool word(const char* w) {
        const char* q = p;
        while (*w)
            if (*q++ != *w++) return false;
        p = q;
        return true;
    }
    // row/start-end, checked against the page.
    constexpr void place(MapEntry* e) {
        e->row = (uint8_t)number();
        expect('/');
        e->scol = (uint8_t)number();
        expect('-');
        e->ecol = (uint8_t)number();
        // An entry of one column, such as 62-62, is allowed, and the end column may be MAXCOLMAP
        // itself, while the row must stay below PAGE_ROWS.
        if (e->row >= PAGE_ROWS || e->scol > e->ecol || e->ecol > MAXCOLMAP)
            throw "print map: an entry lies outside the page";
    }
};

// Read the groups' entries into `out` (null: only count them); the count.
constexpr size_t read_groups(const MapGroup* groups, size_t n, MapEntry* out) {
    size_t count = 0;
    // Counting and filling share this one path, so the two passes cannot disagree about how many
    // entries a text makes.
    auto add = [&](const MapEntry& e) {
        if (out) out[count] = e;
        count++;
    };
    for (size_t g = 0; g < n; g++) {
        MapReader r{groups[g].text};
        while (*r.p) {
            // Starts afresh for each entry, so a format or caption from the one before does not
            // carry over.
            MapEntry e{};
            e.table_page = (uint8_t)groups[g].table_page;
            if (r.at('"')) {
                r.p++;
                const char* start = r.p;
                while (*r.p && *r.p != '"') r.p++;
                // The caption points into the map's own text, which lives as long as the program,
                // and is not copied. It runs on into the closing quote and the entries after it,
                // so it must be read by caption_len and not as a zero-ended string.
                e.caption = start;
                e.caption_len = (uint8_t)(r.p - start);
                e.field = NO_FIELD;
                r.expect('"');
                r.expect(' ');
                r.place(&e);
                // "INVOICE" at 10/37-43 has 7 letters for 43 - 37 + 1 = 7 columns. Changing a
                // caption's wording therefore means changing its end column as well.
                if (e.caption_len != entry_width(e)) throw "print map: a caption's width is wrong";
                add(e);
            } else {
                int field = r.number();
                if (field < 1 || field > 254) throw "print map: no such field number";
                // The maps number fields from 1 and the field tables from 0, so field 1 is stored
                // as 0 and field 254 as 253.
                e.field = (uint8_t)(field - 1);
                r.expect(' ');
                // Tried before a place is read, because these entries have none. They still take a
                // slot in the map and count as entries.
                if (r.word("(format 1)")) {
                    e.format = MAP_UNPLACED;
                    add(e);
                } else {
                    r.place(&e);
                    if (r.word(" f")) e.format = (uint8_t)r.number();
                    // An end marker written as a format would make map_entries stop there and lose
                    // the rest of the page, and a continuation is made only by the plus form
                    // below.
                    if (e.format == MAP_END || e.format == MAP_CONTINUED)
                        throw "print map: format 2 and 3 are not written as f2 and f3";
                    add(e);
                    while (r.word(" +")) {
                        // Each further line is an entry of its own that keeps the field and table
                        // page of the first and has its own place. "13 33/46-92 +34/1-92 +35/1-92
                        // +36/1-92" makes four entries in a row, all for field 13.
                        MapEntry c = e;
                        r.place(&c);
                        c.format = MAP_CONTINUED;
                        add(c);
                    }
                }
            }
            if (*r.p) r.expect(';'), r.expect(' ');
        }
    }
    return count;
}

// The groups come in as a template argument so that their count is a constant and can size the
// array; an ordinary parameter could not do that.
template <const auto& Groups>
constexpr auto read_map() {
    constexpr size_t n = read_groups(Groups, std::size(Groups), nullptr);
    // One slot more than the entries leaves room for the end marker, which map_entries needs in
    // order to stop.
    std::array<MapEntry, n + 1> map{};
    read_groups(Groups, std::size(Groups), map.data());
    map[n].format = MAP_END;
    return map;
}

// --- the maps -------------------------------------------------------------------

constexpr MapGroup PAGE1_MAP[] = {
    {PAGE_A1,
     "1 8/79-93; 2 11/61-72; 3 11/79-93; 4 12/62-62 f11; 5 12/67-67 f11; 6 12/72-72 f11; "
     "7 12/78-78 f11; 8 11/5-55; 9 12/8-55; 10 13/3-40; 11 13/43-55; 12 13/58-68; "
     "13 13/73-93; 14 14/7-21; 15 14/33-42 f16; 16 14/46-55; 17 14/69-93 f16; "
     "18 16/1-12 f10; 19 16/13-24 f10; 20 16/25-36 f10; 21 16/39-39 f11; 22 16/43-43 f11; "
     "23 16/49-55 f10; 24 16/60-69 f10; 25 16/71-80 f10; 26 16/84-84 f11; 27 16/89-89 f11"},
    {PAGE_B1,
     "1 21/18-18 f11; 2 21/31-31 f11; 3 21/43-43 f11; 4 22/18-18 f11; 5 22/31-31 f11; "
     "6 22/43-43 f11; 7 23/7-7 f11; 8 23/18-18 f11; 9 23/31-31 f11; 10 23/43-43 f11; "
     "11 24/18-18 f11; 12 24/31-31 f11; 13 24/43-43 f11; 14 25/18-18 f11; 15 25/31-31 f11; "
     "16 25/43-43 f11; 17 26/18-18 f11; 18 26/31-31 f11; 19 26/43-43 f11; 20 27/10-12; "
     "21 27/19-21; 22 27/29-31; 23 27/37-39; 24 27/46-48; 25 27/57-59; 26 27/67-69; "
     "27 27/75-77; 28 27/79-93; 29 28/18-18 f11; 30 28/31-31 f11; 31 28/43-43 f11; "
     "32 28/52-68; 33 28/70-93; 34 29/18-18 f11; 35 29/31-31 f11; 36 29/41-45; 37 30/11-15; "
     "38 30/18-23; 39 30/32-45 f16; 40 31/8-12; 41 31/16-20; 42 31/31-42"},
    {PAGE_B2,
     "1 22/79-92; 2 22/84-84 f11; 3 22/87-87 f11; 4 22/91-91 f11; 5 23/79-92; "
     "6 23/84-84 f11; 7 23/87-87 f11; 8 23/91-91 f11; 9 24/79-92; 10 24/84-84 f11; "
     "11 24/87-87 f11; 12 24/91-91 f11; 13 33/46-92 +34/1-92 +35/1-92 +36/1-92"},
    {PAGE_C1,
     "1 38/9-10; 2 38/15-18; 3 38/24-46; 4 39/16-46; 5 40/13-46; 6 41/9-24; 7 41/30-46; "
     "8 42/30-30 f11; 9 42/36-36 f11; 10 43/12-92 +44/1-92"},
    {PAGE_C2,
     "1 39/72-91; 2 39/78-78 f11; 3 39/84-84 f11; 4 39/90-90 f11; 5 40/72-91; "
     "6 40/78-78 f11; 7 40/84-84 f11; 8 40/90-90 f11; 9 41/72-91; 10 41/78-78 f11; "
     "11 41/84-84 f11; 12 41/90-90 f11; 13 45/30-92 +46/1-92 +47/1-92"},
    {PAGE_D1,
     "1 51/10-23; 2 52/10-23; 3 54/10-23; 4 56/10-23; 5 57/10-23; 6 58/10-23; 7 59/10-23; "
     "8 60/10-23; 9 62/10-13 f10; 10 62/14-18 f10; 11 62/19-23 f10; 12 63/10-19; "
     "14 64/10-23; 15 65/10-23; 16 66/10-23; 17 67/10-23; 18 68/10-23; 19 69/10-23; "
     "20 70/10-23; 21 51/26-46; 22 52/26-46; 23 53/26-46; 24 54/39-46; 25 56/26-39; "
     "26 56/41-46; 27 57/26-39; 28 57/41-46; 29 58/26-39; 30 58/41-46; 31 59/26-39; "
     "32 59/41-46; 33 60/26-39; 34 60/41-46; 35 62/26-29 f10; 36 62/30-35 f10; "
     "37 62/36-40 f10; 38 62/41-46; 39 63/26-36; 41 63/41-46; 42 64/26-39; 43 64/41-46; "
     "44 65/26-39; 45 65/41-46; 46 66/26-39; 47 66/41-46; 48 67/26-39; 49 67/41-46; "
     "50 68/26-39; 51 68/41-46; 52 69/26-39; 53 69/41-46; 54 70/26-39; 55 70/41-46; "
     "56 51/48-68; 57 52/48-68; 58 53/48-68; 59 54/61-68; 60 56/49-62; 61 56/63-68; "
     "62 57/49-62; 63 57/63-68; 64 58/49-62; 65 58/63-68; 66 59/49-62; 67 59/63-68; "
     "68 60/49-62; 69 60/63-68; 70 62/49-52 f10; 71 62/53-57 f10; 72 62/58-62 f10; "
     "73 62/63-68; 74 63/49-58; 76 63/63-68; 77 64/49-62; 78 64/63-68; 79 65/49-62; "
     "80 65/63-68; 81 66/49-62; 82 66/63-68; 83 67/49-62; 84 67/63-68; 85 68/49-62; "
     "86 68/63-68; 87 69/49-62; 88 69/63-68; 89 70/49-62; 90 70/63-68; 91 51/71-93; "
     "92 52/71-93; 93 53/71-93; 94 54/85-93; 95 56/71-86; 96 56/87-93; 97 57/71-86; "
     "98 57/87-93; 99 58/71-86; 100 58/87-93; 101 59/71-86; 102 59/87-93; 103 60/71-86; "
     "104 60/87-93; 105 62/71-74 f10; 106 62/75-80 f10; 107 62/81-85 f10; 108 62/87-93; "
     "109 63/71-82; 111 63/88-93; 112 64/71-86; 113 64/87-93; 114 65/71-86; 115 65/87-93; "
     "116 66/71-86; 117 66/87-93; 118 67/71-86; 119 67/87-93; 120 68/71-86; 121 68/87-93; "
     "122 69/71-86; 123 69/87-93; 124 70/71-86; 125 70/87-93; 126 (format 1); 127 71/39-46; "
     "128 (format 1); 129 72/26-36 f59; 130 72/39-46; 131 71/61-68; 132 (format 1); "
     "133 72/48-58 f59; 134 72/61-68; 135 71/85-93; 136 (format 1); 137 72/72-82 f59; "
     "138 72/85-93; 127 71/39-46 f51; 131 71/61-68 f52; 135 71/85-93 f53"},
    {PAGE_H1,
     "1 73/9-92 +74/1-92 +75/1-92; 2 77/45-60; 3 77/63-86; 4 77/88-93; 5 78/7-65; "
     "6 78/69-93; 8 79/69-86; 9 79/88-93"},
};

// The grid here is page 1's moved up 39 rows: rows 51 to 72 there are rows 12 to 33 here, with the
// same columns. Fields 1 to 20 come from the same table as on page 1 and the others from PAGE_I1,
// so a column moved in one grid usually has to move in the other. The amounts 127, 131 and 135
// appear a second time at the end of the grid for their sign boxes, after the entries that print
// them. The five text groups below follow on without a gap, nine rows each from 37 to 81.
constexpr MapGroup PAGE2_MAP[] = {
    {PAGE_A1,
     "1 8/79-93"},
    {PAGE_D1,
     "1 12/10-23; 2 13/10-23; 3 15/10-23; 4 17/10-23; 5 18/10-23; 6 19/10-23; 7 20/10-23; "
     "8 21/10-23; 9 23/10-13 f10; 10 23/14-18 f10; 11 23/19-23 f10; 12 24/10-19; "
     "14 25/10-23; 15 26/10-23; 16 27/10-23; 17 28/10-23; 18 29/10-23; 19 30/10-23; "
     "20 31/10-23"},
    {PAGE_I1,
     "21 12/26-46; 22 13/26-46; 23 14/26-46; 24 15/39-46; 25 17/26-39; 26 17/41-46; "
     "27 18/26-39; 28 18/41-46; 29 19/26-39; 30 19/41-46; 31 20/26-39; 32 20/41-46; "
     "33 21/26-39; 34 21/41-46; 35 23/26-29 f10; 36 23/30-35 f10; 37 23/36-40 f10; "
     "38 23/41-46; 39 24/26-36; 41 24/41-46; 42 25/26-39; 43 25/41-46; 44 26/26-39; "
     "45 26/41-46; 46 27/26-39; 47 27/41-46; 48 28/26-39; 49 28/41-46; 50 29/26-39; "
     "51 29/41-46; 52 30/26-39; 53 30/41-46; 54 31/26-39; 55 31/41-46; 56 12/48-68; "
     "57 13/48-68; 58 14/48-68; 59 15/61-68; 60 17/49-62; 61 17/63-68; 62 18/49-62; "
     "63 18/63-68; 64 19/49-62; 65 19/63-68; 66 20/49-62; 67 20/63-68; 68 21/49-62; "
     "69 21/63-68; 70 23/49-52 f10; 71 23/53-57 f10; 72 23/58-62 f10; 73 23/63-68; "
     "74 24/49-58; 76 24/63-68; 77 25/49-62; 78 25/63-68; 79 26/49-62; 80 26/63-68; "
     "81 27/49-62; 82 27/63-68; 83 28/49-62; 84 28/63-68; 85 29/49-62; 86 29/63-68; "
     "87 30/49-62; 88 30/63-68; 89 31/49-62; 90 31/63-68; 91 12/71-93; 92 13/71-93; "
     "93 14/71-93; 94 15/85-93; 95 17/71-86; 96 17/87-93; 97 18/71-86; 98 18/87-93; "
     "99 19/71-86; 100 19/87-93; 101 20/71-86; 102 20/87-93; 103 21/71-86; 104 21/87-93; "
     "105 23/71-74 f10; 106 23/75-80 f10; 107 23/81-85 f10; 108 23/87-93; 109 24/71-82; "
     "111 24/88-93; 112 25/71-86; 113 25/87-93; 114 26/71-86; 115 26/87-93; 116 27/71-86; "
     "117 27/87-93; 118 28/71-86; 119 28/87-93; 120 29/71-86; 121 29/87-93; 122 30/71-86; "
     "123 30/87-93; 124 31/71-86; 125 31/87-93; 126 (format 1); 127 32/39-46; "
     "128 (format 1); 129 33/26-36 f59; 130 33/39-46; 131 32/61-68; 132 (format 1); "
     "133 33/48-58 f59; 134 33/61-68; 135 32/85-93; 136 (format 1); 137 33/72-82 f59; "
     "138 33/85-93; 127 32/39-46 f56; 131 32/61-68 f57; 135 32/85-93 f58"},
    {PAGE_L1,
     "1 37/1-92 +38/1-92 +39/1-92 +40/1-92 +41/1-92 +42/1-92 +43/1-92 +44/1-92 +45/1-92"},
    {PAGE_L2,
     "1 46/1-92 +47/1-92 +48/1-92 +49/1-92 +50/1-92 +51/1-92 +52/1-92 +53/1-92 +54/1-92"},
    {PAGE_L3,
     "1 55/1-92 +56/1-92 +57/1-92 +58/1-92 +59/1-92 +60/1-92 +61/1-92 +62/1-92 +63/1-92"},
    {PAGE_L4,
     "1 64/1-92 +65/1-92 +66/1-92 +67/1-92 +68/1-92 +69/1-92 +70/1-92 +71/1-92 +72/1-92"},
    {PAGE_L5,
     "1 73/1-92 +74/1-92 +75/1-92 +76/1-92 +77/1-92 +78/1-92 +79/1-92 +80/1-92 +81/1-92"},
};

// The invoice, on plain paper: the firm's heading, the invoice's dates and
// numbers, whom it is for and which report and property it bills, the
// items with their amounts, the total, tax, payment and amount due, and the
// terms and remarks.
constexpr MapGroup PAGE3_MAP[] = {
    {PAGE_O1,
     "12 2/1-80 f10; 13 3/1-80 f10; 14 4/1-80 f10; 15 5/1-80 f10; 16 6/1-80 f10; "
     "17 7/1-80 f10"},
    {PAGE_M1,
     "\"INVOICE\" 10/37-43; \"Invoice Date:\" 13/5-17; 1 13/19-36; \"Invoice #:\" 13/50-59; "
     "2 13/62-73; \"Order Date:\" 14/5-15; 3 14/19-36; \"Federal ID:\" 14/50-60; 22 14/62-81"},
    {PAGE_O1,
     "\"Bill to:\" 17/5-12; 3 17/19-80; 4 18/19-80; 5 19/19-80; 6 20/19-80; "
     "\"Attention:\" 21/5-14; 2 21/19-80"},
    {PAGE_M1,
     "\"Client Reference or Case Number:\" 24/5-36; 4 24/38-62; "
     "\"Client Purchase Order Number:\" 25/5-33; 5 25/38-62; \"Report Desc.:\" 26/5-17; "
     "6 26/19-62; \"Borrower:\" 27/5-13; 26 27/19-82"},
    {PAGE_A1,
     "\"Property:\" 28/5-13; 9 28/19-66; 10 29/19-68 f54; 12 29/19-19 f55; 13 29/70-90; "
     "\"File No.:\" 30/5-13; 1 30/19-33"},
    {PAGE_M1,
     "\"Description\" 33/5-15; \"Amount\" 33/63-68; 7 35/5-49; 8 35/59-68; 9 36/5-49; "
     "10 36/59-68; 11 37/5-49; 12 37/59-68; 13 38/5-49; 14 38/59-68; 15 39/5-49; "
     "16 39/59-68; \"Invoice Total:\" 41/44-57; 17 41/59-68 f15; \"Tax @\" 42/38-42; "
     "18 42/44-48; \"%\" 42/49-49; 19 42/59-68; \"Less Amount Paid:\" 43/40-56; "
     "20 43/59-68; \"Amount Due:\" 45/46-56; 21 45/59-68 f15; \"Terms:\" 48/5-10; "
     "23 48/14-77; \"Remarks:\" 50/5-12; 24 50/14-77; 25 51/14-77"},
};

// The letter of transmittal, on plain paper: the firm's heading and
// footing (its stationery), the date, the client's address, the property
// the report is about, the estimated value, and the closing.
constexpr MapGroup PAGE4_MAP[] = {
    {PAGE_O1,
     "12 2/1-80 f10; 13 3/1-80 f10; \"LETTER OF TRANSMITTAL\" 6/30-50; 1 9/58-75; "
     "3 12/8-69; 4 13/8-69; 5 14/8-69; 6 15/8-69; \"Attention:\" 17/8-17; 2 17/19-80; "
     "\"Re:\" 19/8-10; 11 19/19-64"},
    {PAGE_A1,
     "9 20/19-66; 10 21/19-68 f54; 12 21/19-19 f55; 13 21/70-90; \"Borrower:\" 22/8-16; "
     "8 22/19-69; \"File No.:\" 23/8-16; 1 23/19-33"},
    {PAGE_O1,
     "7 26/8-69; "
     "\"Enclosed is our appraisal report of the property described above.\" 28/8-72"},
    {PAGE_H1, "\"Estimated market value:\" 30/8-30; \"$\" 30/32-32; 2 30/33-48 f16"},
    {PAGE_O1, "8 34/40-80; 9 38/40-80"},
    {PAGE_H1, "6 39/40-64"},
    {PAGE_O1, "10 42/8-69; 14 60/1-80 f10; 15 61/1-80 f10; 16 62/1-80 f10; 17 63/1-80 f10"},
};

// The reading happens in these definitions. The arrays have static storage, so the pointers that
// install_maps takes stay good for the whole run.
constexpr auto PAGE1 = read_map<PAGE1_MAP>();
constexpr auto PAGE2 = read_map<PAGE2_MAP>();
constexpr auto PAGE3 = read_map<PAGE3_MAP>();
constexpr auto PAGE4 = read_map<PAGE4_MAP>();
// The added 1 is the end marker. Page 2 comes to 1 + 19 + 118 + 45 = 183 entries by group, where
// each continuation line and each "(format 1)" entry counts as one. Adding or dropping an entry on
// either page means changing its number here, which catches one lost by accident.
static_assert(PAGE1.size() == 258 + 1 && PAGE2.size() == 183 + 1);

}  // namespace

// Shared by all the lookups by page. It holds pointers to the constant arrays and does not own
// them, so clearing it frees nothing.
PrintMaps print_maps;

void clear_maps() { print_maps = PrintMaps(); }

// Clears first, so that a page which gets no map here does not keep an earlier one. The index is
// the page number itself, counted from 1.
void install_maps() {
    clear_maps();
    print_maps.page[1] = PAGE1.data();
    print_maps.page[2] = PAGE2.data();
    print_maps.page[3] = PAGE3.data();
    print_maps.page[4] = PAGE4.data();
}

// Gives 0 for a page outside the range or without a map, so a loop over the entries simply does
// nothing. The end marker is not counted: page 2 gives 183 though its array holds 184.
int map_entries(int page) {
    if (page < 1 || page > MAP_PAGES || !print_maps.page[page]) return 0;
    // Walks the map from its start on each call, up to 258 steps for page 1, so a loop over a page
    // does better to ask once and keep the answer.
    int n = 0;
    while (print_maps.page[page][n].format != MAP_END) n++;
    return n;
}
