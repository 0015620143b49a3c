// The help screen viewer over FORM.HLP: records of 4008 bytes, an 8-byte
// header and a 25 x 80 image of character and colour-number bytes.
#pragma once

constexpr int HELP_RECORD = 4008;
constexpr int HELP_HEADER = 8;
constexpr const char* HELP_FILE = "FORM.HLP";

void helpview(const char* file, int start);
