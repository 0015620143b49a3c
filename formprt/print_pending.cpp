// Stand-ins for the print engine (see print_pending.h).
#include "formprt/print_pending.h"

#include "formprt/items.h"
#include "formprt/menu_fields.h"
#include "formprt/messages.h"
#include "formprt/pak_load.h"
#include "formprt/print_state.h"
#include "formprt/printer_config.h"
#include "lib/keys.h"

namespace {
int current_location() {
    return st.printer >= 1 && st.printer <= pcd.count ? pcd.prn[st.printer].location : 0;
}
}  // namespace

void main_print(char copies) {
    st.copies_key = copies;
    clear_row(MAIN_MSG_ROW);
    loadpt(current_location());
    loadpak(items[item_index(st.item)].path);
    info("Printing is not available in this version yet: nothing was sent to the printer");
    st.infinite = false;
}

int single_page_menu(int set) {
    loadpt(current_location());
    loadpak(items[set == 0 ? 0 : 2].path);
    info("Printing single pages is not available in this version yet");
    return KEY_ESC;
}
