// The item table of the main print menu.  Items A and C are the form's two
// print scripts (the full report and the client's copy); B and D stand for
// the single-page menus of A and C when they have no PAK of their own; E to
// I exist when their PAK files do.
#include "formprt/items.h"

#include "formprt/formprt.h"
#include "formprt/pak.h"
#include "formprt/pak_load.h"
#include "report/report_file.h"

PrintItem items[ITEM_COUNT];

namespace {

std::string pak_name(const char* suffix) { return std::string(FORM_BASE) + suffix; }

// Probe a PAK of the PAK directory into the item; false when it is missing.
bool take(PrintItem* item, const std::string& name) {
    std::string path = pak_file_path(name);
    std::string title;
    int printer;
    if (!probe_pak(path, &printer, &title)) return false;
    item->exists = true;
    item->title = title;
    item->path = path;
    item->printer = printer;
    return true;
}

// The client's own PAK: the form's base name and the client number ("704"
// followed by "12.PAK"; just ".PAK" for client 0), as the client variable
// expands.
std::string client_pak_name() {
    std::string n = rpt.client_doc ? std::to_string(rpt.client_doc) : "";
    return pak_name((n + ".PAK").c_str());
}

}  // namespace

void make_single_page(int index, char above) {
    PrintItem& item = items[index];
    item = PrintItem();
    item.exists = true;
    item.title = std::string("Single page menu for above item ") + above + ".";
    item.printer = SINGLE_PAGE;
}

void clear_items() {
    for (PrintItem& i : items) i = PrintItem();
    for (PrintItem& i : items) i.printer = NO_MATCH;
}

void find_items() {
    PrintItem& a = items[0];
    if (!take(&a, pak_name("-A.PAK")) && !take(&a, pak_name("0.PAK"))) {
        pak.line_no = 0;
        errmsg(20, pak_file_path(pak_name("0.PAK")));
    }
    if (!take(&items[1], pak_name("-B.PAK"))) make_single_page(1, 'A');
    PrintItem& c = items[2];
    if (!take(&c, pak_name("-C.PAK")) && !take(&c, client_pak_name()))
        take(&c, pak_name("-X.PAK"));
    if (!take(&items[3], pak_name("-D.PAK")) && c.exists) make_single_page(3, 'C');
    for (int i = 4; i < ITEM_COUNT; i++) {
        char suffix[8] = {'-', item_letter(i), '.', 'P', 'A', 'K', 0};
        take(&items[i], pak_name(suffix));
    }
}

std::string default_stateline(bool c_exists) {
    std::string s = "F~A1~0101NF1F01TN0000FFFF~1~130~F000100~FF~01";
    if (c_exists) s[2] = 'C';
    return s + std::string(26, '@') + "~4";
}
