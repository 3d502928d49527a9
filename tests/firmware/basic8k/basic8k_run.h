// The 8K setting through the shared runner helpers of the 14K BASIC's tests
// (basic_runner.h): the runner takes the last --basic it is given.
#pragma once

#include <string>
#include <vector>

#include "basic_runner.h"

// Runs zelmorand-run with the 8K BASIC and the monitor: ARGS..., then --screen.
BasicRun run_8k(const std::vector<std::string>& args, const ScratchFolder& folder);

// Types LINES (each followed by Return) into a freshly started 8K setting with
// --stop-on-invalid, waits for the prompt, and returns the visible rows; the runner's
// exit status must be 0.
std::vector<std::string> type_8k(const std::vector<std::string>& lines,
                                 const std::vector<std::string>& before = {});

// The rows as one text, a row a line, for readable comparisons.
std::string rows_text(const std::vector<std::string>& rows);
