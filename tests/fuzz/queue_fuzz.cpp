// libFuzzer target for the print queue file: any bytes as a queue file are
// worked through: every report a line names is printed once, in order,
// every name is a plain report file name, and at the end the file holds
// the same lines with no mark left (CR LF after each), but on a line whose
// first byte would become a line end.  The seed corpus
// (corpus/queue) holds queue files with either line end and with marks.

#include "formprt/queue.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzDrive drive;
    const char path[] = "C:\\PAK\\PRINT.70Q";
    drive.write("PRINT.70Q", data, size);
    std::vector<std::string> before;
    if (!queue_read(path, &before)) std::abort();
    std::vector<std::string> want;
    for (const std::string& l : before) {
        if (l.find('\n') != std::string::npos || (!l.empty() && l.back() == '\r')) std::abort();
        if (!queue_marked(l) && !queue_report_name(l).empty()) want.push_back(queue_report_name(l));
    }

    std::vector<std::string> printed;
    kbd_clear();
    bool read = work_queue(path, [&](const std::string& name) {
        if (name.empty() || name.size() > 12 || name.find_first_of("\\/: *?") != std::string::npos)
            std::abort();
        printed.push_back(name);
    });
    if (!read || printed != want) std::abort();

    std::vector<std::string> after;
    if (!queue_read(path, &after) || after.size() != before.size()) std::abort();
    for (size_t i = 0; i < after.size(); i++) {
        std::string b = before[i];
        if (!b.empty()) b[0] = char((unsigned char)b[0] & ~QUEUE_DONE);
        if (!b.empty() && (b[0] == '\r' || b[0] == '\n')) b = before[i];  // kept whole
        if (after[i] != b) std::abort();
    }
    return 0;
}
