// What the emulation asks of its host, answered by the desktop program's windows.
#include "core/host.h"
#include "peripherals/qt/tape_window.h"
#include "shell/qt/main_window.h"
#include "shell/qt/shell_state.h"

ShellState shell;

void present_frame() {
    if (shell.main_window != nullptr) shell.main_window->present();
}

void update_status_bar() {
    if (shell.main_window != nullptr) shell.main_window->update_status();
}

void post_warning(int message) {
    if (shell.main_window == nullptr) return;
    // Queued: the box opens from the event loop, never in the middle of an instruction.
    QMetaObject::invokeMethod(
        shell.main_window,
        [message] {
            if (shell.main_window != nullptr) shell.main_window->show_warning(message);
        },
        Qt::QueuedConnection);
}

void set_pause(int on) {
    // The debugger owns the run state while its window is open.
    if (shell.debugger_window) return;
    shell.paused = on == 1 ? 1 : 0;
    if (shell.main_window != nullptr) shell.main_window->set_pause_mark(shell.paused == 1);
}

int is_paused() {
    return shell.paused;
}

// The tape unit window refreshes itself through these; while it is closed they do
// nothing.
void refresh_tape_counter() {
    if (TapeWindow* window = tape_unit_window()) window->refresh_counter();
}
void refresh_tape_window() {
    if (TapeWindow* window = tape_unit_window()) window->refresh_tape();
}
void refresh_protect_box() {
    if (TapeWindow* window = tape_unit_window()) window->refresh_protect_box();
}
