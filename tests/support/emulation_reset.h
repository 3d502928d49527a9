// Brings the whole emulation back to program start for a test: every state record at
// power-on, the machine's configuration, the program's settings and the debugger's
// addresses at their defaults, and the headless host installed with nothing recorded.
#pragma once

#include "app/settings.h"
#include "board/machine_config.h"
#include "board/power.h"
#include "core/headless_host.h"
#include "debugger/debugger_addresses.h"

inline void reset_configuration() {
    machine_config = MachineConfig{};
    settings = Settings{};
    debugger_addresses = DebuggerAddresses{};
}

inline void reset_emulation() {
    power_on();
    reset_configuration();
    headless_host_reset();
}
