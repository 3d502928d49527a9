// The desktop program's command line, apart from any platform:
//
//     zelmorand [--basic 14k|8k] [--ram 16k|32k] [--speed KHZ]
//               [--keyboard character|position] [--language fr|en]
//               [--tape FILE.k7 [--tape-writable]] [--type FILE] [FILE]
//
// plus --help and --version. Each option also takes its value after "=". A bare FILE is
// taken by its extension: a .k7 file is the tape, a .bas or .txt file is typed. "--"
// ends the options.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/extra_settings.h"

// What the command line asks of this run; an option not given leaves its setting alone.
struct DesktopOptions {
    std::optional<int> basic_setting;  // kBasic8K or kBasic14K
    std::optional<int> ram_setting;    // kRam16K or kRam32K
    std::optional<int> speed_khz;      // 100..9999
    std::optional<KeyboardMode> keyboard;
    std::optional<int> language;  // kLanguageFrench or kLanguageEnglish
    std::string tape_path;        // empty: no tape given
    bool tape_writable = false;
    std::string type_path;   // empty: nothing to type
    std::string state_path;  // empty: the machine cold-starts; else the state it starts from
};

enum class CommandLineAction {
    run,      // start with the options
    help,     // print the usage text and end
    version,  // print the version and end
    bad,      // tell error, print the usage text, end with kBadUsageStatus
};

inline constexpr int kBadUsageStatus = 2;

struct CommandLine {
    CommandLineAction action = CommandLineAction::run;
    DesktopOptions options;
    std::string error;  // for bad: what was wrong, one line
};

// Reads the arguments (without the program's name). --help and --version win over
// everything after them; the first bad argument ends the reading.
CommandLine parse_desktop_command_line(const std::vector<std::string>& arguments);

// The usage text that --help prints.
const char* desktop_usage_text();

// "zelmorand VERSION\n", what --version prints.
std::string desktop_version_line(const std::string& version);

// The checks the files need before anything starts: the tape is a regular file or names
// nothing yet (a new tape, only when writable: a protected tape that does not exist
// could never hold anything), the text to type is a regular file, and the tape that may
// be written is not the text that is read. Empty when all is well, else the error.
std::string check_desktop_files(const DesktopOptions& options);
