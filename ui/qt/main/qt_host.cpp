#include "ui/qt/main/qt_host.h"

#include "core/host.h"
#include "ui/qt/common/file_chooser.h"
#include "ui/qt/main/main_window.h"
#include "ui/qt/main/open_windows.h"
#include "ui/qt/main/shell_state.h"
#include "ui/qt/windows/tape_window.h"

ShellState shell;

namespace {

void present() {
    if (shell.main_window != nullptr) shell.main_window->present();
}

void update_status() {
    if (shell.main_window != nullptr) shell.main_window->update_status();
}

void post(int message) {
    if (shell.main_window == nullptr) return;
    // Queued: the box opens from the event loop, never in the middle of an instruction.
    QMetaObject::invokeMethod(
        shell.main_window,
        [message] {
            if (shell.main_window != nullptr) shell.main_window->show_warning(message);
        },
        Qt::QueuedConnection);
}

void pause(bool on) {
    // The debugger owns the run state while its window is open.
    if (shell.debugger_window) return;
    shell.paused = on ? 1 : 0;
    if (shell.main_window != nullptr) shell.main_window->set_pause_mark(on);
}

// The tape unit window refreshes itself through these; while it is closed they do
// nothing.
void refresh_counter() {
    if (TapeWindow* window = tape_unit_window()) window->refresh_counter();
}
void refresh_tape() {
    if (TapeWindow* window = tape_unit_window()) window->refresh_tape();
}
void refresh_protection() {
    if (TapeWindow* window = tape_unit_window()) window->refresh_protect_box();
}

}  // namespace

void install_qt_host() {
    install_host({
        .present_frame = present,
        .update_status_bar = update_status,
        .post_warning = post,
        .set_pause = pause,
        .is_paused = [] { return shell.paused != 0; },
        .refresh_tape_counter = refresh_counter,
        .refresh_tape_window = refresh_tape,
        .refresh_protect_box = refresh_protection,
        .choose_file = qt_choose_file,
    });
}
