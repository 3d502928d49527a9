#include "core/machine.h"

#include <algorithm>
#include <span>

#include "core/host.h"
#include "core/rom_images.h"
#include "core/run_loop.h"
#include "core/settings.h"
#include "display/terminal.h"
#include "peripherals/key_map.h"
#include "peripherals/key_queue.h"
#include "peripherals/tape.h"

Machine machine;

namespace {

constexpr int kRegCharacter = 0x04;  // 0x8004: the character waiting for the terminal
constexpr int kRegStrobe = 0x05;     // 0x8005: 0x3C prints the character
constexpr int kRegKeyFlag = 0x07;    // 0x8007: bit 7 = a key waits
constexpr int kRegTapeStatus = 0x08;  // 0x8008: always ready
constexpr int kRegTapeData = 0x09;    // 0x8009: one tape byte per access
constexpr int kStrobeValue = 0x3C;
constexpr int kTapeReady = 3;

}  // namespace

int io_read(int reg) {
    switch (reg) {
        case kRegTapeStatus: return kTapeReady;
        case kRegTapeData: return tape_read_byte();
        default: return machine.io[reg];
    }
}

void io_write(int reg, int value) {
    machine.io[reg] = static_cast<std::uint8_t>(value);
    if (reg == kRegStrobe && value == kStrobeValue) {
        machine.io[kRegKeyFlag] = 0;  // echoing a character acknowledges the key
        terminal_put_char(machine.io[kRegCharacter]);
    } else if (reg == kRegTapeData) {
        tape_write_byte(value);
    }
}

void map_rom_window() {
    auto& window = machine.rom_window;
    std::fill(window.begin(), window.end(), 0);
    auto place = [&window](RomId id) {
        const RomImage& image = rom_image(id);
        std::span<std::uint8_t> target(window.data() + (image.base - kRomWindowBase),
                                       image.builtin.size());
        read_rom_image(id, target);
    };
    if (machine.rom_map == 0) {
        place(RomId::basic8k);
        place(RomId::monitor);
    } else if (machine.rom_map == 1) {
        place(RomId::basic14k);
    }
}

void machine_reset() {
    machine.blink_counter = 0;
    machine.blink_period = kBlinkPeriod;
    terminal_reset();
    machine.cpu.cc = 0xD0;
    int high = bus_read(0xFFFE);
    machine.cpu.pc = static_cast<std::uint16_t>((high << 8) | bus_read(0xFFFF));
}

void machine_cold_start() {
    int was_paused = is_paused();
    set_pause(1);
    machine.rom_map = settings.basic_setting;
    machine.ram_size = settings.ram_setting == 0 ? 0x4000 : 0x8000;
    map_rom_window();
    build_key_table();
    key_queue_clear();
    machine.memory.fill(0);
    machine.io.fill(0xFF);
    tape_load(0);
    machine_reset();
    update_status_bar();
    set_pause(was_paused);
}
