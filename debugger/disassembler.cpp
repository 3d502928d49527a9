/*
 * Turns emulated memory into text lines of fixed width. disassemble_line joins two halves:
 * read_instruction fetches the bytes over the bus, and format_instruction lays them out without
 * touching memory, so bytes captured earlier can be printed as well. Lengths and operand forms
 * come from kOpcodeTable, and append and pad_to build the columns by moving a shared length
 * forward.
 */
#include "debugger/disassembler.h"

#include <cstdio>
#include <cstring>

#include "core/machine.h"
#include "core/opcodes.h"

namespace {

constexpr int kMnemonicColumn = 15;
constexpr int kOperandColumn = 21;

// Appends formatted text at text + *length.
template <typename... Args>
void append(char* text, int& length, const char* format, Args... args) {
    length += std::snprintf(text + length, 32, format, args...);
}

// Adds no blanks when the text already reaches the column, but still terminates it.
void pad_to(char* text, int& length, int column) {
    while (length < column) text[length++] = ' ';
    text[length] = '\0';
}

// The high byte comes first: operand bytes 12 34 give 0x1234, and an instruction without an
// operand gives 0.
int operand_value(const InstructionBytes& instruction) {
    int operand = 0;
    for (int i = 1; i < instruction.length; ++i) operand = (operand << 8) | instruction.bytes[i];
    return operand;
}

}  // namespace

int instruction_length(int opcode) {
    return kOpcodeTable[opcode & 0xFF].length;
}

void format_instruction(char* text, int address, const InstructionBytes& instruction) {
    int length = 0;
    append(text, length, "%04x ", address & 0xFFFF);
    for (int i = 0; i < instruction.length; ++i) append(text, length, "%02x", instruction.bytes[i]);
    const OpcodeInfo& info = kOpcodeTable[instruction.bytes[0]];
    int operand = operand_value(instruction);

    pad_to(text, length, kMnemonicColumn);
    append(text, length, "%-4.*s", static_cast<int>(info.mnemonic.size()), info.mnemonic.data());
    pad_to(text, length, kOperandColumn);
    switch (info.mode) {
        case AddressMode::relative:
            append(text, length, "$%04x", operand_address(address, instruction));
            break;
        case AddressMode::immediate8: append(text, length, "#$%02x", operand); break;
        case AddressMode::immediate16: append(text, length, "#$%04x", operand); break;
        case AddressMode::direct: append(text, length, "/$%02x", operand); break;
        case AddressMode::indexed: append(text, length, "$%02x,X", operand); break;
        case AddressMode::extended: append(text, length, "$%04x", operand); break;
        case AddressMode::inherent:
        case AddressMode::undefined: break;
    }
    pad_to(text, length, kDisassemblyLineLength);
}

int operand_address(int address, const InstructionBytes& instruction) {
    int operand = operand_value(instruction);
    switch (kOpcodeTable[instruction.bytes[0]].mode) {
        case AddressMode::relative:
            // The displacement is signed and counts from the end of the two-byte branch: at f000 a
            // byte of fe is -2, giving f000 + 2 - 2 = f000. The mask wraps a branch that crosses
            // either end of memory.
            return (address + 2 + static_cast<signed char>(operand)) & 0xFFFF;
        case AddressMode::direct:
        case AddressMode::extended: return operand;
        default: return -1;
    }
}

int read_instruction(int address, InstructionBytes& instruction) {
    instruction.bytes[0] = static_cast<std::uint8_t>(bus_read(address));
    // The opcode decides how many more bytes are read, so no bus read goes past the instruction.
    instruction.length = instruction_length(instruction.bytes[0]);
    for (int i = 1; i < instruction.length; ++i) {
        instruction.bytes[i] = static_cast<std::uint8_t>(bus_read(address + i));
    }
    return address + instruction.length;
}

int disassemble_line(char* text, int address) {
    InstructionBytes instruction;
    int next = read_instruction(address, instruction);
    format_instruction(text, address, instruction);
    return next;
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
    // 4 + 16 * 3 = 52 characters stand before this; the 20 bytes copied (a tab, two blanks, 16
    // characters and the zero) fill the buffer's 72.
    std::memcpy(text + length, characters, sizeof characters);
    return 16;
}
