// The folder that was current when the program started, ending with a separator (empty
// means the current folder). The settings file, the quick shots, the ROM image files
// that replace the built-in firmware and a tape chosen without a folder live there.
#pragma once

#include <string>

extern std::string working_folder;
