// libFuzzer target for the PAK reader: any bytes as a print script load
// into the block table within its limits, or end in a numbered error box;
// never a crash, a read past the data or a value longer than its line.
// The seed corpus (corpus/pak) holds the installation's PAK files.

#include "formprt/pak.h"
#include "formprt/pak_load.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzDrive drive;
    drive.write("F.PAK", data, size);
    // Modifier bounds as the installation's configuration gives them.
    pak.kinds = 4;
    pak.feeds = 4;
    if (loads([] { loadpak("C:\\PAK\\F.PAK"); })) {
        if (pak_table.count < 0 || pak_table.count > PAK_BLOCKS) std::abort();
        for (int b = 0; b < pak_table.count; b++) {
            const PakBlock& k = pak_table.block[b];
            if (k.title.empty() || k.repeat <= 0 || k.count > PAK_COMMANDS) std::abort();
            for (int c = 0; c < k.count; c++)
                if (k.cmd[c].empty() || k.cmd[c].size() > (size_t)PAK_LINE_MAX) std::abort();
        }
    }
    int printer;
    std::string title;
    loads([&] { probe_pak("C:\\PAK\\F.PAK", &printer, &title); });
    if (title.size() > (size_t)PAK_LINE_MAX) std::abort();
    return 0;
}
