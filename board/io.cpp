/*
 * Gives the bus its read and write handlers. The strobe, the tape status and the tape data have an
 * effect or a value of their own; the other registers are plain bytes in machine.io. During a
 * replay the history stands in for the tape.
 */
#include "board/io.h"

#include "board/machine_history.h"
#include "core/io_ports.h"
#include "core/machine.h"
#include "devices/tape.h"
#include "devices/terminal.h"

int io_read(int reg) {
    switch (reg) {
        case kIoTapeStatus: return kTapeReady;
        case kIoTapeData: {
            // A replay reads what was read when it was recorded and leaves the tape alone.
            if (history_replaying()) return history_replayed_tape_read();
            int value = tape_read_byte();
            // Logged after the access, because the history notes the tape position it finds at
            // that moment.
            history_tape_accessed(value);
            return value;
        }
        default: return machine.io[reg];
    }
}

void io_write(int reg, int value) {
    machine.io[reg] = static_cast<std::uint8_t>(value);
    if (reg == kIoStrobe && value == kTerminalStrobe) {
        machine.io[kIoKeyFlag] = 0;  // echoing a character acknowledges the key
        terminal_put_char(machine.io[kIoCharacter]);
    } else if (reg == kIoTapeData) {
        if (history_replaying()) {
            // The tape keeps its bytes, but the log's cursor must still move on, or later reads
            // would get the wrong value.
            history_replayed_tape_write();
        } else {
            tape_write_byte(value);
            history_tape_accessed(value);
        }
    }
}

void wire_io_devices() {
    io_devices = {io_read, io_write};
}
