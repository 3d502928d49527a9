// Brings the whole emulation back to program start for a test: every state record at
// power-on, the machine's configuration, the program's settings (both files) and the debugger's
// addresses at their defaults, no instruction hook and the watch map clear, and the
// headless host installed with nothing recorded.
#pragma once

#include "app/extra_settings.h"
#include "app/settings.h"
#include "board/machine_config.h"
#include "board/power.h"
#include "board/run_loop.h"
#include "core/headless_host.h"
#include "core/watch_map.h"
#include "debugger/debugger_addresses.h"

inline void reset_configuration() {
    machine_config = MachineConfig{};
    settings = Settings{};
    extra_settings = ExtraSettings{};
    debugger_addresses = DebuggerAddresses{};
    set_instruction_hook({});
    clear_watch_map();
}

inline void reset_emulation() {
    power_on();
    reset_configuration();
    headless_host_reset();
}
