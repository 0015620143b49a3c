// The buffers the library shares with its program (see state.h).
#include "lib/state.h"

#include "lib/fatal.h"

// All null until lib_alloc_buffers runs; scratch_free tests io_buf for this and reports 0 bytes.
LibState lib = {nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr};

void lib_alloc_buffers() {
    lib.work_buf = (char*)getmem(WORK_BUF_SIZE);
    lib.work_buf[0] = 0;
    lib.rpt_path = (char*)getmem(RPT_PATH_SIZE);
    lib.rpt_path[0] = 0;
    lib.io_buf = (uint8_t*)getmem(IO_BUF_SIZE);
    lib.scratch_next = lib.io_buf;
}

void lib_free_buffers() {
    freeptr(&lib.work_buf);
    freeptr(&lib.rpt_path);
    freeptr(&lib.io_buf);
    // scratch_next points into io_buf and owns nothing, so it is cleared, not freed.
    lib.scratch_next = nullptr;
}
