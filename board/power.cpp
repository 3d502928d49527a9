/*
 * Builds the machine's starting state at three depths. A cold start takes its settings from
 * machine_config, fills the ROM window and RAM, then ends in the same reset that can be called
 * alone; power_on rebuilds the state records and leaves out both ROM mapping and reset. Order
 * matters: the reset fetches its start address over the bus, so devices and ROM must be in place
 * first.
 */
#include "board/power.h"

#include <algorithm>
#include <memory>
#include <span>

#include "board/io.h"
#include "board/machine_config.h"
#include "board/machine_history.h"
#include "board/rom_images.h"
#include "board/run_loop.h"
#include "board/state_records.h"
#include "core/host.h"
#include "core/machine.h"
#include "devices/key_queue.h"
#include "devices/key_table.h"
#include "devices/tape.h"
#include "devices/terminal.h"

namespace {

constexpr std::uint8_t kResetConditionCodes = 0xD0;  // bits 6 and 7 set, interrupts masked
constexpr int kResetVector = 0xFFFE;
constexpr int kRamSize16K = 0x4000;
constexpr int kRamSize32K = 0x8000;

}  // namespace

void compose_rom_window(int rom_map, std::span<std::uint8_t, kRomWindowSize> window) {
    // Addresses no image covers stay zero: with the 8K map, 0xE000 to 0xF7FF, between the BASIC
    // and the monitor.
    std::fill(window.begin(), window.end(), 0);
    auto place = [&window](RomId id) {
        const RomImage& image = rom_image(id);
        read_rom_image(id, window.subspan(static_cast<std::size_t>(image.base - kRomWindowBase),
                                          image.builtin.size()));
    };
    if (rom_map == kRomMap8K) {
        place(RomId::basic8k);
        place(RomId::monitor);
    } else if (rom_map == kRomMap14K) {
        place(RomId::basic14k);
    }
}

void map_rom_window() {
    compose_rom_window(machine.rom_map, machine.rom_window);
}

void machine_reset() {
    machine.blink_counter = 0;
    machine.blink_period = kBlinkPeriod;
    terminal_reset();
    machine.cpu.cc = kResetConditionCodes;
    int high = bus_read(kResetVector);
    // High byte first: 0xF8 then 0x00 gives PC 0xF800.
    machine.cpu.pc = static_cast<std::uint16_t>((high << 8) | bus_read(kResetVector + 1));
    history_cut();
}

void machine_cold_start() {
    // Remembered so that a machine already paused stays paused afterwards.
    int was_paused = is_paused();
    set_pause(1);
    wire_io_devices();
    machine.rom_map = machine_config.basic_setting;
    // Any setting other than kRam16K gives 32K.
    machine.ram_size = machine_config.ram_setting == kRam16K ? kRamSize16K : kRamSize32K;
    map_rom_window();
    build_key_table();
    key_queue_clear();
    machine.memory.fill(0);
    machine.io.fill(kIoPowerOnValue);
    tape_load(0);
    machine_reset();
    update_status_bar();
    set_pause(was_paused);
    history_cut();
}

void power_on() {
    // Rebuilt in place: the frame and the machine are too large for a temporary copy.
    visit_state_records([](const char*, auto& record) {
        std::destroy_at(&record);
        // Same storage, so references to the record stay usable.
        std::construct_at(&record);
    });
    wire_io_devices();
    // States kept so far belong to the machine just replaced, so they are dropped, not cut.
    history_stop();
}
