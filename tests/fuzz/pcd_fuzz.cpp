// libFuzzer target for the printer configuration: any bytes as VESK.PCD
// load (the header, then every configured printer's definition) within the
// bounds of its printers and lists, or end in a numbered error box.  The
// seed corpus (corpus/pcd) holds the installation's VESK.PCD.

#include "formprt/pak.h"
#include "formprt/printer_config.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzDrive drive;
    drive.write(PCD_NAME, data, size);
    if (!loads([] { loadpaper(); })) return 0;
    if (pcd.count < 0 || pcd.count > PCD_PRINTERS) std::abort();
    for (int l = 0; l < PCD_LISTS; l++)
        if (pcd.list[l].size() > (size_t)(l == LIST_PAPERS ? PCD_PAPERS_MAX : PCD_LIST_MAX))
            std::abort();
    for (int i = 1; i <= pcd.count; i++) {
        int location = pcd.prn[i].location;
        if (loads([&] { loadpt(location); }))
            for (const std::string& c : pcd.def.cmd)
                if (c.empty() || !std::strchr("BCSWZ", c[0])) std::abort();
    }
    return 0;
}
