// Starting the desktop program: the main window, the settings, the display, the
// window's size, the clock and the first cold start, in that order.
#pragma once

class MainWindow;

// The settings step: working folder, defaults, the settings file (on a first run the
// about box greets the user), then the title and menus in the loaded language.
void init_settings(MainWindow& window);

// Checks that there is a screen to present on and a frame to present. On failure the
// box has been shown and the window is closing.
bool display_open(MainWindow& window);

// Everything after the main window exists, up to the first cold start. False when the
// display could not be set up: the machine is not started and the window closes.
bool start_program(MainWindow& window);

// The program: returns its exit code.
int run_desktop(int argc, char** argv);
