// Character devices: PRN, LPT1-3, COM1-2 and AUX routed by kwell.ini's
// [devices] to a file (appended to) or a pipe ("| lp -d office -o raw"); CON
// the screen, NUL discards.  Device handles are opened through dos_open; a
// write in cooked mode stops at the first Ctrl-Z byte, raw mode writes all.
#pragma once
#include <string>

// Route a device ("LPT1") to a target: a DOS path, a host path, or "| cmd".
// An empty target restores the default (PRN and LPT1 go to
// C:\PRINTOUT\LPT1OUT.PRN, the others to C:\PRINTOUT\<NAME>OUT.PRN; a name
// such as LPT1.PRN would itself be the device to DOS).
int dev_route(const std::string& device, const std::string& target);
std::string dev_target(const std::string& device);
// True for the devices that can be routed (PRN, LPT1-3, COM1-2, AUX).
bool dev_routable(const std::string& device);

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
