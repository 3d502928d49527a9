// The files a run of zelmorand-run writes, checked before it starts: each output (the
// screenshot, the transcript, the trace, the state saved at the end) must be writable and must name
// no file the run reads and no other output, whatever the spelling or link. A long run never ends
// in a refusal that could have been known at its start.
#pragma once

#include <string>

#include "tools/runner/runner_options.h"

// False with a one-line message when an output cannot be taken as named.
bool check_runner_outputs(const RunnerOptions& options, std::string& error);
