/*
 * Holds the single machine and its default I/O handlers, which access registers directly.
 */
#include "core/machine.h"

Machine machine;

int plain_io_read(int reg) {
    return machine.io[reg];
}

void plain_io_write(int reg, int value) {
    machine.io[reg] = static_cast<std::uint8_t>(value);
}

IoDevices io_devices = {plain_io_read, plain_io_write};
