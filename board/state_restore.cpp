/*
 * Replaces the running machine by a decoded image, record by record. A caller can first compare
 * the firmware checksum and have the mounted tape saved, since both steps can refuse while the
 * machine is still untouched; restore_machine_state itself reports no failure. Two records get
 * special care: the machine keeps its watch and perhaps its ROM window, and the tape is moved or
 * reloaded instead of overwritten.
 */
#include "board/state_restore.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "board/machine_config.h"
#include "board/power.h"
#include "board/state_codec.h"
#include "board/state_records.h"
#include "core/host.h"
#include "core/message_numbers.h"

namespace {

void refresh_tape_views() {
    update_status_bar();
    refresh_tape_counter();
    refresh_tape_window();
    refresh_protect_box();
}

void restore_machine(Machine& saved, const RomWindow* window) {
    const int watch_address = machine.watch_address;
    const int watch_state = machine.watch_state;
    const int previous_map = machine.rom_map;
    // Set aside because the assignment below overwrites the whole record, and the saved one
    // carries no ROM window.
    RomWindow rom_window = machine.rom_window;
    machine = saved;
    machine.watch_address = watch_address;
    machine.watch_state = watch_state;
    if (window != nullptr) {
        machine.rom_window = *window;
    } else if (machine.rom_map == previous_map) {
        machine.rom_window = rom_window;
    } else {
        // Has to follow the assignment, so that machine.rom_map is already the state's choice.
        map_rom_window();
    }
}

}  // namespace

bool state_firmware_matches(const StateImage& image, RomWindow& window) {
    compose_rom_window(image.get<Machine>().rom_map, window);
    return firmware_checksum(window) == image.setup.firmware_checksum;
}

bool names_mounted_tape(const TapeImage& place) {
    return place.loaded == tape.loaded && place.folder == tape.folder &&
           place.file_name == tape.file_name;
}

bool make_way_for_tape(const TapeImage& place) {
    // The same tape keeps its changes in memory, so nothing needs writing.
    if (names_mounted_tape(place)) return true;
    return tape_save_back() == 0;
}

void restore_tape_place(const TapeImage& place) {
    if (!names_mounted_tape(place)) {
        if (tape.loaded) {
            tape_unload();
            if (tape.loaded) return;  // its changes could not be written: it stays
        }
        tape.folder = place.folder;
        tape.file_name = place.file_name;
        if (place.loaded) {
            tape_load(0);
            if (!tape.loaded) {
                post_warning(kTapeOpenErrorMessage);
                return;
            }
        }
    }
    // The upper limit is one past the length: with a length of 100, a saved position of 500
    // becomes 101.
    if (tape.loaded) tape.position = std::clamp(place.position, 0, tape.length + 1);
    tape.write_protected = place.write_protected;
    refresh_tape_views();
}

void restore_machine_state(StateImage& image, const RestoreOptions& options) {
    machine_config.ram_setting = image.setup.ram_setting;
    machine_config.basic_setting = image.setup.basic_setting;
    if (options.speed) machine_config.speed_khz = image.setup.speed_khz;
    // The visitor is instantiated for each record type, so the type alone picks the matching
    // record in the image.
    visit_state_records([&](const char*, auto& record) {
        using Record = std::remove_cvref_t<decltype(record)>;
        Record& saved = image.get<Record>();
        if constexpr (std::is_same_v<Record, Machine>) {
            restore_machine(saved, options.window);
        } else if constexpr (std::is_same_v<Record, TapeImage>) {
            if (options.tape) restore_tape_place(saved);
        } else {
            record = std::move(saved);
        }
    });
    update_status_bar();
}
