// The modeless windows of the program, opened from the main window's commands: each is
// opened at most once, and the program's state knows it until it closes.
#pragma once

class MainWindow;
class SimulationWindow;
class TapeWindow;

// Menu command 9001: the tape unit window.
void open_tape_window(MainWindow& owner);

// Menu command 9013: the keyboard simulation window.
void open_simulation_window(MainWindow& owner);

// Menu command 9201 and F9: the debugger. The machine is paused while it is open.
void open_debugger_window(MainWindow& owner);

// Menu commands 9302 and 9303: the help window, in the help mode of the program's state.
void open_help_window(MainWindow& owner);

// The open tape unit window, or nullptr.
TapeWindow* tape_unit_window();

// The open keyboard simulation window, or nullptr.
SimulationWindow* keyboard_simulation_window();
