// The loader: reads and checks kwell.ini (once: the programs get the
// checked settings beside the logon area), sets up the DOS drives, creates
// the logon area and fills it, runs the session, and removes the area on
// every way out.  Nothing starts before the whole configuration is known to
// be good, so a mistake in kwell.ini never leaves a half-started session.
#include "kwell/kwell.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "kwell/install.h"
#include "kwell/print.h"
#include "kwell/session.h"
#include "kwell/settings.h"
#include "platform/area.h"
#include "platform/config.h"
#include "platform/dosfs.h"

namespace fs = std::filesystem;

namespace {

constexpr int EXIT_CONFIG = 2;
constexpr size_t COMMAND_MAX = 124;

// What must be undone however kwell ends.
struct KwellState {
    std::string area_path;
    uint8_t* area = nullptr;
    std::string dump_path;  // KWELL_AREA_DUMP, made absolute at start
    volatile sig_atomic_t stop = 0;
};
KwellState kw;

const char* USAGE =
    "usage: kwell [--config FILE] [COMMAND LINE]\n"
    "       kwell [--config FILE] print REPORT [--item A] [--printer N] [--copies N]\n"
    "                                          [--pdf FILE]\n"
    "       kwell --init DIR\n"
    "       kwell --help | --version\n"
    "\n"
    "Runs the form programs.  Without a command line kwell runs the [start]\n"
    "command of its configuration; after each program it runs the command\n"
    "line that program left for it, until none is left.\n"
    "\n"
    "  --config FILE  the configuration (else $KWELL_CONFIG, else ./kwell.ini)\n"
    "  --init DIR     make a new installation in DIR: DIR/kwell.ini and the\n"
    "                 folders of drive C in DIR/drive_c\n"
    "  --help         this text\n"
    "  --version      the program and release versions\n"
    "\n"
    "kwell print prints a report without a screen: item A (--item, A to I) in\n"
    "one copy (--copies, 1 to 9) on the printers that hold the pages' papers,\n"
    "or on printer N of the print configuration (--printer); with --pdf, into\n"
    "one PDF file FILE in place of the printers.  The report is named as for\n"
    "FORMENT (SAMPLE is SAMPLE.704).  What would be a message on the screen\n"
    "goes to standard error; the status is 0 when the report was printed.\n"
    "\n"
    "Exit status: that of the last program when it is not 0; 1 when a program\n"
    "could not be started and no program could come back; 2 for a mistake in\n"
    "the configuration or the arguments; otherwise 0.\n"
    "\n"
    "Environment: KWELL_CONFIG (the configuration), KWELL_SCREEN=headless (no\n"
    "terminal), KWELL_KEYS=FILE (keys from a script), KWELL_SCREEN_LOG=FILE,\n"
    "KWELL_ESCDELAY=MS, and for diagnosis KWELL_AREA_DUMP=FILE (the last state\n"
    "of the logon area is written to FILE when kwell ends).\n";

int usage_error(const std::string& text) {
    std::fprintf(stderr, "kwell: %s\n%s", text.c_str(), "Try kwell --help.\n");
    return EXIT_CONFIG;
}

int config_error(const std::string& text) {
    std::fprintf(stderr, "kwell: %s\n", text.c_str());
    return EXIT_CONFIG;
}

// Write the area to the dump file (a diagnostic), then remove it.  Runs
// once, from the normal end and from exit handlers.
void release_area() {
    if (!kw.area) return;
    if (!kw.dump_path.empty()) {
        if (FILE* f = std::fopen(kw.dump_path.c_str(), "wb")) {
            std::fwrite(kw.area, 1, AREA_SIZE, f);
            std::fclose(f);
        }
    }
    area_remove(kw.area_path, kw.area);
    kw.area = nullptr;
}

void on_signal(int sig) {
    kw.stop = sig;
}

void catch_signals() {
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction old;
        sigaction(sig, nullptr, &old);
        if (old.sa_handler != SIG_IGN) sigaction(sig, &sa, nullptr);
    }
}

std::string absolute(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

struct Options {
    std::string config;
    std::string command;
    std::string init_dir;
    bool init = false, help = false, version = false;
    bool print = false;  // kwell print
    PrintRequest request;
};

int parse_options(int argc, char** argv, Options* o) {
    int i = 1;
    for (; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--") {
            i++;
            break;
        }
        if (a.empty() || a[0] != '-') break;
        if (a == "--help" || a == "-h") {
            o->help = true;
        } else if (a == "--version") {
            o->version = true;
        } else if (a == "--config" || a == "--init") {
            if (i + 1 == argc) return usage_error(a + " needs a value");
            (a == "--config" ? o->config : o->init_dir) = argv[++i];
            o->init |= a == "--init";
        } else if (a.rfind("--config=", 0) == 0) {
            o->config = a.substr(9);
        } else {
            return usage_error("unknown option " + a);
        }
    }
    if (i < argc && std::strcmp(argv[i], "print") == 0 && !o->init) {
        o->print = true;
        return print_parse(argc - i - 1, argv + i + 1, &o->request, &o->config);
    }
    o->command = session_join(argc - i, argv + i);
    if (o->init && !o->command.empty()) return usage_error("--init takes no command line");
    return 0;
}

// Export what the programs need to find their configuration and the area.
// The programs start in the DOS start directory, so the test and diagnosis
// files named in the environment are made absolute from where kwell started.
void export_environment(const PlatformConfig& cfg) {
    for (const char* name : {"KWELL_KEYS", "KWELL_SCREEN_LOG"}) {
        const char* value = std::getenv(name);
        if (value && *value) setenv(name, absolute(value).c_str(), 1);
    }
    setenv("KWELL_CONFIG", cfg.ini_path.c_str(), 1);
    setenv("KWELL_CWD", cfg.cwd.c_str(), 1);
    if (cfg.mono)
        setenv("KWELL_VIDEO", "mono", 1);
    else
        unsetenv("KWELL_VIDEO");
    // A delay set for one run in the environment wins over the file's.
    if (cfg.escdelay > 0) setenv("KWELL_ESCDELAY", std::to_string(cfg.escdelay).c_str(), 0);
}

void fill_area(uint8_t* area, const uint8_t* block) {
    std::memset(area, 0, AREA_SIZE);
    area[AREA_MARKER] = AREA_MARKER_VALID;
    area[AREA_FAMILY] = FAMILY_CODE;
    std::memcpy(area + AREA_BLOCK, block, BLOCK_BYTES);
}

int run(const Options& o) {
    const char* env_config = std::getenv("KWELL_CONFIG");
    std::string path = absolute(!o.config.empty()           ? o.config
                                : env_config && *env_config ? env_config
                                                            : "kwell.ini");
    std::error_code ec;
    if (!fs::exists(path, ec))
        return config_error(path + ": no such file (kwell --init DIR makes an installation)");
    PlatformConfig& cfg = platform_config();
    uint8_t block[BLOCK_BYTES];
    std::string error;
    if (settings_load(path, &cfg, block, &error)) return config_error(error);
    std::string command = o.command.empty() ? cfg.start : o.command;
    if (o.print) {
        const char* prog = (const char*)block + BLK_PRINT_PROG + PROG_NAME;
        command = print_command(o.request, std::string(prog, strnlen(prog, PROG_NAME_SIZE)));
        print_environment(o.request);
    }
    if (command.size() > COMMAND_MAX)
        return config_error("the command line is longer than 124 characters");

    const char* dump = std::getenv("KWELL_AREA_DUMP");
    kw.dump_path = dump && *dump ? absolute(dump) : "";
    export_environment(cfg);
    if (dos_init(cfg))
        return config_error(cfg.ini_path + ": the drives or the start directory " + cfg.cwd +
                            " cannot be used");

    catch_signals();
    std::atexit(release_area);
    kw.area_path = area_create(&kw.area);
    if (kw.area_path.empty() || area_put_settings(config_encode(cfg))) {
        std::fprintf(stderr, "kwell: cannot create the logon area: %s\n", std::strerror(errno));
        return 1;
    }
    setenv("KWELL_AREA", kw.area_path.c_str(), 1);
    fill_area(kw.area, block);
    int status = session_run(kw.area, command, &kw.stop);
    release_area();
    if (kw.stop) {
        // End as the signal would have ended us, now that the area is gone.
        signal(kw.stop, SIG_DFL);
        raise(kw.stop);
    }
    return status;
}

}  // namespace

int kwell_main(int argc, char** argv) {
    Options o;
    if (int r = parse_options(argc, argv, &o)) return r;
    if (o.help) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (o.version) {
        std::printf("kwell %s (release %s)\n", kwell_version(), kwell_release());
        return 0;
    }
    if (o.init) return install_make(o.init_dir, install_payload_dir());
    return run(o);
}
