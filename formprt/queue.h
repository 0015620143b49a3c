// A print queue file: the names of the reports queued for printing, one a
// line ("SAMPLE.704"), each shorter than 99 characters.  While the queue is
// worked through, a line that has been printed is marked done (the high bit
// of its first byte) and skipped from then on; a run that ends half-way (it
// chained to another program, or was ended) goes on after the last line
// marked when it starts again.  Once every line was worked through, the
// marks are cleared, so the file holds its first content again.
//
// Lines are read with either line end, CR LF or LF alone (and a last line
// without one).  The file is written with CR LF after every line, the line
// end of the DOS-era text files that the installation's other programs
// read.  The whole file is only ever written as a complete new copy,
// committed to the disk and then put in its place in one step, so that the
// queue is never lost or left half written.  A done mark is the one byte
// it changes, written in place and committed: the file keeps its size and
// every other byte, so it cannot be half written either, and a queue of a
// thousand reports does not make a thousand new files (which costs the
// host's file system more with every one).
#pragma once
#include <functional>
#include <string>
#include <vector>

// The longest line of a queue file, without its line end.
constexpr int QUEUE_LINE_MAX = 98;
// The done mark, on the first byte of a line.
constexpr unsigned char QUEUE_DONE = 0x80;

// The lines of the queue file at the DOS path `path`, without their line
// ends (marks kept).  False when it cannot be read.
bool queue_read(const std::string& path, std::vector<std::string>* lines);
// Write the lines to the queue file (see above): a DOS error, 0 when done.
int queue_write(const std::string& path, const std::vector<std::string>& lines);
inline bool queue_marked(const std::string& line) {
    return !line.empty() && ((unsigned char)line[0] & QUEUE_DONE);
}
// The report a line names (its text without the mark), or "" when the line
// is no report file name: blank, too long, a path, a device or a wildcard.
std::string queue_report_name(const std::string& line);
// Mark line `n` done, its text being `line` as read.  The file is read
// again first, so that lines queued meanwhile are kept (a line that moved
// is found by its text); `lines` gets the file's lines as they are now.  A
// DOS error, 0 when marked.
int queue_mark(const std::string& path, size_t n, const std::string& line,
               std::vector<std::string>* lines);
// Clear every mark of the file: a DOS error, 0 when done (or none was set).
int queue_clear_marks(const std::string& path);

// Work the queue file through: `print` is called with the report name of
// every line not yet marked, in order, and the line is marked afterwards
// (also when the report could not be printed); then every mark is cleared.
// A file that cannot be read is an empty queue (false); a mark that cannot
// be written ends the pass, with a warning, so that no report is printed
// twice when the queue is worked through again.
bool work_queue(const std::string& path, const std::function<void(const std::string&)>& print);
