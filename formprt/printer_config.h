// The printer configuration file vesk.pcd: the printers of the office (up
// to five configured printers, each a printer definition with a feed, a
// paper and a kind), the default print settings with their locks, the name
// lists, and the definition of the current printer: its device, its control
// sequences, its margin and print mode.
//
// The file is a text file in the PAK line syntax:
//
//   V version
//   N location feed paper kind     five lines; a location of 0 ends the list
//   *
//   T stage / T copies / T queuing / T order / T spawning    (L x: locked x)
//   *
//   T name  T device  11 command lines (B C S W Z)  N check-mark margin mode spare  *
//   ...                              up to ten definitions, then
//   *
//   T ... *  T ... *  T ... *  T ... *    kinds, (unused), feeds, papers
#pragma once
#include <string>
#include <vector>

constexpr int PCD_PRINTERS = 5;
constexpr int PCD_DEFS = 10;
constexpr int PCD_COMMANDS = 11;
constexpr int PCD_LISTS = 4;
constexpr int PCD_LIST_MAX = 14;     // lists 1 to 3
constexpr int PCD_PAPERS_MAX = 99;   // list 4
constexpr const char PCD_NAME[] = "VESK.PCD";

enum { LIST_KINDS = 0, LIST_SPARE = 1, LIST_FEEDS = 2, LIST_PAPERS = 3 };
// Printer kinds, the indexes of the first list.
enum { KIND_PLAIN = 0, KIND_FILE = 1, KIND_PRINTER = 2, KIND_LASER = 3 };
// Print modes of a definition.
enum { MODE_ALIGN = 2, MODE_PAGE = 3 };
// The roles of a definition's command lines (positions from 0).
enum {
    CMD_JOB_START = 0, CMD_JOB_END = 1, CMD_LINE_START = 4, CMD_NEW_LINE = 5, CMD_STOP = 6,
    CMD_ALIGN_START = 7, CMD_ALIGN_END = 8, CMD_ALIGN_FINISH = 9, CMD_ALIGN_STEP = 10,
};

struct ConfPrinter {
    int location = 0;  // the definition that drives it, 1 to 10
    int feed = 0;      // index into the feed names
    int paper = 0;     // index into the paper names: what PAK blocks ask for
    int kind = 0;      // index into the kind names
    std::string name, device;  // copies of the definition's
};

struct PrinterDef {
    int location = 0;  // 0: none loaded
    std::string name, device;
    std::string cmd[PCD_COMMANDS];  // each with its type character first
    int check_char = 0, left_margin = 0, print_mode = 0, spare = 0;
};

struct PaperConfig {
    int count = 0;  // configured printers
    ConfPrinter prn[PCD_PRINTERS + 1];  // 1 to count
    std::vector<std::string> list[PCD_LISTS];
    PrinterDef def;  // the current printer's definition
};
extern PaperConfig pcd;

// The configuration file's path (in the PAK directory).
std::string pcd_path();
// Read the header: printers, settings (into the print state) and lists.
void loadpaper();
// Load definition `location` as the current printer definition.
int loadpt(int location);
// Make the printer that holds the paper block `block` needs (in the print
// stage) the current one, moving an open output over to it.  Nothing
// changes with configuration checking off, or when no printer holds it.
void config_ok(int block);
// Forget the configuration of the previous report.
void clear_config();
// A name of a list, "" when the index is outside it.
const std::string& list_name(int list, int index);
