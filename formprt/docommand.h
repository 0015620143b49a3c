// The commands of a print script that act outside the run, and the
// printer definition's own command lines:
//
//   A  align the paper              B file [/T /R /L /Z]  copy a file to the printer
//   C  send the bytes               D [path]  redirect the output to a file, or back
//   E file [text]  append a line    K file  delete a file
//   X  end the program (its first byte is the exit code, the rest the message)
//   {  show the text
//
// The commands that run other programs (O, W, Z, S) are not carried out by
// this version: each says so in a warning and the print goes on.
#pragma once
#include <string>

// `cmd`: the type character, then the command's value.
void docommand(const std::string& cmd);
// The B command: /T stops at a Ctrl-Z, /R sends a line feed before every
// carriage return, /L a carriage return before every line feed, /Z copies
// to a device in raw mode.
void pbcopy(const std::string& value);
