/*
 * Answers the host callbacks by counting or storing each request in one global record, which
 * callers can read directly. Callbacks are plain function pointers, so their lambdas capture
 * nothing and share that record.
 */
#include "core/headless_host.h"

#include "core/host.h"

HeadlessHost headless_host;

namespace {

const Host kHeadless = {
    .present_frame = [] { ++headless_host.frames_presented; },
    .update_status_bar = [] { ++headless_host.status_bar_updates; },
    .post_warning = [](int message) { headless_host.warnings.push_back(message); },
    .set_pause = [](bool on) { headless_host.paused = on ? 1 : 0; },
    .is_paused = [] { return headless_host.paused != 0; },
    .refresh_tape_counter = [] { ++headless_host.tape_counter_refreshes; },
    .refresh_tape_window = [] { ++headless_host.tape_window_refreshes; },
    .refresh_protect_box = [] {},
    .choose_file =
        [](int, std::string& path) {
            // Returning before the assignment leaves the caller's proposed name intact on a
            // cancel.
            if (headless_host.chosen_path.empty()) return false;
            path = headless_host.chosen_path;
            return true;
        },
};

}  // namespace

void headless_host_reset() {
    headless_host = HeadlessHost{};
    install_host(kHeadless);
}
