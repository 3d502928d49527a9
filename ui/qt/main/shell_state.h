// The state of the desktop program's windows: the main window, the modeless windows
// (each null while closed; a window clears its pointer itself when it closes), the
// pause, the help mode and the warning guard.
#pragma once

#include <QPointer>
#include <QWidget>

class MainWindow;

struct ShellState {
    MainWindow* main_window = nullptr;
    QPointer<QWidget> tape_window;
    QPointer<QWidget> debugger_window;
    QPointer<QWidget> simulation_window;
    QPointer<QWidget> help_window;
    int help_mode = 0;     // 0 general help, 1 keyboard table
    int paused = 0;        // 1 while the processor is paused
    int warning_open = 0;  // 1 while a warning box is shown
};

extern ShellState shell;
