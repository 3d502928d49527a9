// Writing a whole file so that a failure half-way never costs the old content: the
// bytes go to a new file beside the target, which replaces the target only once every
// byte is written and the file is closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Returns true when path now holds exactly the size bytes. On false, path is as it was
// and no temporary file is left behind. A symbolic link is followed: the file it points
// to is replaced, the link stays.
bool replace_file_contents(const std::string& path, const std::uint8_t* bytes, std::size_t size);
