// The per-report initialisation of the print program: the report's path,
// name and sizes, the run state, the printer configuration's header, and
// the items of the main print menu.
#include "formprt/p_init.h"

#include <string>

#include "formprt/channel.h"
#include "formprt/formprt.h"
#include "formprt/items.h"
#include "formprt/messages.h"
#include "formprt/pak_load.h"
#include "formprt/page_map.h"
#include "formprt/print_state.h"
#include "formprt/printer_config.h"
#include "formprt/propak.h"
#include "formprt/run_buffers.h"
#include "formprt/single_page.h"
#include "formprt/text.h"
#include "lib/logon.h"
#include "lib/paths.h"

namespace {

// The report's addendum file: its base name, a point and the report
// extension with its last character made A, in ADDPATH (DEFPATH for the
// DEFAULTS report).
std::string addendum_path(const std::string& name) {
    std::string base = name.substr(0, name.find('.'));
    std::string ext = blk_text(BLK_RPT_EXT);
    if (!ext.empty()) ext.back() = 'A';
    int pair = report_pair(name.c_str()) == BLK_DEFPATH ? BLK_DEFPATH : BLK_ADDPATH;
    std::string dir = makepath(pair_drive(pair), pair_dir(pair), "");
    return dir + base + "." + ext;
}

}  // namespace

void p_init() {
    fp.check_at_exit = true;
    clear_config();
    clear_paktable();
    install_maps();

    fp.rpt_path = report_dir_path(fp.rpt_name);
    if (fp.rpt_path.empty() || fp.rpt_path.size() >= (size_t)PATH_BUF_SIZE)
        fatal("p_init() file_spec size out");
    fp.rpt_size = filesize(fp.rpt_path.c_str());
    fp.add_size = filesize(addendum_path(fp.rpt_name).c_str());
    fp.margin = blk_byte(BLK_PRINT_OPTS);
    fp.rpt_base = fp.rpt_name.substr(0, fp.rpt_name.find('.'));

    PrintState fresh;
    st = fresh;
    out = OutputChannel();
    run = PakRun();
    loadpaper();
    st.saved_order = st.order_f;
    st.printer = 1;
    st.item = 'A';
    clear_items();
    for (int set = 0; set < SP_SETS; set++) clear_spage(set);
    find_items();
}
