// The print data file (the S file) and the photo data file: plain-text
// extracts of a report's main values, one value per line at fixed line
// numbers, for the programs that print scripts hand them to.  The S file
// (195 lines) is written before a report is printed and deleted after it;
// the photo data file (135 lines) is written for a photo page each time
// its PHOTOn& variable is expanded (replace.h), and deleted with the S file.
//
// Names: the report's name with the last character of its extension
// replaced by S or by !, in the report's directory (SAMPLE.70S, SAMPLE.70!).
//
// Every line ends in CR LF, the line end of the programs of the
// installation's era, which read these files.  A line is a field's stored
// text as it is, or a composed line: trimmed field texts joined, then
// cleaned (blanks and commas at either end dropped; a run of commas and
// blanks that holds more than one comma cut to its last comma and what
// follows it, so that an empty field leaves no ", ," behind).  A year
// composed after a date is the year as stored when it has four digits,
// else the recent year its one or two digits stand for (lib/years.h).
//
// Both files are saved as every file of the system is: a new copy written
// and committed beside the old one, then put in its place in one step.
#pragma once
#include <cstdio>
#include <functional>
#include <string>

constexpr int PRINT_DATA_LINES = 195;
constexpr int PHOTO_DATA_LINES = 135;
constexpr int PHOTO_PAGES = 3;

// Write the S file's lines into an open file; false when a write failed.
bool write_print_data(FILE* f);
// Build, create and write the photo data file of photo page `photo` (1 to
// 3) beside the report being printed; false when it could not be written.
bool write_photo_data(int photo);

// The S file of the report at `report_path` (a DOS path), written safely;
// false (the report is then not printed) when it could not be written.
bool write_s_file(const std::string& report_path);
// Delete the report's S file and photo data file (a missing one is fine).
void delete_print_data(const std::string& report_path);

// The side file of a report path: its extension's last character made
// `last` ("" when the path does not fit a DOS path).
std::string data_file_path(const std::string& report_path, char last);

// What a photo page's boxes say: the picture code ("100" Stationery; by
// layout and size "101" to "106"; "" when no size or no layout is marked),
// the background code ("100", "101" or "102"), and whether the page has a
// title or any caption text.
std::string photo_picture_code(int photo);
std::string photo_background_code(int photo);
bool photo_has_text(int photo);

// A composed line cleaned as above.
std::string clean_composed(const std::string& text);

// Save a file safely: `write` fills the new copy (false on a failed write),
// which then takes the file's place in one step; on any failure the file
// stays as it was and false is returned.
bool save_text_file(const std::string& dos_path, const std::function<bool(FILE*)>& write);
