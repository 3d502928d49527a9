// The command line of asm6803.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/asm6803/image.h"

struct CommandLine {
    bool help = false;
    std::vector<std::string> include_dirs;
    std::optional<ImageWindow> window;
    std::string output;
    std::string map;
    std::string source;
};

// Reads the arguments (program name excluded); on failure returns nothing and sets error.
std::optional<CommandLine> parse_command_line(const std::vector<std::string>& args,
                                              std::string& error);

// "4096", "0x1000" or "$1000"; nothing when the text is not such a number.
std::optional<long> parse_number_argument(const std::string& text);
