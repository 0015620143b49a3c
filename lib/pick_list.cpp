// The boxed list menu.  The window is drawn in colour 11 inside a saved area
// one row and one column larger (its shadow); item i stands at row top + 3 + i,
// column left + 2, padded to the window's inner width in colour 4, and the
// current item in colour 5.
#include "lib/pick_list.h"

#include <cstring>

#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/screen.h"

namespace {

constexpr int WINDOW_COLOUR = 11;
constexpr int ITEM_COLOUR = 4, CURRENT_COLOUR = 5;
constexpr int FIRST_ITEM_ROW = 3;   // below the title and an empty row
constexpr int ITEM_INDENT = 2;

// Hot keys are the printable characters from "!" to "z".
constexpr int HOT_KEY_FIRST = 33, HOT_KEY_LAST = 122;

struct Menu {
    int left, top, right, bottom;
    const char* const* items;
    int count;
};

// An item's text from its second character, left-justified and padded to
// the inner width.  A text longer than that is cut: it must not run over
// the window's frame.
void draw_item(const Menu& m, int i, int colour) {
    int width = m.right - m.left - 3;
    if (width <= 0) return;
    const char* text = m.items[i][0] ? m.items[i] + 1 : m.items[i];
    char line[256];
    if (width > (int)sizeof line - 1) width = (int)sizeof line - 1;
    int n = (int)std::strlen(text);
    if (n > width) n = width;
    std::memcpy(line, text, (size_t)n);
    std::memset(line + n, ' ', (size_t)(width - n));
    line[width] = 0;
    putstr(m.top + FIRST_ITEM_ROW + i, m.left + ITEM_INDENT, line, colour);
}

int hot_key_item(const Menu& m, int key) {
    int want = key >= 'a' && key <= 'z' ? key - ('a' - 'A') : key;
    for (int i = 0; i < m.count; i++) {
        int hot = (unsigned char)m.items[i][0];
        if (hot >= 'a' && hot <= 'z') hot -= 'a' - 'A';
        if (hot == want) return i;
    }
    return -1;
}

}  // namespace

int16_t pick_list(int left, int top, int right, int bottom, const char* title,
                  const char* const* items, int current) {
    Menu m{left, top, right, bottom, items, 0};
    while (items && items[m.count]) m.count++;
    if (current < 0) current = 0;
    if (current > m.count - 1) current = m.count > 0 ? m.count - 1 : 0;

    const rect area = {(uint8_t)top, (uint8_t)left, (uint8_t)(bottom + 1), (uint8_t)(right + 1)};
    savewin(area);
    drawwin(left, top, right, bottom, title, WINDOW_COLOUR);
    for (int i = 0; i < m.count; i++) draw_item(m, i, i == current ? CURRENT_COLOUR : ITEM_COLOUR);

    int result = -2;
    while (result == -2) {
        int key = getkey();
        int next = current;
        switch (key) {
            case KEY_UP:
            case KEY_CTRL_E:
            case KEY_F5:
                if (next > 0) next--;
                break;
            case KEY_DOWN:
            case KEY_CTRL_X:
            case KEY_F9:
                if (next < m.count - 1) next++;
                break;
            case KEY_HOME:
                next = 0;
                break;
            case KEY_END:
                next = m.count > 0 ? m.count - 1 : 0;
                break;
            case KEY_ENTER:
                result = m.count > 0 ? current : -1;
                break;
            case KEY_ESC:
            case KEY_F3:
                result = -1;
                break;
            default:
                if (key >= HOT_KEY_FIRST && key <= HOT_KEY_LAST) {
                    int i = hot_key_item(m, key);
                    if (i >= 0) next = i;
                }
                break;
        }
        if (next != current && m.count > 0) {
            draw_item(m, current, ITEM_COLOUR);
            draw_item(m, next, CURRENT_COLOUR);
            current = next;
        }
    }
    restwin(area);
    return (int16_t)result;
}
