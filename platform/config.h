// The platform's part of kwell.ini: drives, the DOS start directory and
// video, devices, the program registry, the keyboard's ESC delay.  The
// loader reads and checks the whole file once, before it starts anything,
// and hands the checked settings to the programs in the logon area's file
// (config_encode, area_put_settings); they never parse the file again.
#pragma once
#include <map>
#include <string>

#include "platform/ini.h"

struct PlatformConfig {
    std::string ini_path;                      // absolute
    std::string base_dir;                      // folder of kwell.ini; relative host paths start here
    std::map<char, std::string> drives;        // 'C' -> absolute host folder
    std::string cwd = "C:\\FORMS";             // [dos] cwd
    bool mono = false;                         // [dos] video = mono | colour
    std::map<std::string, std::string> devices;   // "LPT1" -> target
    bool a4 = false;                           // [devices] paper = a4 (else letter)
    std::map<std::string, std::string> programs;  // upper-case DOS name -> absolute host path
    std::string start = "FORMENT";             // [start] command
    int escdelay = 0;                          // [dos] escdelay in ms; 0 = the keyboard's own
};

// Read the file at `path` into *ini and check its platform sections into
// *out.  Returns 0, or 1 with *error naming the file, the line and the key.
int config_load(const std::string& path, IniFile* ini, PlatformConfig* out, std::string* error);

// The checked settings as bytes for the programs, and back.  config_decode
// returns 0, or 1 when the bytes are not settings config_encode wrote.
std::string config_encode(const PlatformConfig& cfg);
int config_decode(const std::string& bytes, PlatformConfig* out);
// The configuration of this process (loaded by dos_init_from_env).
PlatformConfig& platform_config();

// Check a DOS path written in kwell.ini ("C:\FORMS", "c:/forms/", "\DATA\"):
// "/" becomes "\", letters become capitals, and only characters DOS allows
// in names are accepted (no blanks, wildcards or quotes; a colon only after
// a leading drive letter).  Returns 0 with the normal form in *out, else 1.
int config_dos_path(const std::string& text, std::string* out);
