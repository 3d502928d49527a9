#include "debugger/disassembler.h"

#include <cstdio>
#include <cstring>

#include "core/machine.h"
#include "core/opcodes.h"

namespace {

// Appends formatted text at text + *length.
template <typename... Args>
void append(char* text, int& length, const char* format, Args... args) {
    length += std::snprintf(text + length, 32, format, args...);
}

void pad_to(char* text, int& length, int column) {
    while (length < column) text[length++] = ' ';
    text[length] = '\0';
}

}  // namespace

int disassemble_line(char* text, int address) {
    int length = 0;
    append(text, length, "%04x ", address & 0xFFFF);
    int opcode = bus_read(address);
    append(text, length, "%02x", opcode);
    const OpcodeInfo& info = kOpcodeTable[opcode];

    // Operand bytes, read in order and shown as they are read.
    int operand = 0;
    for (int i = 1; i < info.length; ++i) {
        int value = bus_read(address + i);
        append(text, length, "%02x", value);
        operand = (operand << 8) | value;
    }

    pad_to(text, length, 15);
    append(text, length, "%-4.*s", static_cast<int>(info.mnemonic.size()), info.mnemonic.data());
    pad_to(text, length, 21);
    switch (info.mode) {
        case AddressMode::relative: {
            int target = (address + 2 + static_cast<signed char>(operand)) & 0xFFFF;
            append(text, length, "$%04x", target);
            break;
        }
        case AddressMode::immediate8: append(text, length, "#$%02x", operand); break;
        case AddressMode::immediate16: append(text, length, "#$%04x", operand); break;
        case AddressMode::direct: append(text, length, "/$%02x", operand); break;
        case AddressMode::indexed: append(text, length, "$%02x,X", operand); break;
        case AddressMode::extended: append(text, length, "$%04x", operand); break;
        case AddressMode::inherent:
        case AddressMode::undefined: break;
    }
    pad_to(text, length, kDisassemblyLineLength);
    return address + info.length;
}

int dump_line(char* text, int address) {
    char characters[20] = "\t  ";
    int length = 0;
    append(text, length, "%04x", address & 0xFFFF);
    for (int i = 0; i < 16; ++i) {
        int value = bus_read(address + i);
        append(text, length, "\t%02x", value);
        characters[3 + i] = (value >= 0x20 && value <= 0x7F) ? static_cast<char>(value) : '.';
    }
    characters[19] = '\0';
    std::memcpy(text + length, characters, sizeof characters);
    return 16;
}
