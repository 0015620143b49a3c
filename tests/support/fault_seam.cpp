// The file layer's seam for unit tests: it follows fault_plan (see
// fault_seam.h) in place of the programs' inert default.
#include "tests/support/fault_seam.h"

FaultPlan fault_plan;

int dos_fault(DosStep step) {
    int n = (int)fault_plan.trace.size();
    fault_plan.trace.push_back(step);
    if (n == fault_plan.fail_at || (fault_plan.every && step == fault_plan.step))
        return fault_plan.err;
    return 0;
}
