// The logon area: the handshake with the loader, the kept pointer to the
// parameter block, the release version, and the command-line buffers
// through which the programs chain to each other.
#pragma once
#include <cstdint>

#include "lib/block.h"

// Pointer to the parameter block (area offset 254) once logon succeeded;
// null before.  Fields are read at the offsets of lib/block.h.
extern uint8_t* logon_block;
// The release version string ("1.63.??" until a version file says more).
extern char release_version[16];

void logon(int code);
void readversion();
void setnextcmd(const char* text);
void setretcmd(const char* text);
void getretcmd(char* out);
void setcode(uint8_t b);
// Run a child that also finds the logon area (segment 0xFFFF: without it).
// `tail` in DOS form.  Result: exit code low byte, termination type high
// byte; 0xFF in the high byte when DOS refused to start it.
unsigned spawnlogon(const char* path, const char* tail, uint16_t segment, uint16_t offset);

// Block accessors.
inline uint8_t blk_byte(int off) { return logon_block ? logon_block[off] : 0; }
inline const char* blk_text(int off) { return logon_block ? (const char*)logon_block + off : ""; }
// Drive and directory members of a directory pair or program record.
inline const char* pair_drive(int off) { return blk_text(off + PAIR_DRIVE); }
inline const char* pair_dir(int off) { return blk_text(off + PAIR_DIR); }
// Drive and directory members of a program record as command lines name
// them: "0:" stands for the member of maspath, an empty member stays empty.
const char* prog_drive(int rec);
const char* prog_dir(int rec);
// The colour table entry of a colour number (low four bits).
inline uint8_t colour_attr(int colour) { return logon_block ? logon_block[BLK_COLOURS + (colour & 15)] : 0x07; }
