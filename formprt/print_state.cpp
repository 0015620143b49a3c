// The print state of the run (see print_state.h).
#include "formprt/print_state.h"

PrintState st;
