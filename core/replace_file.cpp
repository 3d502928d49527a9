/*
 * Reduces the result of replace_file to its ok flag, dropping the reason for a failure.
 */
#include "core/replace_file.h"

#include "core/file_system.h"

bool replace_file_contents(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
    return replace_file(path, bytes, size).ok;
}
