// `kwell print` (see print.h).  The stateline asks for one item in some
// copies on one printer, in the final stage and the normal order, without
// the alignment question (nobody is there to line a form up):
//
//   C~<item><copies>~0101NF<copies>F<printer>F<check>0000FFFF~1~130~F000100~FF~01<26 @>~4
//
// With a printer named, configuration checking is off, so that every page
// goes to that printer, as choosing it in the configuration menu does;
// without one, printer 1 with checking on, so that each page goes to the
// printer that holds its paper.
#include "kwell/print.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr int MAX_PRINTERS = 5;
constexpr int SELECTIONS = 26;

int usage(const std::string& text) {
    std::fprintf(stderr, "kwell print: %s\nTry kwell --help.\n", text.c_str());
    return 2;
}

// A number from `lo` to `hi`, whole text; -1 when it is not one.
int small_number(const std::string& s, int lo, int hi) {
    if (s.empty() || s.size() > 2) return -1;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v >= lo && v <= hi ? v : -1;
}

}  // namespace

int print_parse(int argc, char** argv, PrintRequest* req, std::string* config) {
    for (int i = 0; i < argc; i++) {
        std::string a = argv[i];
        bool valued = a == "--item" || a == "--printer" || a == "--copies" || a == "--pdf" ||
                      a == "--config";
        if (valued) {
            if (i + 1 == argc) return usage(a + " needs a value");
            std::string v = argv[++i];
            if (a == "--item") {
                char c = v.size() == 1 ? (char)(v[0] & ~0x20) : 0;
                if (c < 'A' || c > 'I') return usage("--item is a letter A to I, not " + v);
                req->item = c;
            } else if (a == "--printer") {
                req->printer = small_number(v, 1, MAX_PRINTERS);
                if (req->printer < 0) return usage("--printer is a number 1 to 5, not " + v);
            } else if (a == "--copies") {
                req->copies = small_number(v, 1, 9);
                if (req->copies < 0) return usage("--copies is a number 1 to 9, not " + v);
            } else if (a == "--pdf") {
                if (v.empty()) return usage("--pdf needs a file name");
                std::error_code ec;
                fs::path p = fs::absolute(v, ec);
                req->pdf = ec ? v : p.lexically_normal().string();
            } else {
                *config = v;
            }
        } else if (!a.empty() && a[0] == '-') {
            return usage("unknown option " + a);
        } else if (req->report.empty()) {
            req->report = a;
        } else {
            return usage("one report at a time (" + req->report + " and " + a + ")");
        }
    }
    if (req->report.empty()) return usage("which report? (kwell print REPORT)");
    // The report goes on the print program's command line as one word.
    for (char c : req->report)
        if (c == ' ' || c == '\t' || c == '"')
            return usage("\"" + req->report + "\" is not a report name");
    return 0;
}

std::string print_command(const PrintRequest& req, const std::string& program) {
    char printer[3];
    std::snprintf(printer, sizeof printer, "%02X", req.printer ? req.printer : 1);
    char copies = (char)('0' + req.copies);
    std::string line = std::string("C~") + req.item + copies + "~0101NF" + copies + "F" + printer +
                       "F" + (req.printer ? "F" : "N") + "0000FFFF~1~130~F000100~FF~01" +
                       std::string(SELECTIONS, '@') + "~4";
    return program + " " + req.report + " " + line;
}

void print_environment(const PrintRequest& req) {
    setenv("KWELL_SCREEN", "headless", 1);
    unsetenv("KWELL_KEYS");
    setenv("KWELL_PRINT", "1", 1);
    if (req.pdf.empty())
        unsetenv("KWELL_PDF");
    else
        setenv("KWELL_PDF", req.pdf.c_str(), 1);
}
