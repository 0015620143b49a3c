// `kwell print`: a report printed without a screen, for scripts.
//
//   kwell [--config FILE] print REPORT [--item A] [--printer N] [--copies N]
//                                      [--pdf FILE] [--config FILE]
//
// The print program runs unattended on the report (its command line asks
// for the item, the copies and the printer, as a stateline of function C
// does), on a headless screen and with no keys: what would be a message box
// goes to standard error, and a print that did not go through ends with a
// non-zero status.
#pragma once
#include <string>

struct PrintRequest {
    std::string report;
    char item = 'A';
    int printer = 0;  // 0: the printers the blocks' papers choose
    int copies = 1;
    std::string pdf;  // one PDF file in place of the printers
};

// Take the arguments after "print" (--config is left to the caller, which
// gets it in *config).  Returns 0, or 2 with a message on stderr.
int print_parse(int argc, char** argv, PrintRequest* req, std::string* config);

// The print program's command line for the request: "PROGRAM REPORT
// STATELINE" with the print program's name from the installation.
std::string print_command(const PrintRequest& req, const std::string& program);

// Set the environment the print program is to run in: no screen, no keys,
// the unattended print, and the PDF file when one is asked for.
void print_environment(const PrintRequest& req);
