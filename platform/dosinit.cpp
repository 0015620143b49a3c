// Start-up of the DOS stand-in: the drives, devices and start directory of
// the installation's kwell.ini, as the loader checked them (in the loader
// itself) or handed them on beside the logon area (in a program it
// started), and the current directory the loader hands on (KWELL_CWD).
// Kept apart from the drive code so that what does not take a
// configuration does not need the configuration code.
#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/area.h"
#include "platform/config.h"
#include "platform/devices.h"
#include "platform/dosfs.h"
#include "platform/dosfs_internal.h"

int dos_enter_directory(const char* path) {
    int err = dos_setdrive(dos_path_drive(path));
    if (err != DOS_OK) return err;
    err = dos_chdir(path);
    if (err != DOS_OK) dos_chdir("\\");
    return err;
}

int dos_enter_start_directory() {
    return dos_enter_directory(platform_config().cwd.c_str());
}

int dos_init_from_env() {
    PlatformConfig cfg;
    if (config_decode(area_settings(), &cfg) != 0) return 1;
    return dos_init(cfg);
}

int dos_init(const PlatformConfig& checked) {
    // A print command that dies must show as a write error, not end us.
    std::signal(SIGPIPE, SIG_IGN);
    PlatformConfig& cfg = platform_config();
    if (&cfg != &checked) cfg = checked;
    for (const auto& [letter, folder] : cfg.drives) dos_map_drive(letter, folder);
    for (const auto& [device, target] : cfg.devices) {
        // A relative host file or folder is relative to the installation, as
        // the drives are.
        bool relative_host = dev_target_kind(target) == TARGET_HOST && target[0] != '/';
        std::string folder;
        if (dev_pdf_route(target, &folder) && dev_target_kind(folder) == TARGET_HOST &&
            folder[0] != '/')
            dev_route(device, "pdf " + cfg.base_dir + "/" + folder);
        else
            dev_route(device, relative_host ? cfg.base_dir + "/" + target : target);
    }
    dev_set_paper(cfg.a4 ? JV_A4 : JV_LETTER);
    // A print from the command line into one PDF (kwell print --pdf FILE).
    const char* pdf = std::getenv("KWELL_PDF");
    if (pdf && *pdf) dev_set_pdf_file(pdf);
    const char* cwd = std::getenv("KWELL_CWD");
    dos_enter_directory(cwd && *cwd ? cwd : cfg.cwd.c_str());
    return 0;
}
