/*
 * Cuts a path just after its last separator, so folder and name joined give the path back
 * unchanged.
 */
#include "core/path_names.h"

SplitPath split_path(std::string_view path) {
    std::size_t cut = path.find_last_of(kPathSeparators);
    if (cut == std::string_view::npos) return {"", std::string(path)};
    return {std::string(path.substr(0, cut + 1)), std::string(path.substr(cut + 1))};
}
