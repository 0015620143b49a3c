// The document printer: the strings of a documents or block file as plain
// text lines on the installation's printer (PRN, routed by the platform's
// device map), each document on a page of its own.  FORMENT runs it as a
// child with the file's name; it is also a program of its own under kwell
// ("DOCOUT.COM FILE").
#pragma once
#include <string>

#include "forment/docs_file.h"

constexpr int DOCOUT_WIDTH = 80;  // columns of a printed line

// The printed form of one document: with more than one in the file, a
// heading line with its number and an empty line; then each string's
// paragraphs (CR LF, CR or LF end one) word-wrapped to DOCOUT_WIDTH, lines
// ending in CR LF; a form feed ends the page.
std::string docout_page(const DocStrings& doc, int number, bool heading);
// Print every document of a file that holds text to `device`.  "" when it
// went well, else what went wrong, for the user.
std::string docout_print(const char* path, const char* device);
