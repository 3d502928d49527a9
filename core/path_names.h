// Paths as the program keeps them: a folder that ends with a separator (or is empty, the
// current folder) and a file name. Windows takes both slashes as separators; other
// systems only '/'.
#pragma once

#include <string>
#include <string_view>

#if defined(_WIN32)
inline constexpr char kPathSeparator = '\\';  // the one the program writes
inline constexpr std::string_view kPathSeparators = "/\\";
#else
inline constexpr char kPathSeparator = '/';
inline constexpr std::string_view kPathSeparators = "/";
#endif

struct SplitPath {
    std::string folder;  // up to and with the last separator; empty when there is none
    std::string name;    // what follows the last separator
};

// "a/b/c.k7" gives "a/b/" and "c.k7"; "c.k7" gives "" and "c.k7"; "a/" gives "a/" and "".
SplitPath split_path(std::string_view path);
