// The one file chooser through which the program asks for files, as the host's
// choose_file.
#pragma once

#include <string>

// Asks for a file of the kind (kFileKindTape, ...); path holds the proposed name on
// entry and the chosen one on true. False when the user cancelled.
bool qt_choose_file(int kind, std::string& path);
