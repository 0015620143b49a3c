// Host-side looks at the files a test made or the programs left: the names
// in a folder (hidden ones included), a file's mode bits and its inode.
#pragma once
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// Every name in `dir`, sorted.
inline std::vector<std::string> names_in(const std::filesystem::path& dir) {
    std::vector<std::string> v;
    for (auto& e : std::filesystem::directory_iterator(dir)) v.push_back(e.path().filename());
    std::sort(v.begin(), v.end());
    return v;
}

// The permission bits of a file (0xFFFF when it is not there).
inline unsigned mode_of(const std::filesystem::path& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0xFFFF;
}

// The inode of a file (0 when it is not there): which file a name now holds.
inline ino_t inode_of(const std::filesystem::path& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}
