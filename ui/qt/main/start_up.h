// Starting the desktop program: the main window, the settings, the display, the
// window's size, the clock and the first cold start, in that order.
#pragma once

#include "app/command_line.h"

class MainWindow;

// The settings step: working folder, defaults, the settings files, the command line's
// options for this run (on a first run the about box then greets the user), then the
// title and menus in the language in force.
void init_settings(MainWindow& window, const DesktopOptions& options = {});

// Checks that there is a screen to present on and a frame to present. On failure the
// box has been shown and the window is closing.
bool display_open(MainWindow& window);

// Everything after the main window exists, up to the first cold start and the typing
// of the text the options give. False when the display could not be set up: the machine
// is not started and the window closes.
bool start_program(MainWindow& window, const DesktopOptions& options = {});

// The command line that the program reads once Qt has taken its own options out, the
// start-up test's options aside: bad options (or files) say so in a box over nothing
// and on standard error, with the usage text. True when the program may start.
bool read_command_line(const std::vector<std::string>& arguments, DesktopOptions& options);

// The program: returns its exit code. --help and --version print and end before any
// display is opened.
int run_desktop(int argc, char** argv);
