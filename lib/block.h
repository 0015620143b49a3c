// Offsets of the logon area and of its parameter block.  The area is a wire
// format shared with the loader and the sibling programs: these numbers are
// fixed.  Block offsets count from the start of the block (area offset 254).
#pragma once

// Logon area.
constexpr int AREA_NEXT_CMD = 0;
constexpr int AREA_RETURN_CMD = 126;
constexpr int AREA_CMD_SIZE = 126;       // string, NUL, NUL: at most 124 characters
constexpr int AREA_MARKER = 252;
constexpr int AREA_FAMILY = 253;
constexpr int AREA_BLOCK = 254;

constexpr unsigned char AREA_MARKER_VALID = 0xAA;
constexpr unsigned char FAMILY_CODE = 171;

// Directory pairs and program records.
constexpr int PAIR_DRIVE = 0;            // 3 bytes: "C:" and a NUL
constexpr int PAIR_DIR = 3;              // 64 bytes, ends in "\" when not empty
constexpr int PAIR_DRIVE_SIZE = 3;
constexpr int PAIR_DIR_SIZE = 64;
constexpr int PAIR_SIZE = 67;
constexpr int PROG_NAME = 67;            // 34 bytes
constexpr int PROG_NAME_SIZE = 34;
constexpr int PROG_SIZE = 101;

// Parameter block.
constexpr int BLK_MASPATH = 1;
constexpr int BLK_DATPATH = 68;
constexpr int BLK_DEFPATH = 135;
constexpr int BLK_DOCPATH = 202;
constexpr int BLK_PIMPATH = 269;
constexpr int BLK_ADDPATH = 336;
constexpr int BLK_TEXTPATH = 403;
constexpr int BLK_PAKPATH = 470;
constexpr int BLK_COMPATH = 537;
constexpr int BLK_COPYPATH = 604;
constexpr int BLK_ARCPATH = 671;
constexpr int BLK_ALT_SELECTOR = 818;
constexpr int BLK_RPT_EXT = 819;         // 4 bytes
constexpr int BLK_DRAW_PROG = 823;
constexpr int BLK_THIS_PROG = 924;
constexpr int BLK_PRINT_PROG = 1025;
constexpr int BLK_COLOURS = 1227;        // 16 bytes
constexpr int BLK_ABBREV = 1243;         // 12 entries of 15 bytes
constexpr int ABBREV_COUNT = 12;
constexpr int ABBREV_SIZE = 15;
constexpr int BLK_BACKUP = 1423;
constexpr int BLK_GRID_LIMITS = 1426;    // gross, net, single line
constexpr int BLK_CARRY_MODE = 1429;
constexpr int BLK_PRINT_OPTS = 1430;
constexpr int BLK_ZERO_TEXT = 1431;      // 4 entries of 16 bytes
constexpr int ZERO_TEXT_SIZE = 16;
constexpr int ZERO_TEXT_PRINT = 8;       // bytes 8..15: the printed text
constexpr int BLK_INSERT_MODE = 1495;
constexpr int BLK_AUTOSAVE = 1496;
constexpr int BLK_UPCASE_ENTRY = 1499;
constexpr int BLK_PLUS_SIGN = 1500;
constexpr int BLK_AUTO_IMPORT = 1510;
constexpr int BLK_QUIET_IMPORT = 1511;
constexpr int BLK_COMPS_CHILD = 1513;
constexpr int BLK_SIZE = 1514;           // bytes up to the last one used

// Every directory pair of the block, in block order, with its name as the
// print scripts' variables and kwell.ini's [paths] call it.
struct BlockPair { const char* name; int offset; };
constexpr BlockPair BLOCK_PAIRS[] = {
    {"maspath", BLK_MASPATH},   {"datpath", BLK_DATPATH},   {"defpath", BLK_DEFPATH},
    {"docpath", BLK_DOCPATH},   {"pimpath", BLK_PIMPATH},   {"addpath", BLK_ADDPATH},
    {"textpath", BLK_TEXTPATH}, {"pakpath", BLK_PAKPATH},   {"compath", BLK_COMPATH},
    {"copypath", BLK_COPYPATH}, {"arcpath", BLK_ARCPATH},
};
