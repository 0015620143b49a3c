// Logon area transport.  The loader keeps the 2048-byte area in a private
// file and maps it shared; its children find it through KWELL_AREA (the
// file's path, "PATH@N" standing for a non-zero offset word).  The bytes from
// offset 0 are exactly the logon area.
#pragma once
#include <cstdint>
#include <string>

constexpr int AREA_SIZE = 2048;

// What a program's PSP would hold at 0x5C and 0x5E, and the mapped bytes.
struct AreaLink {
    uint16_t segment;    // 0 when no area was handed over
    uint16_t offset;     // must be 0
    uint8_t* base;       // the mapped area (null when segment is 0)
};

// Attach to the area named by KWELL_AREA (once; later calls return the same).
const AreaLink& area_attach();
// For tests: attach to memory owned by the caller (segment non-zero), or
// detach (null).
void area_attach_memory(uint8_t* base, uint16_t offset = 0);

// Loader side: create the area file (mode 0600 in a private 0700 folder
// under $XDG_RUNTIME_DIR or /tmp), map it, and return its path; "" on
// failure.  The loader holds a lock on it until area_remove; folders that
// killed loaders left behind are removed first (see area.cpp).
std::string area_create(uint8_t** base);
// Remove the area file, the session's other files and the folder.
void area_remove(const std::string& path, uint8_t* base);

// Files of the session kept beside the area, shared by the programs of one
// kwell run: their host path (from KWELL_AREA), "" without an area.
constexpr const char* AREA_KEYS_FILE = "KEYPOS";   // how far the key script was read
std::string area_side_file(const char* name);

// The KWELL_AREA value that hands this process's area on to a child with the
// given offset word ("PATH", or "PATH@N" when N is not 0); "" when this
// process was given no area file.
std::string area_env_value(uint16_t offset);
