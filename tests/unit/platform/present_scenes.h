// Screens for the renderer's tests, drawn into the video buffer as the
// programs draw them: a form page on a blue background with a frame, a
// title, labels, values and empty fields; a page with a comment area; a
// market-grid page of columns; a help window with its shadow over a page;
// the message line.  Each scene is a run of presents (typing, page changes,
// windows, resizes, scrolling, the cursor), so that a test can watch every
// present of a realistic session.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/frame_encode.h"
#include "platform/video.h"

namespace scenes {

// Draws text screens straight into video cells, a character byte followed by an attribute byte,
// and strings them into a session to be replayed. Small helpers write runs of cells, the page
// functions build whole screens out of them, and session() wraps pages and smaller edits in
// closures. A step changes the buffer and cursor that the step before left behind, so the list has
// to run from its start and in order, with a present after each change. Only the first screen, the
// resize and the repaint touch the FrameState; the other steps change just cells or the cursor.
inline void put(int row, int col, const char* text, uint8_t attr) {
    // Text that reaches the right edge is cut, not wrapped onto the next row. The row and a
    // negative column are not checked, so callers must pass a place on the screen.
    for (; *text && col < VID_COLS; text++, col++) {
        vid_cell(row, col)[0] = (uint8_t)*text;
        vid_cell(row, col)[1] = attr;
    }
}

// Repeats one character over n cells, clipped at the right edge; n of zero or less writes nothing.
inline void fill(int row, int col, int n, uint8_t ch, uint8_t attr) {
    for (int i = 0; i < n && col + i < VID_COLS; i++) {
        vid_cell(row, col + i)[0] = ch;
        vid_cell(row, col + i)[1] = attr;
    }
}

// The edges stop one cell short of each corner, so a box from column 0 to 79 gets 78 line cells
// and the corners are put separately. The inside is blanked in the frame's own attribute: whatever
// belongs in the box must be drawn after it.
inline void box(int top, int left, int bottom, int right, uint8_t attr) {
    fill(top, left + 1, right - left - 1, 0xC4, attr);
    fill(bottom, left + 1, right - left - 1, 0xC4, attr);
    for (int row = top + 1; row < bottom; row++) {
        put(row, left, "\xB3", attr);
        put(row, right, "\xB3", attr);
        fill(row, left + 1, right - left - 1, ' ', attr);
    }
    put(top, left, "\xDA", attr), put(top, right, "\xBF", attr);
    put(bottom, left, "\xC0", attr), put(bottom, right, "\xD9", attr);
}

// The high four bits are the background and the low four the text colour, so the 0x1_ values share
// one background. EMPTY equals BACK: an empty field differs from the bare page only by its
// underscores.
constexpr uint8_t BACK = 0x17, FRAME = 0x1B, LABEL = 0x1C, VALUE = 0x1F, TITLE = 0x1F,
                  EMPTY = 0x17, CHOICE = 0x1E, MESSAGE = 0x1A, STATUS = 0x70;

// What every page has: the background, the title row, the frame.
inline void page_frame(const char* code, const char* heading) {
    // A count of 0 lines blanks the window instead of moving it. It comes first because everything
    // else is drawn over it.
    vid_scroll(0, 0, VID_ROWS - 1, VID_COLS - 1, 0, BACK);
    put(0, 0, code, 0x1C);
    put(0, 14, "SECOND MORTGAGE PROPERTY VALUE ANALYSIS REPORT (704)", TITLE);
    put(0, 74, "SAMPLE", STATUS);
    // Centred on column 40: the 22 characters of "**** NEIGHBORHOOD ****" start at 40 - 11 = 29.
    // The cast keeps the arithmetic signed.
    put(1, 40 - (int)std::strlen(heading) / 2, heading, TITLE);
    box(2, 0, 21, 79, FRAME);
    // The box left its inside in the frame's attribute; this gives columns 1 to 78 the page's own
    // and leaves the border at 0 and 79 alone.
    for (int row = 3; row < 21; row++) fill(row, 1, 78, ' ', BACK);
}

// The underscores go down first and the value over them, so the unused width stays visible: "JOHN
// Q. SAMPLE" in a field of 30 leaves 16 underscores. The value is not cut to the width, so it has
// to fit; an empty one leaves the whole field blank.
inline void field(int row, int col, const char* label, int at, int width, const char* value) {
    put(row, col, label, LABEL);
    fill(row, at, width, '_', EMPTY);
    put(row, at, value, VALUE);
}

inline void page_a() {
    page_frame("A-1-1", "**** BORROWER/SUBJECT ****");
    static const char* labels[] = {"Borrower:", "Property Address:", "City:", "County:",
                                   "Legal Description:", "Lender:", "Census Tract:",
                                   "Map Reference:", "Sale Price $", "Date of Sale:",
                                   "Loan Amount $", "Appraiser:"};
    static const char* values[] = {"JOHN Q. SAMPLE", "1234 ELM STREET", "SPRINGFIELD",
                                   "GREENE", "LOT 12 BLOCK 4 OAK HILL ADD.", "FIRST SAVINGS",
                                   "0042.01", "14-C", "185,000", "03/15/94", "", ""};
    // The two arrays run in parallel and fill rows 4 to 15. The session clears and retypes the
    // first field by its place, row 4, column 22, width 30, so a change here must be made there
    // too.
    for (int i = 0; i < 12; i++) field(4 + i, 3, labels[i], 22, 30, values[i]);
    put(17, 3, "Check One:", LABEL);
    put(17, 15, "X", VALUE), put(17, 17, "SF", CHOICE);
    put(17, 22, "_", EMPTY), put(17, 24, "PUD", CHOICE);
    put(17, 30, "_", EMPTY), put(17, 32, "CONDO", CHOICE);
    fill(23, 0, 76, ' ', 0x1B);
    put(23, 0, "F1 Help  F3 Menu  F10 Save  PgDn Next page", MESSAGE);
}

inline void page_b() {
    page_frame("B-2-1", "**** NEIGHBORHOOD ****");
    field(4, 3, "Location:", 16, 10, "Suburban");
    field(4, 30, "Built Up:", 41, 10, "Over 75%");
    field(5, 3, "Growth Rate:", 16, 10, "Stable");
    field(5, 30, "Property Values:", 48, 12, "Increasing");
    put(7, 3, "Comments:", LABEL);
    // Rows 8 to 19, columns 4 to 75: exactly the rectangle that the session's scroll steps move.
    for (int row = 8; row < 20; row++) fill(row, 4, 72, ' ', VALUE);
    put(8, 4, "The subject is located in an established neighborhood of", VALUE);
    put(9, 4, "single family homes of similar age and quality.", VALUE);
}

inline void page_e() {
    page_frame("E-1-1", "**** MARKET DATA ANALYSIS ****");
    static const char* rows[] = {"Address", "Proximity", "Sales Price", "Price/Liv.Area",
                                 "Data Source", "Date of Sale", "Location", "Site/View",
                                 "Design", "Quality", "Age", "Condition", "Rooms", "Liv. Area",
                                 "Basement", "Garage"};
    for (int i = 0; i < 16; i++) {
        int row = 4 + i;
        put(row, 2, rows[i], LABEL);
        for (int col = 0; col < 4; col++) {
            // The four columns start at 18, 33, 48 and 63 and are 13 cells wide, which leaves two
            // cells between them and ends the last at column 75.
            fill(row, 18 + col * 15, 13, '_', EMPTY);
            // Every third row stays empty. Row 6 (i = 2) is one of them, and the session types
            // into its second column, at 33.
            if (i % 3 != 2) put(row, 18 + col * 15, col ? "+ 1,500" : "185,000", VALUE);
        }
    }
}

// Draws over whatever page is in the buffer and saves nothing of it, so closing the window means
// drawing the page again.
inline void help_window() {
    box(5, 10, 18, 69, STATUS);
    for (int row = 6; row <= 19; row++) {
        // Only the attribute changes in the shadow's two columns, so the page's characters still
        // show through.
        vid_cell(row, 70)[1] = 0x08, vid_cell(row, 71)[1] = 0x08;
    }
    fill(19, 12, 60, vid_cell(19, 12)[0], 0x08);
    for (int col = 12; col < 72; col++) vid_cell(19, col)[1] = 0x08;
    put(5, 34, " Help ", STATUS);
    put(7, 12, "Type the borrower's name as it appears on the sales", STATUS);
    put(8, 12, "contract.  F1 again shows the keys of the field editor.", STATUS);
    put(17, 12, "Esc returns to the form", STATUS);
}

// Blanks columns 0 to 75 before writing, so a shorter text leaves no tail of the last one and an
// empty text clears the line.
inline void message(const char* text) {
    fill(23, 0, 76, ' ', 0x1B);
    put(23, 0, text, MESSAGE);
}

// Sets place and shape together, so it also undoes a shape set by an earlier step. Hiding uses a
// start line, 15, beyond the end line, 0.
inline void cursor(int row, int col, bool visible = true) {
    vid_set_cursor(row, col);
    vid_set_shape(visible ? 6 : 15, visible ? 7 : 0);
}

// One present of the scene: its name and the change it makes before it.
struct Step {
    // Not unique: each character of a typed text gives a step of the same name.
    std::string name;
    std::function<void(FrameState*)> change;
};

// Type `text` at (row, col) one character per present, the cursor after it.
inline void typing(std::vector<Step>* steps, const std::string& name, int row, int col,
                   const char* text, uint8_t attr) {
    // The closures copy the pointer, not the characters, so the text must outlive the steps; the
    // string literals passed here do. An empty text adds no step.
    for (int i = 0; text[i]; i++)
        steps->push_back({name, [=](FrameState*) {
                              vid_cell(row, col + i)[0] = (uint8_t)text[i];
                              vid_cell(row, col + i)[1] = attr;
                              cursor(row, col + i + 1);
                          }});
}

// The whole session: every kind of change a present meets.
inline std::vector<Step> session() {
    std::vector<Step> s;
    s.push_back({"first screen", [](FrameState* st) {
                     frame_invalidate(st, true);
                     page_a();
                     cursor(4, 22);
                 }});
    s.push_back({"clear field", [](FrameState*) {
                     fill(4, 22, 30, '_', EMPTY);
                     cursor(4, 22);
                 }});
    typing(&s, "type in a field", 4, 22, "THOMAS E. HALVORSEN", VALUE);
    for (int i = 0; i < 3; i++)
        s.push_back({"backspace", [i](FrameState*) {
                         // The 19 characters typed before fill columns 22 to 40, so the three
                         // steps erase 40, 39 and 38, and the cursor rests on the erased cell.
                         int col = 22 + 18 - i;
                         vid_cell(4, col)[0] = '_', vid_cell(4, col)[1] = EMPTY;
                         cursor(4, col);
                     }});
    s.push_back({"next field", [](FrameState*) { cursor(5, 22); }});
    s.push_back({"message", [](FrameState*) { message("Press F10 to save the report"); }});
    s.push_back({"message gone", [](FrameState*) { message(""); }});
    s.push_back({"page down", [](FrameState*) {
                     page_b();
                     cursor(8, 4);
                 }});
    typing(&s, "type in comments", 10, 4, "Values have risen slowly over the past year.",
           VALUE);
    // Inserting in the middle of a line shifts the rest of it right.
    for (int i = 0; i < 4; i++)
        s.push_back({"insert in comments", [i](FrameState*) {
                         // Source and target overlap, which memmove allows and memcpy does not. A
                         // cell is two bytes; for i = 0, 66 cells move from columns 8-73 to 9-74.
                         // The length shrinks with i, so the last target stays column 74.
                         std::memmove(vid_cell(8, 9 + i), vid_cell(8, 8 + i), (75 - 9 - i) * 2);
                         // Only the character is replaced, as the attribute is already right.
                         // After four steps the line begins "The old subject".
                         vid_cell(8, 8 + i)[0] = (uint8_t)"old "[i];
                         cursor(8, 9 + i);
                     }});
    s.push_back({"scroll comments", [](FrameState*) {
                     vid_scroll(8, 4, 19, 75, 1, VALUE);
                     cursor(19, 4);
                 }});
    // The scroll up lost the top comment line. Moving down again opens a blank row 8, and the put
    // writes its text anew, without the inserted "old ".
    s.push_back({"scroll back", [](FrameState*) {
                     vid_scroll(8, 4, 19, 75, -1, VALUE);
                     put(8, 4, "The subject is located in an established neighborhood of", VALUE);
                     cursor(8, 4);
                 }});
    s.push_back({"help window", [](FrameState*) {
                     help_window();
                     cursor(0, 0, false);
                 }});
    s.push_back({"window closed", [](FrameState*) {
                     page_b();
                     cursor(8, 4);
                 }});
    s.push_back({"page down to the grid", [](FrameState*) {
                     page_e();
                     cursor(4, 18);
                 }});
    typing(&s, "type in the grid", 6, 33, "-2,000", VALUE);
    // Pages are redrawn from their fixed texts, so edits typed earlier are gone when a page comes
    // back.
    s.push_back({"page up", [](FrameState*) {
                     page_b();
                     cursor(8, 4);
                 }});
    s.push_back({"page up again", [](FrameState*) {
                     page_a();
                     cursor(4, 22);
                 }});
    // This step and the next leave cells and cursor alone, so the screen's content stays the same
    // and only the state is invalidated. The flag chooses whether the screen is cleared first.
    s.push_back({"resized", [](FrameState* st) { frame_invalidate(st, true); }});
    s.push_back({"repaint without clearing", [](FrameState* st) { frame_invalidate(st, false); }});
    s.push_back({"block cursor", [](FrameState*) { vid_set_shape(0, 7); }});
    // Row 25 is one below the last row, 24. The block shape from the step before is still set.
    s.push_back({"cursor off the screen", [](FrameState*) { vid_set_cursor(25, 0); }});
    // Fills the bottom right corner, where writing a character can make a terminal wrap or scroll.
    s.push_back({"last cell", [](FrameState*) {
                     put(24, 79, "*", 0x4E);
                     put(23, 79, "!", 0x4E);
                     cursor(24, 0);
                 }});
    s.push_back({"all blank", [](FrameState*) {
                     vid_scroll(0, 0, 24, 79, 0, 0x07);
                     cursor(0, 0);
                 }});
    // Random edits: single cells, runs, attribute-only changes.
    auto rng = std::make_shared<std::mt19937>(704);
    // All sixty closures share one generator, so what a step draws depends on those run before it.
    // Running a step twice or skipping one changes the rest; a new call of session() starts again
    // from the same seed.
    for (int i = 0; i < 60; i++)
        s.push_back({"random edits", [rng](FrameState*) {
                         std::mt19937& r = *rng;
                         int edits = 1 + (int)(r() % 12);
                         for (int e = 0; e < edits; e++) {
                             int row = (int)(r() % VID_ROWS), col = (int)(r() % VID_COLS);
                             int len = 1 + (int)(r() % 30);
                             // The second draw happens only when the first picks a random
                             // attribute, about one edit in four.
                             uint8_t attr = (uint8_t)(r() % 4 == 0 ? r() : 0x1F);
                             for (int k = 0; k < len && col + k < VID_COLS; k++) {
                                 uint8_t* cell = vid_cell(row, col + k);
                                 // About a third of the cells keep their character and change only
                                 // in attribute. A cell takes one, two or three draws, so one draw
                                 // more or less here alters every later edit.
                                 if (r() % 3) cell[0] = (uint8_t)(r() % 5 ? r() % 256 : ' ');
                                 cell[1] = attr;
                             }
                         }
                         // One draw after the other (as the golden bytes were
                         // made): a call's arguments have no order of their own.
                         bool shown = r() % 4 != 0;
                         int ccol = (int)(r() % VID_COLS);
                         int crow = (int)(r() % VID_ROWS);
                         cursor(crow, ccol, shown);
                     }});
    return s;
}

}  // namespace scenes
