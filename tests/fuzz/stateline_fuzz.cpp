// libFuzzer target for the stateline: any bytes as a stateline are taken
// (checked, their keys pushed, their fields read into the print state, a
// resumed run's position checked against a loaded print script) or end in
// one of the stateline's own error boxes; never a crash or a value out of
// its range.  A stateline that was taken is written again from the print
// state, and that one must be taken back to the same state.  The seed
// corpus (corpus/stateline) holds statelines of each function.

#include "formprt/channel.h"
#include "formprt/pak_load.h"
#include "formprt/print_state.h"
#include "formprt/printer_config.h"
#include "formprt/propak.h"
#include "formprt/stateline.h"
#include "lib/keyboard.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Three configured printers, as the print program's tests have them.
const char CONFIG[] =
    "V 110787\nN 1 0 0 2\nN 2 1 1 3\nN 2 2 2 3\nN 0 0 0 0\nN 0 0 0 0\n*\n"
    "T F\nT 1\nT N\nT N\nT N\n*\n"
    "T Matrix\nT LPT1:\nC\nC\nC\nC\nC\nC\nC\nC\nC\nC\nC\nN 88 0 2 0\n*\n"
    "T Laser\nT LPT2\nC\nC\nC\nC\nC\nC\nC\nC\nC\nC\nC\nN 88 2 3 0\n*\n*\n"
    "T Plain\nT File\nT Printer\nT Laser\n*\n*\nT Tractor\nT Upper tray\nT Lower tray\n*\n"
    "T Form\nT Plain paper\nT Letterhead\n*\n";
// A print script of two blocks (three commands and one) to resume in.
const char SCRIPT[] =
    "V 110787\nT Resume\nT one\nN 1 1 1 1 1\nC 'a'\nC 'b'\nC 'c'\n*\n"
    "T two\nN 1 1 1 1 1\nC 'd'\n*\n";

// Run a step of the stateline: true when it went through; an error box
// must be one of the stateline's own (Enter for it and for the trace's
// warnings).
template <class F>
bool taken(F body) {
    return ends_well(
        body,
        [](const char* m) {
            return std::strncmp(m, "ERROR: CK_STATELINE", 19) == 0 ||
                   std::strncmp(m, "ERROR: GET_STATELINE_DATA() BAD <", 33) == 0;
        },
        8);
}

void check_state() {
    if (st.printer < 1 || st.printer > pcd.count) std::abort();
    if (st.copies_f < '1' || st.copies_f > '9') std::abort();
    if (st.sp_set < 0 || st.sp_set > 1 || st.sp_page < 1 || st.sp_page > 9) std::abort();
    if (st.selection.size() != 26) std::abort();
    for (int v : {st.v1, st.prtline, st.block, st.command, out.redir_block, out.redir_cmd,
                  st.sp_block, run.loop_count, run.reps_left, run.shown})
        if (v < 0 || v > 255) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzDrive drive;
    static bool ready = false;
    if (!ready) {
        drive.write("VESK.PCD", (const uint8_t*)CONFIG, sizeof CONFIG - 1);
        drive.write("R.PAK", (const uint8_t*)SCRIPT, sizeof SCRIPT - 1);
        if (!taken([] { loadpaper(); }) || pcd.count != 3) std::abort();
        if (!taken([] { loadpak("C:\\PAK\\R.PAK"); }) || pak_table.count != 2) std::abort();
        ready = true;
    }
    st = PrintState();
    out = OutputChannel();
    run = PakRun();
    st.stateline.assign((const char*)data, size);

    if (!taken([] { ck_stateline(st.stateline); })) return 0;
    if (st.stateline.size() > (size_t)STATELINE_MAX) std::abort();
    clearkeys();
    taken([] { replay_keys(); });
    if (key_stack.top >= PUSHBACK_SIZE) std::abort();
    clearkeys();
    if (!taken([] { get_stateline_data(); })) return 0;
    check_state();
    taken([] { ck_resume_position(); });

    // Written again and read back: the same state.
    PrintState before = st;
    OutputChannel out_before = out;
    PakRun run_before = run;
    st.menu = MENU_MAIN;
    std::string again;
    if (!taken([&] { again = build_stateline('J'); })) std::abort();
    st.stateline = again;
    if (!taken([] { get_stateline_data(); })) std::abort();
    if (st.printer != before.printer || st.block != before.block || st.command != before.command ||
        st.order_f != before.order_f || st.stage_f != before.stage_f ||
        st.selection != before.selection || out.redir_cmd != out_before.redir_cmd ||
        run.loop_count != run_before.loop_count || run.shown != run_before.shown)
        std::abort();
    return 0;
}
