// Writing a whole file so that a failure half-way never costs the old content, for the
// callers that only need to know whether it worked: the file-system module's
// replace_file (core/file_system.h) does the work and says why a write failed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Returns true when path now holds exactly the size bytes. On false, path is as it was
// and no temporary file is left behind: it was read-only for the user, a folder, a
// device or a FIFO, or the new file could not be written whole. A symbolic link is
// followed: the file it points to is replaced, the link stays. The new file keeps the
// old one's mode, and its owner and group where the process may set them.
bool replace_file_contents(const std::string& path, const std::uint8_t* bytes, std::size_t size);
