// Character devices: PRN, LPT1-3, COM1-2 and AUX routed by kwell.ini's
// [devices] to a file (appended to), a pipe ("| lp -d office -o raw") or a
// PDF folder ("pdf C:\PRINTOUT\"); CON the screen, NUL discards.  Device
// handles are opened through dos_open; a write in cooked mode stops at the
// first Ctrl-Z byte, raw mode writes all.
#pragma once
#include <string>

#include "jobview/layout.h"

// Route a device ("LPT1") to a target: a DOS path, a host path, or "| cmd".
// An empty target restores the default (PRN and LPT1 go to
// C:\PRINTOUT\LPT1OUT.PRN, the others to C:\PRINTOUT\<NAME>OUT.PRN; a name
// such as LPT1.PRN would itself be the device to DOS).
int dev_route(const std::string& device, const std::string& target);
std::string dev_target(const std::string& device);
// True for the devices that can be routed (PRN, LPT1-3, COM1-2, AUX).
bool dev_routable(const std::string& device);

// The PDF device.  A device routed to "pdf FOLDER" (a DOS or host folder)
// lays out what is printed on it as the printer would (jobview/) and makes
// each print job one PDF file in FOLDER, named after the job and never
// replacing a file there ("SAMPLE-A.PDF", then "SAMPLE-A-2.PDF", ...).  The
// file is written under a temporary name and takes its own only when it is
// complete and on the disk.  A folder that is missing, full or read-only is a
// critical error (not ready, out of paper, write-protected): retry, fail,
// ignore (the job is dropped) or abort.
//
// A print job is what a program sends between dev_job_begin and
// dev_job_end, however often it closes and opens the device meanwhile (a
// printer switch, a program run from the print script); outside of them
// each time the device is opened and closed is a job, named "PRINT".
// `name` is made a file name: letters, digits, "-" and "_" in capitals.
void dev_job_begin(const std::string& name);
// Write the PDF files of the job; DOS error of the first that could not be
// written (after the critical-error hook), else 0.
int dev_job_end();
// The paper of the PDF pages: Letter unless kwell.ini says A4.
void dev_set_paper(JvPaper paper);
JvPaper dev_paper();
// Send everything printed on any routed device into this one PDF (a host
// path), replacing a file there, in place of the devices' routes: a print
// made from the command line into a file its user names.  "" ends it.
void dev_set_pdf_file(const std::string& host_path);
// Whether a target is a PDF route; *folder gets its folder.
bool dev_pdf_route(const std::string& target, std::string* folder);

// Critical-error hook (INT 24h): called on a device or disk I/O error with
// the DOS error (2 not ready, 9 out of paper, 10 write fault, 12 general
// failure, ...), whether it was a write, and the device name.  Returns
// 0 ignore, 1 retry, 2 abort (end the program), 3 fail the call.  Without a
// hook the call fails.
using CritErrHook = int (*)(int doserr, bool writing, const char* device);
void dev_set_criterr(CritErrHook hook);
CritErrHook dev_criterr();

// Critical-error codes (the low byte of DI for INT 24h).  A call that the
// hook fails returns the DOS error 19 + code (21 not ready, 28 out of paper,
// 29 write fault, 30 read fault, 31 general failure).
enum { CRIT_WRITE_PROTECT = 0, CRIT_NOT_READY = 2, CRIT_OUT_OF_PAPER = 9, CRIT_WRITE_FAULT = 10,
       CRIT_READ_FAULT = 11, CRIT_GENERAL = 12 };
// The hook's answers.  Abort ends the program through exec_exit_critical.
enum { CRIT_IGNORE = 0, CRIT_RETRY = 1, CRIT_ABORT = 2, CRIT_FAIL = 3 };
