// What an assembly writes: the image, the symbol map, and the way both reach the disk
// (regular files through temporary files renamed only when everything was written).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/asm6803/symbols.h"

// One "NAME $XXXX" line per symbol with a value in -32768..65535, sorted by name.
std::string map_text(const SymbolTable& symbols);

struct OutputFile {
    std::string option;  // "-o" or "--map", as messages name the output
    std::string path;
    std::string contents;
};

// True when the outputs name none of the inputs (the source, the files it includes) and
// not each other, whatever the spelling, symbolic link or hard link; otherwise false with
// the message in error. Checked before anything is written.
bool outputs_are_distinct(const std::vector<OutputFile>& outputs,
                          const std::vector<std::string>& inputs, std::string& error);

// Writes every output. A regular file, or a name not yet taken, gets a temporary file
// beside it, and all are renamed into place once every one is written; it keeps the mode
// of the file it replaces. A character device or a FIFO (/dev/null, /dev/stdout, a FIFO
// that a program reads) is written into, never replaced. A folder, a block device, a
// read-only file or a FIFO with no reader is refused. On failure error says what went
// wrong, and only what this run created is removed: a file that was there before is as
// it was, unless its own rename had already happened.
bool write_outputs(const std::vector<OutputFile>& outputs, std::string& error);
