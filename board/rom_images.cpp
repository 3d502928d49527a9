#include "board/rom_images.h"

#include <algorithm>
#include <string>

#include "board/machine_config.h"
#include "core/file_system.h"
#include "core/working_folder.h"
#include "rom_data.h"  // generated from the firmware build

namespace {

const RomImage* images() {
    static const RomImage table[] = {
        {"basic14k.rom", 0xC800, rom_data::image(rom_data::k_basic14k),
         rom_data::symbols(rom_data::k_basic14k)},
        {"basic8k.rom", 0xC000, rom_data::image(rom_data::k_basic8k),
         rom_data::symbols(rom_data::k_basic8k)},
        {"monitor.rom", 0xF800, rom_data::image(rom_data::k_monitor),
         rom_data::symbols(rom_data::k_monitor)},
    };
    return table;
}

}  // namespace

const RomImage& rom_image(RomId id) {
    return images()[static_cast<int>(id)];
}

int rom_symbol(RomId id, std::string_view name) {
    for (const RomSymbol& symbol : rom_image(id).symbols) {
        if (symbol.name == name) return symbol.value;
    }
    return -1;
}

int key_wait_address() {
    static const int address = rom_symbol(RomId::basic14k, "KEY_WAIT");
    return address;
}

int key_read_address() {
    static const int address = rom_symbol(RomId::basic14k, "KEY_READ");
    return address;
}

void read_rom_image(RomId id, std::span<std::uint8_t> out) {
    const RomImage& image = rom_image(id);
    std::copy(image.builtin.begin(), image.builtin.end(), out.begin());

    // Only a regular file of exactly the image's size replaces it. Anything else of that
    // name (a folder, a FIFO, a device) is passed over without being opened, so that
    // nothing in the working folder can hold up a cold start.
    FileContents file =
        read_regular_file(working_folder + std::string(image.file_name), image.builtin.size());
    if (!file.ok || file.bytes.size() != image.builtin.size()) return;
    std::copy(file.bytes.begin(), file.bytes.end(), out.begin());
}
