// The host without a window, used by the tests and by zelmorand-run: it keeps the pause
// state and records what the emulation asked of it.
#pragma once

#include <string>
#include <vector>

struct HeadlessHost {
    int paused = 0;
    int frames_presented = 0;
    int status_bar_updates = 0;
    int tape_counter_refreshes = 0;
    int tape_window_refreshes = 0;
    std::vector<int> warnings;  // message numbers, in the order they were posted
    std::string chosen_path;    // what every file chooser answers; empty: the user cancels
};

extern HeadlessHost headless_host;

// Installs the headless host, forgets everything it recorded and resumes the processor.
void headless_host_reset();
