// mkreport: write a report file from its readable source (see
// tools/report_source.h).  Used at build time for the demo reports of the
// installation; the file is written by the programs' own saving code, so it
// is exactly what FORMENT would write.
//
//     mkreport [--config KWELL.INI] [--forms DIR] SOURCE OUTPUT
//
// --config takes the logon block from the installation's kwell.ini, so that
// computed fields hold zero exactly as the installation shows it; --forms
// applies the form definition file in DIR (704.FRM or CUSTOM.FRM) first, so
// that the custom page's values are checked against the widths and kinds
// the installation gives them.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kwell/settings.h"
#include "lib/logon.h"
#include "lib/state.h"
#include "platform/area.h"
#include "platform/dosfs.h"
#include "platform/video.h"
#include "report/formdef.h"
#include "report/report_file.h"
#include "tools/dos_output.h"
#include "tools/report_source.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: mkreport [--config KWELL.INI] [--forms DIR] SOURCE OUTPUT\n");
    return 2;
}

int fail(const std::string& what) {
    std::fprintf(stderr, "mkreport: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::string config, forms, source, output;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--config") == 0 && i + 1 < argc)
            config = argv[++i];
        else if (std::strcmp(argv[i], "--forms") == 0 && i + 1 < argc)
            forms = argv[++i];
        else if (source.empty())
            source = argv[i];
        else if (output.empty())
            output = argv[i];
        else
            return usage();
    }
    if (source.empty() || output.empty()) return usage();
    // Selecting a DOS drive moves the host's working directory with it:
    // every name given is taken as it stands now.
    fs::path out = fs::absolute(output);
    std::ifstream in(source, std::ios::binary);
    if (!in) return fail("cannot read " + source);
    std::stringstream text;
    text << in.rdbuf();
    if (!forms.empty()) forms = fs::absolute(forms).string();

    vid_init_backend(VID_HEADLESS);
    static uint8_t area[AREA_SIZE];
    if (!config.empty()) {
        IniFile ini;
        std::string error;
        if (ini_read(config, &ini, &error) != 0 ||
            settings_block(ini, area + AREA_BLOCK, &error) != 0)
            return fail(error);
        area[AREA_MARKER] = AREA_MARKER_VALID;
        area[AREA_FAMILY] = FAMILY_CODE;
        area_attach_memory(area);
        logon_block = area + AREA_BLOCK;
    }
    lib_alloc_buffers();
    allocvalues();

    if (!forms.empty()) {
        if (dos_map_drive('D', forms) != DOS_OK) return fail("cannot use the folder " + forms);
        dos_setdrive('D' - 'A');
        dos_chdir("\\");
        loadfrm();
    }
    clearvalues();

    std::string error = apply_report_source(text.str());
    if (!error.empty()) return fail(source + ": " + error);

    std::string name = dos_output_name(out, &error);
    if (name.empty()) return fail(error);
    if (saverpt(name.c_str()) != 0) return fail("cannot write " + output);
    return 0;
}
