// What an assembly writes: the image, the symbol map, and the way both reach the disk
// (through temporary files renamed only when everything was written).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/asm6803/symbols.h"

// One "NAME $XXXX" line per symbol with a value in -32768..65535, sorted by name.
std::string map_text(const SymbolTable& symbols);

struct OutputFile {
    std::string path;
    std::string contents;
};

// Writes every file under a temporary name beside it, then renames them all into place.
// On failure nothing new is left behind and error says what went wrong.
bool write_outputs(const std::vector<OutputFile>& files, std::string& error);

// Removes files left by an earlier run, so that a failed assembly leaves no image.
void remove_stale_outputs(const std::vector<std::string>& paths);
