// Runs the built zelmorand-run on the 14K BASIC for the BASIC's tests: a list of
// runner arguments in a scratch folder, the screen read back from --screen, and the
// case files of cases/ turned into runner actions.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

struct BasicRun {
    int status = -1;                  // the runner's exit status
    std::vector<std::string> screen;  // the 16 rows, trailing blanks already removed
    std::string errors;               // what the runner wrote on standard error
};

// Runs zelmorand-run --basic 14k ARGS... --screen in folder (its current folder).
BasicRun run_basic(const std::vector<std::string>& args, const ScratchFolder& folder);

// Text for --type-text: each line followed by Return. The runner's escapes stay as
// they are (\xHH types the code HH, \\ a backslash).
std::string typed_text(const std::vector<std::string>& lines);

// The rows without the empty rows at the bottom of the screen.
std::vector<std::string> visible_rows(const std::vector<std::string>& screen);

// A case of cases/: NAME.bas holds the lines to type (with the runner's escapes), with
// lines starting with "#!" giving runner options and actions in their place:
//   #! ram 16k        the installed RAM (--ram)
//   #! cycles N       run N cycles before going on (--cycles)
//   #! press TEXT     put the keys of TEXT into the port (--press; \e is Escape)
//   #! max N          the bound of the run (--max-cycles)
//   #! wait           the lines after it are typed once the firmware waits for a key
//                     again, however long what runs before takes
//   #! 8k             the case uses only the 8K BASIC's language, so the 8K BASIC
//                     must leave the same screen too
// NAME.screen holds the screen expected at the end (rows, trailing empty rows left
// out).
struct BasicCase {
    std::string name;
    std::vector<std::string> args;      // runner arguments, in order
    std::vector<std::string> expected;  // rows of NAME.screen
    bool in_8k_language = false;        // "#! 8k"
};

std::vector<BasicCase> load_cases(const std::string& folder);

// A random line for the robustness tests: 1..max_words of words, until it is
// max_length characters long; numbered lines get a line number 100..999 (they are
// stored). A direct line never starts with a digit, which would store it as a line
// (perhaps over the lines the test keeps): such a word gets "PRINT " before it.
std::string random_line(std::mt19937& generator, const std::vector<std::string>& words,
                        bool numbered, int max_words, std::size_t max_length);

// Appends the runner actions that type line, let it run a little, press Escape to stop
// whatever it started, and run a little more.
void type_and_stop(std::vector<std::string>& args, const std::string& line);
