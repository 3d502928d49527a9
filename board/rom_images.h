// The three ROM images of the machine: the 14K BASIC, the 8K BASIC and the monitor.
// They are built from the firmware sources and embedded; an image file of the same name
// and exact size in the working folder replaces one at the next cold start.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

enum class RomId { basic14k, basic8k, monitor };

struct RomSymbol {
    std::string_view name;
    int value;
};

struct RomImage {
    std::string_view file_name;  // "basic14k.rom", ...
    int base;                    // first address it answers at
    std::span<const std::uint8_t> builtin;
    std::span<const RomSymbol> symbols;  // the assembler's symbol map of the built-in image
};

const RomImage& rom_image(RomId id);

// The address of a symbol of the built-in image, or -1 when it has none of that name.
int rom_symbol(RomId id, std::string_view name);

// Copies the image in force into out (exactly the image's size): the file of the
// working folder when it is a regular file of the right size, else the built-in image.
void read_rom_image(RomId id, std::span<std::uint8_t> out);

// The firmware's keyboard routine, from the images' symbol maps: every image places it
// at the same fixed addresses. KEY_WAIT is the loop that polls kKeyWaiting; KEY_READ the
// instruction that reads the key code and goes on with the key.
int key_wait_address();
int key_read_address();
