#include "core/headless_host.h"

#include "core/host.h"

HeadlessHost headless_host;

void headless_host_reset() { headless_host = HeadlessHost{}; }

void present_frame() { ++headless_host.frames_presented; }
void update_status_bar() { ++headless_host.status_bar_updates; }
void post_warning(int message) { headless_host.warnings.push_back(message); }
void set_pause(int on) { headless_host.paused = on == 1 ? 1 : 0; }
int is_paused() { return headless_host.paused; }
void refresh_tape_counter() { ++headless_host.tape_counter_refreshes; }
void refresh_tape_window() { ++headless_host.tape_window_refreshes; }
void refresh_protect_box() {}
int choose_file(int, std::string&) { return -1; }
