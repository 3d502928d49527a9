/*
 * Converts the processor registers to fixed-width hexadecimal texts and back, and spells out the
 * condition flags, holding no state of its own.
 */
#include "debugger/register_boxes.h"

#include <cstdio>

#include "debugger/hex_field.h"

namespace {

constexpr int kWordChars = 4;
constexpr int kByteChars = 2;

// The width is a minimum, so small values get leading zeros: 5 with four digits gives "0005".
std::string hex_text(int value, int digits) {
    char text[8];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

}  // namespace

RegisterTexts register_texts(const Cpu6803& cpu) {
    // The values are matched by position, so their order must stay that of the fields in
    // RegisterTexts.
    return {hex_text(cpu.pc, kWordChars), hex_text(cpu.a, kByteChars),
            hex_text(cpu.b, kByteChars),  hex_text(cpu.x, kWordChars),
            hex_text(cpu.sp, kWordChars), hex_text(cpu.cc, kByteChars)};
}

std::string flag_digits(int cc) {
    static constexpr int kShownFlags[] = {kFlagH, kFlagI, kFlagN, kFlagZ, kFlagV, kFlagC};
    std::string digits;
    // CC = 05 has Z and C set and gives " 0 0 0 1 0 1".
    for (int flag : kShownFlags) {
        digits += ' ';
        digits += (cc & flag) != 0 ? '1' : '0';
    }
    return digits;
}

void store_register_texts(const RegisterTexts& texts, Cpu6803& cpu) {
    cpu.x = static_cast<std::uint16_t>(read_hex_field(texts.x, kWordChars));
    cpu.sp = static_cast<std::uint16_t>(read_hex_field(texts.sp, kWordChars));
    cpu.pc = static_cast<std::uint16_t>(read_hex_field(texts.pc, kWordChars));
    cpu.a = static_cast<std::uint8_t>(read_hex_field(texts.a, kByteChars));
    cpu.b = static_cast<std::uint8_t>(read_hex_field(texts.b, kByteChars));
    cpu.cc = static_cast<std::uint8_t>(read_hex_field(texts.cc, kByteChars));
}
