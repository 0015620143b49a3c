// A logon area in memory for in-process tests: marker, family and a block
// with the directory pairs, colours, zero texts and options of a typical
// installation.  Tests change single bytes as they need.
#pragma once
#include <cstring>

#include "lib/block.h"
#include "lib/logon.h"
#include "platform/area.h"

struct TestArea {
    uint8_t bytes[AREA_SIZE];

    TestArea() { reset(); }

    uint8_t* block() { return bytes + AREA_BLOCK; }

    void pair(int off, const char* drive, const char* dir) {
        text(off + PAIR_DRIVE, drive, PAIR_DRIVE_SIZE);
        text(off + PAIR_DIR, dir, PAIR_DIR_SIZE);
    }
    // A NUL-terminated text in a field of `size` bytes (cut to fit).
    void text(int off, const char* s, int size) {
        std::memset(block() + off, 0, size);
        size_t n = std::strlen(s);
        if (n > (size_t)size - 1) n = size - 1;
        std::memcpy(block() + off, s, n);
    }
    void zero_text(int cls, const char* shown, const char* printed) {
        text(BLK_ZERO_TEXT + cls * ZERO_TEXT_SIZE, shown, 8);
        text(BLK_ZERO_TEXT + cls * ZERO_TEXT_SIZE + ZERO_TEXT_PRINT, printed, 8);
    }

    void reset() {
        std::memset(bytes, 0, sizeof bytes);
        bytes[AREA_MARKER] = AREA_MARKER_VALID;
        bytes[AREA_FAMILY] = FAMILY_CODE;
        pair(BLK_MASPATH, "C:", "\\FORMS\\");
        pair(BLK_DATPATH, "0:", "\\DATA\\");
        pair(BLK_DEFPATH, "0:", "\\DEFAULT\\");
        pair(BLK_DOCPATH, "0:", "\\DOCS\\");
        pair(BLK_PIMPATH, "0:", "\\PICS\\");
        pair(BLK_ADDPATH, "0:", "\\ADDEND\\");
        pair(BLK_TEXTPATH, "0:", "\\TEXT\\");
        pair(BLK_PAKPATH, "0:", "\\PAK\\");
        pair(BLK_COMPATH, "0:", "\\COMPS\\");
        pair(BLK_COPYPATH, "0:", "\\COPY\\");
        pair(BLK_ARCPATH, "0:", "\\ARCHIVE\\");
        text(BLK_RPT_EXT, "704", 4);
        pair(BLK_THIS_PROG, "0:", "0:");
        text(BLK_THIS_PROG + PROG_NAME, "FORMENT", PROG_NAME_SIZE);
        pair(BLK_PRINT_PROG, "0:", "0:");
        text(BLK_PRINT_PROG + PROG_NAME, "FORMPRT", PROG_NAME_SIZE);
        pair(BLK_DRAW_PROG, "0:", "0:");
        static const uint8_t colours[16] = {0x1F, 0x1E, 0x1A, 0x1B, 0x1C, 0x70, 0x17, 0x1F,
                                            0x17, 0x4F, 0x4E, 0x17, 0x1D, 0x2F, 0x3F, 0x1E};
        std::memcpy(block() + BLK_COLOURS, colours, 16);
        zero_text(0, "", "");
        zero_text(1, "0", "0");
        zero_text(2, "NONE", "NONE");
        zero_text(3, "", "");
        block()[BLK_INSERT_MODE] = 1;
        block()[BLK_GRID_LIMITS + 0] = 25;
        block()[BLK_GRID_LIMITS + 1] = 15;
        block()[BLK_GRID_LIMITS + 2] = 10;
    }

    // Attach as the process's logon area and log on (as the programs do).
    void attach() {
        area_attach_memory(bytes, 0);
        logon(FAMILY_CODE);
    }
};
