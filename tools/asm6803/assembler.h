// Assembles a 6803 source file, with the files it includes, in two passes: the first
// fixes every address, the second produces the bytes. Errors do not stop an assembly;
// they are all collected, each tied to its file and line.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "tools/asm6803/diagnostics.h"
#include "tools/asm6803/image.h"
#include "tools/asm6803/symbols.h"

struct AssemblerOptions {
    std::vector<std::filesystem::path> include_dirs;  // searched in order after the
                                                      // including file's own folder
    std::optional<ImageWindow> window;                // when set, a byte outside it is an error
};

// A source file longer than this is refused rather than read into memory.
inline constexpr std::size_t kMaxSourceBytes = 64 * 1024 * 1024;

// Returns the text of a source file, or what the path named when it cannot be read.
using SourceReader = std::function<FileContents(const std::filesystem::path&)>;

// Reads a regular file of at most kMaxSourceBytes; a FIFO, a device or a folder is
// refused without being opened.
FileContents read_source_file(const std::filesystem::path& path);

struct Assembly {
    Image image;
    SymbolTable symbols;
    Diagnostics diagnostics;
    std::vector<std::string> file_names;            // by Symbol::file_id
    std::vector<std::filesystem::path> file_paths;  // the files read, in the same order
    bool ok() const { return diagnostics.empty(); }
};

Assembly assemble(const std::filesystem::path& source, const AssemblerOptions& options,
                  const SourceReader& reader = read_source_file);
