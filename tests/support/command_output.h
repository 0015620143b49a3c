// What a shell command prints on its standard output, for tests that read
// files back with the tools a user has (pdftotext, pdfinfo, ...).
#pragma once
#include <cstdio>
#include <string>

inline std::string command_output(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}
