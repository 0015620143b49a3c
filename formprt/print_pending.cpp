// Stand-in for the single-page menu (see print_pending.h).
#include "formprt/print_pending.h"

#include "formprt/items.h"
#include "formprt/messages.h"
#include "formprt/pak_load.h"
#include "formprt/print_state.h"
#include "formprt/printer_config.h"
#include "lib/keys.h"

// Reloads the current printer's definition if its number is in range, then loads the script of
// items entry 0 or 2, and returns Escape.
int single_page_menu(int set) {
    if (st.printer >= 1 && st.printer <= pcd.count) loadpt(pcd.prn[st.printer].location);
    loadpak(items[set == 0 ? 0 : 2].path);
    info("Printing single pages is not available in this version yet");
    return KEY_ESC;
}
