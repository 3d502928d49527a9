/*
 * Creates the modeless windows on demand and records each in shell, whose pointers both prevent a
 * second copy and let the rest of the program find an open window. A second request while a window
 * is open does nothing.
 */
#include "ui/qt/main/open_windows.h"

#include "ui/qt/main/main_window.h"
#include "ui/qt/main/shell_state.h"
#include "ui/qt/windows/debugger_window.h"
#include "ui/qt/windows/help_window.h"
#include "ui/qt/windows/simulation_window.h"
#include "ui/qt/windows/tape_window.h"

void open_tape_window(MainWindow& owner) {
    if (shell.tape_window) return;
    auto* window = new TapeWindow(&owner);
    shell.tape_window = window;
    QObject::connect(window, &TapeWindow::closing, [window] {
        // The check keeps a late signal from an old window from clearing the pointer to a newer
        // one.
        if (shell.tape_window == window) shell.tape_window = nullptr;
    });
    // Filled in before show, so the window does not appear with empty fields.
    window->refresh_counter();
    window->refresh_tape();
    window->refresh_protect_box();
    window->show();
}

void open_simulation_window(MainWindow& owner) {
    if (shell.simulation_window) return;
    auto* window = new SimulationWindow(owner);
    shell.simulation_window = window;
    QObject::connect(window, &SimulationWindow::closing, [window] {
        if (shell.simulation_window == window) shell.simulation_window = nullptr;
    });
    window->show();
}

void open_debugger_window(MainWindow& owner) {
    if (shell.debugger_window) return;
    auto* window = new DebuggerWindow(&owner);
    shell.debugger_window = window;
    QObject::connect(window, &DebuggerWindow::closing, [window] {
        if (shell.debugger_window == window) shell.debugger_window = nullptr;
    });
    // A debugger run lets the machine go as the main timer runs it; the pause that the
    // window holds comes back when the run stops.
    QObject::connect(window, &DebuggerWindow::machine_released, &owner, [&owner](bool released) {
        // This writes the pause state directly instead of calling set_pause, so the menu mark has
        // to be moved here as well.
        shell.paused = released ? 0 : 1;
        owner.set_pause_mark(!released);
    });
    window->show();
}

void open_help_window(MainWindow& owner) {
    if (shell.help_window) return;
    auto* window = new HelpWindow(&owner, shell.help_mode);
    shell.help_window = window;
    window->show();
}

TapeWindow* tape_unit_window() {
    // The cast of a null pointer gives nullptr, so a closed window needs no separate test.
    return qobject_cast<TapeWindow*>(shell.tape_window.data());
}

SimulationWindow* keyboard_simulation_window() {
    return qobject_cast<SimulationWindow*>(shell.simulation_window.data());
}
