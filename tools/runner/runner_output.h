// What zelmorand-run prints and writes once the run has ended.
#pragma once

#include <cstdio>
#include <string>

#include "tools/runner/runner_session.h"

// The 16 screen rows as UTF-8 text, trailing blanks removed, one line each.
void print_screen(std::FILE* out);

// cycles, instructions, host_seconds and emulated_mhz, one "name: value" line each.
void print_stats(std::FILE* out, const RunResult& result);

// Writes the screenshot; false with a one-line message when it could not be written.
bool write_screenshot(const std::string& path, std::string& error);

// Ends the transcript and writes it; false with a one-line message when it could not be
// written.
bool write_transcript(const std::string& path, std::string& error);
