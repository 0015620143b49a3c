// The commands of a print script that act outside the run, and the
// printer definition's own command lines:
//
//   A  align the paper              B file [/T /R /L /Z]  copy a file to the printer
//   C  send the bytes               D [path]  redirect the output to a file, or back
//   E file [text]  append a line    K file  delete a file
//   X  end the program (its first byte is the exit code, the rest the message)
//   {  show the text
//   O program [arguments]  hand the print over to the program through the
//      loader; the print resumes after this command when it ends
//   W, Z program [arguments]  with spawning on, run the program and wait
//      (Z stops the print when it fails); with spawning off, as O
//   S command line  run it through the command interpreter and wait
#pragma once
#include <string>

// `cmd`: the type character, then the command's value.
void docommand(const std::string& cmd);
// The B command: /T stops at a Ctrl-Z, /R sends a line feed before every
// carriage return, /L a carriage return before every line feed, /Z copies
// to a device in raw mode.
void pbcopy(const std::string& value);

// The chain (O, and W, Z with spawning off): FORMPRT ends and the loader
// runs the program; a chain the loader's command lines cannot hold is
// refused with a warning and stops the print.
void chain(const std::string& value);

// The return command line of a chain: "FORMPRT.EXE", the report (or the
// queue file), the stateline and the caller's return command line `caller`.
// When the caller's line does not fit with the rest (or would not come back
// whole as arguments), it is left out (`carried`: the loader's copy of it
// is then the only one).  `return_cmd` is "" when even the line without it
// does not fit.
struct ChainLines {
    std::string return_cmd;
    std::string carried;
};
ChainLines chain_lines(const std::string& stateline, const std::string& caller);
