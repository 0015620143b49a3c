// Logon area transport.  The loader keeps the 2048-byte area in a private
// file and maps it shared; its children find it through KWELL_AREA (the
// file's path, "PATH@N" standing for a non-zero offset word).  The bytes from
// offset 0 are exactly the logon area; after them the loader puts the
// settings it read and checked from kwell.ini, which the programs take from
// the same mapping rather than parse the file again.
#pragma once
#include <cstdint>
#include <string>

constexpr int AREA_SIZE = 2048;

// The current directory is the machine's, not a program's: one program that
// changes it leaves it changed for the next.  The loader keeps it in the
// last bytes of the area file, beyond the parameter block's last used byte:
// a full DOS path ("C:\FORMS") and a NUL, empty until a program sets it.
constexpr int AREA_CWD_SIZE = 128;
constexpr int AREA_CWD = AREA_SIZE - AREA_CWD_SIZE;

// A chain: a program hands the run to another one and is to come back
// through its return command line once that one has ended, whatever that
// one knows of the area (a host program that never writes a next command
// line still leads back).  The loader keeps the request in the bytes just
// before the directory: a mark, then the return command line of the
// chaining program's own caller (string, NUL, NUL; empty when it has
// none), which the chaining program's own return command line may have had
// no room for.  When the loader runs the chain's return command line it
// puts the caller's line back as the return command line, so that the
// program coming back finds its caller's and not its own.
constexpr int AREA_CHAIN = AREA_CWD - 128;
constexpr int AREA_CHAIN_CARRIED = AREA_CHAIN + 1;
constexpr uint8_t AREA_CHAIN_MARK = 0x4A;

// What a program's PSP would hold at 0x5C and 0x5E, and the mapped bytes.
struct AreaLink {
    uint16_t segment;    // 0 when no area was handed over
    uint16_t offset;     // must be 0
    uint8_t* base;       // the mapped area (null when segment is 0)
};

// Attach to the area named by KWELL_AREA (once; later calls return the same).
// Only an area file that carries the loader's settings is taken.
const AreaLink& area_attach();
// For tests: attach to memory owned by the caller (segment non-zero) with
// the given settings bytes, or detach (null).
void area_attach_memory(uint8_t* base, uint16_t offset = 0, const std::string& settings = "");

// Loader side: put the settings bytes after the area in its file, before
// any program starts.  Returns 0, or 1 when they could not be written.
int area_put_settings(const std::string& settings);
// The settings bytes of the attached area ("" when there are none).
std::string area_settings();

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

// Note the current directory in the area file this program was given
// (nothing when it has none, or only memory a test attached).  A path that
// does not fit is not noted.
void area_note_cwd(const std::string& dos_path);
// The directory noted in an area ("" when none).
std::string area_cwd(const uint8_t* base);

// Program side: ask for the chain described at AREA_CHAIN, with the caller's
// return command line to carry.
// False when this program has no area, or `carried` passes 124 characters.
bool area_mark_chain(const std::string& carried);
// Loader side: whether the program that just ended asked for a chain (the
// request is taken and cleared), and the line to carry.
bool area_take_chain(uint8_t* base, std::string* carried);

// The KWELL_AREA value that hands this process's area on to a child with the
// given offset word ("PATH", or "PATH@N" when N is not 0); "" when this
// process was given no area file.
std::string area_env_value(uint16_t offset);
