/*
 * Keeps one installed record of callbacks and forwards each request to it. Every callback is
 * tested first, so a host may leave some of them null.
 */
#include "core/host.h"

namespace {

Host installed;

}  // namespace

void install_host(const Host& host) {
    // The record is copied, so the caller's own may go away afterwards.
    installed = host;
}

Host installed_host() {
    return installed;
}

void present_frame() {
    if (installed.present_frame) installed.present_frame();
}

void update_status_bar() {
    if (installed.update_status_bar) installed.update_status_bar();
}

void post_warning(int message) {
    if (installed.post_warning) installed.post_warning(message);
}

void set_pause(int on) {
    if (installed.set_pause) installed.set_pause(on == 1);
}

int is_paused() {
    // Without a callback the processor counts as running.
    return installed.is_paused && installed.is_paused() ? 1 : 0;
}

void refresh_tape_counter() {
    if (installed.refresh_tape_counter) installed.refresh_tape_counter();
}

void refresh_tape_window() {
    if (installed.refresh_tape_window) installed.refresh_tape_window();
}

void refresh_protect_box() {
    if (installed.refresh_protect_box) installed.refresh_protect_box();
}

int choose_file(int kind, std::string& path) {
    // A missing chooser gives the same answer as a cancel.
    if (!installed.choose_file) return -1;
    return installed.choose_file(kind, path) ? 0 : -1;
}
