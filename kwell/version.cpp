// The version strings, as the build states them: the project version and
// the release version read from the release version file of the payload
// (tools/payload.cmake), so that --version and the programs agree.
#include "kwell/kwell.h"

#ifndef KWELL_VERSION
#define KWELL_VERSION "1.63"
#endif
#ifndef KWELL_RELEASE
#define KWELL_RELEASE "1.63.??"
#endif

const char* kwell_version() {
    return KWELL_VERSION;
}
const char* kwell_release() {
    return KWELL_RELEASE;
}
