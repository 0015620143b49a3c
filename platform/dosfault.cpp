// The file layer's fault seam as programs have it: no step ever fails here.
// A weak definition, so that a test program's own (a plan of failures) takes
// its place when it is linked in; see dosfault.h.
#include "platform/dosfault.h"

__attribute__((weak)) int dos_fault(DosStep) { return 0; }
