// Where the build tools write their output: the output's folder becomes
// drive C (made when it is missing), so that the file is written by the
// programs' own saving code under its DOS name.
#pragma once
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/dosfs.h"

// The DOS name of `out` ("C:\NAME") once its folder is drive C and any old
// file of that name is gone; "" when the folder cannot be used (`why` says
// so).  `out` must be absolute: selecting a DOS drive moves the host's
// working directory with it.
inline std::string dos_output_name(const std::filesystem::path& out, std::string* why) {
    std::error_code ec;
    std::filesystem::create_directories(out.parent_path(), ec);
    if (dos_map_drive('C', out.parent_path().string()) != DOS_OK) {
        *why = "cannot write into " + out.parent_path().string();
        return "";
    }
    dos_setdrive('C' - 'A');
    std::filesystem::remove(out, ec);
    // A new DOS file gets its name in upper case: the demo files' names are
    // upper case already.
    return "C:\\" + out.filename().string();
}
