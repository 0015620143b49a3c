// The print program's own critical-error box, on the platform's
// critical-error hook: a device or disk that fails while FORMPRT uses it is
// put to the user, who retries, fails the operation or quits.
#pragma once

// The hook (platform/devices.h): the critical-error code, whether it was a
// write, and the device ("LPT1") or drive ("C:").  Returns CRIT_RETRY,
// CRIT_FAIL or CRIT_ABORT.
int crit_handler(int code, bool writing, const char* device);
// Put crit_handler on the hook.
void install_crit_handler();
