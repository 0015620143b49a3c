// A plan of failures for the file layer's seam (platform/dosfault.h).  Unit
// test programs link tests/support/fault_seam.cpp, whose dos_fault follows
// this plan: it notes every step asked for (each host step of a safe save,
// the write and commit of a stream committed in place, and every delete and
// rename by name), and fails the call the test names,
// or every call of one step.  Without a plan nothing fails.  The table of
// every save path (save_faults.h) is built on it.
//
//   fault_plan.reset();
//   saverpt(PATH);                       // the steps of a save, in order
//   size_t steps = fault_plan.trace.size();
//   fault_plan.fail_call(2, ENOSPC);     // the third step of the next save fails
#pragma once
#include <cerrno>
#include <vector>

#include "platform/dosfault.h"

struct FaultPlan {
    std::vector<DosStep> trace;  // every step asked for since the last reset
    int fail_at = -1;            // index in the trace of the call that fails
    bool every = false;          // fail every call of `step`
    DosStep step = DosStep::create;
    int err = EIO;

    void reset() { *this = FaultPlan{}; }
    void fail_call(int n, int e) {
        reset();
        fail_at = n;
        err = e;
    }
    void fail_every(DosStep s, int e) {
        reset();
        every = true;
        step = s;
        err = e;
    }
};
extern FaultPlan fault_plan;
