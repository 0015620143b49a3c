// `kwell --init DIR`: lay out a new installation from the payload that the
// build puts beside the programs (../share/kwell).
#pragma once
#include <string>

// The folders of drive C, one per directory pair of the block and the
// print output folder, as DOS names them.
constexpr const char* INSTALL_FOLDERS[] = {"FORMS", "DATA",   "DEFAULT", "DOCS",
                                           "PICS",  "ADDEND", "TEXT",    "PAK",
                                           "COMPS", "COPY",   "ARCHIVE", "PRINTOUT"};

// The payload folder of the running kwell: ../share/kwell from its own
// folder, else the build tree's; the first of them when neither holds one
// ("" when it cannot be told).
std::string install_payload_dir();

// Make the installation in `dir` from `payload`.  Returns 0, or 2 with a
// message on stderr when `dir` already holds an installation (nothing is
// touched then) or the payload is missing, 1 when writing failed (what was
// made is removed again).
int install_make(const std::string& dir, const std::string& payload);
