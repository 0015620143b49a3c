// kwell's own sections of kwell.ini ([paths], [block], [colours],
// [zero_text], [abbreviations], [program_records]) and the parameter block
// of the logon area that they describe.
#pragma once
#include <cstdint>
#include <string>

#include "lib/block.h"
#include "platform/area.h"
#include "platform/config.h"
#include "platform/ini.h"

// The block runs from area offset 254 to the end of the area.
constexpr int BLOCK_BYTES = AREA_SIZE - AREA_BLOCK;

// Check that every section of the file is known, then build the block:
// every byte the programs read, from the file or from its default, every
// other byte zero.  Returns 0, or 1 with *error naming the file, the line
// and the key.
int settings_block(const IniFile& ini, uint8_t* block, std::string* error);

// The whole of kwell.ini at `path`, read once: the platform's settings into
// *cfg and the parameter block into `block`.  Returns 0, or 1 with *error.
int settings_load(const std::string& path, PlatformConfig* cfg, uint8_t* block,
                  std::string* error);
