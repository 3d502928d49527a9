// What the emulation asks of the program that hosts it. The desktop program and the
// headless host (tests and zelmorand-run) each link their own definitions of these
// functions; the emulation library itself never talks to a window system.
#pragma once

#include <string>

// Shows the frame buffer (scaled in the window or on the whole screen).
void present_frame();

// Rewrites the model, tape counter and tape name parts of the status bar.
void update_status_bar();

// Queues warning message n for the user; returns at once, never opens a box itself.
void post_warning(int message);

// 1 pauses the processor, any other value resumes it.
void set_pause(int on);

// 1 while the processor is paused.
int is_paused();

// Refreshes of the tape unit window; they do nothing while it is closed.
void refresh_tape_counter();
void refresh_tape_window();
void refresh_protect_box();

// Asks the user for a file of the given kind (1 tape, 4 screenshot, 6 text, 7 binary).
// On entry path holds the proposed name; on success it holds the chosen path and the
// result is 0; -1 when the user cancelled or no chooser is available.
int choose_file(int kind, std::string& path);
