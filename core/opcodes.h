// The 6803 opcode facts: mnemonic, addressing mode, length and cycles of every opcode.
// This one table serves the processor (its cycle counts), the disassembler (mnemonics and
// operand layout) and the assembler (which opcode a mnemonic and mode select).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

enum class AddressMode : std::uint8_t {
    undefined,    // not an instruction: one byte, decoded as "????"
    inherent,     // no operand
    relative,     // one signed offset byte (branches, BSR)
    immediate8,   // one operand byte
    immediate16,  // two operand bytes, high first
    direct,       // one address byte, page 0
    indexed,      // one unsigned offset byte added to X
    extended,     // two address bytes, high first
};

struct OpcodeInfo {
    std::string_view mnemonic;  // upper case; "????" when undefined
    AddressMode mode;
    std::uint8_t length;  // bytes, opcode included
    std::uint8_t cycles;  // clock cycles; 0 when undefined
};

namespace opcode_detail {

struct Cell {
    std::string_view mnemonic;
    std::uint8_t cycles;
};

// The opcode map, row = high nibble, column = low nibble. Cycle counts are the
// MC6801/6803 ones except JMP extended (4), LDS and STS extended (6).
// One row of the map per line, as the table is read.
// clang-format off
inline constexpr Cell kMap[256] = {
    // 0x
    {"????", 0}, {"NOP", 2}, {"????", 0}, {"????", 0}, {"LSRD", 3}, {"ASLD", 3}, {"TAP", 2}, {"TPA", 2},
    {"INX", 3}, {"DEX", 3}, {"CLV", 2}, {"SEV", 2}, {"CLC", 2}, {"SEC", 2}, {"CLI", 2}, {"SEI", 2},
    // 1x
    {"SBA", 2}, {"CBA", 2}, {"????", 0}, {"????", 0}, {"????", 0}, {"????", 0}, {"TAB", 2}, {"TBA", 2},
    {"????", 0}, {"DAA", 2}, {"????", 0}, {"ABA", 2}, {"????", 0}, {"????", 0}, {"????", 0}, {"????", 0},
    // 2x
    {"BRA", 3}, {"BRN", 3}, {"BHI", 3}, {"BLS", 3}, {"BCC", 3}, {"BCS", 3}, {"BNE", 3}, {"BEQ", 3},
    {"BVC", 3}, {"BVS", 3}, {"BPL", 3}, {"BMI", 3}, {"BGE", 3}, {"BLT", 3}, {"BGT", 3}, {"BLE", 3},
    // 3x
    {"TSX", 3}, {"INS", 3}, {"PULA", 4}, {"PULB", 4}, {"DES", 3}, {"TXS", 3}, {"PSHA", 3}, {"PSHB", 3},
    {"PULX", 5}, {"RTS", 5}, {"ABX", 3}, {"RTI", 10}, {"PSHX", 4}, {"MUL", 10}, {"WAI", 9}, {"SWI", 12},
    // 4x
    {"NEGA", 2}, {"????", 0}, {"????", 0}, {"COMA", 2}, {"LSRA", 2}, {"????", 0}, {"RORA", 2}, {"ASRA", 2},
    {"ASLA", 2}, {"ROLA", 2}, {"DECA", 2}, {"????", 0}, {"INCA", 2}, {"TSTA", 2}, {"????", 0}, {"CLRA", 2},
    // 5x
    {"NEGB", 2}, {"????", 0}, {"????", 0}, {"COMB", 2}, {"LSRB", 2}, {"????", 0}, {"RORB", 2}, {"ASRB", 2},
    {"ASLB", 2}, {"ROLB", 2}, {"DECB", 2}, {"????", 0}, {"INCB", 2}, {"TSTB", 2}, {"????", 0}, {"CLRB", 2},
    // 6x
    {"NEG", 6}, {"????", 0}, {"????", 0}, {"COM", 6}, {"LSR", 6}, {"????", 0}, {"ROR", 6}, {"ASR", 6},
    {"ASL", 6}, {"ROL", 6}, {"DEC", 6}, {"????", 0}, {"INC", 6}, {"TST", 6}, {"JMP", 3}, {"CLR", 6},
    // 7x
    {"NEG", 6}, {"????", 0}, {"????", 0}, {"COM", 6}, {"LSR", 6}, {"????", 0}, {"ROR", 6}, {"ASR", 6},
    {"ASL", 6}, {"ROL", 6}, {"DEC", 6}, {"????", 0}, {"INC", 6}, {"TST", 6}, {"JMP", 4}, {"CLR", 6},
    // 8x
    {"SUBA", 2}, {"CMPA", 2}, {"SBCA", 2}, {"SUBD", 4}, {"ANDA", 2}, {"BITA", 2}, {"LDAA", 2}, {"????", 0},
    {"EORA", 2}, {"ADCA", 2}, {"ORAA", 2}, {"ADDA", 2}, {"CPX", 4}, {"BSR", 6}, {"LDS", 3}, {"????", 0},
    // 9x
    {"SUBA", 3}, {"CMPA", 3}, {"SBCA", 3}, {"SUBD", 5}, {"ANDA", 3}, {"BITA", 3}, {"LDAA", 3}, {"STAA", 3},
    {"EORA", 3}, {"ADCA", 3}, {"ORAA", 3}, {"ADDA", 3}, {"CPX", 5}, {"JSR", 5}, {"LDS", 4}, {"STS", 4},
    // Ax
    {"SUBA", 4}, {"CMPA", 4}, {"SBCA", 4}, {"SUBD", 6}, {"ANDA", 4}, {"BITA", 4}, {"LDAA", 4}, {"STAA", 4},
    {"EORA", 4}, {"ADCA", 4}, {"ORAA", 4}, {"ADDA", 4}, {"CPX", 6}, {"JSR", 6}, {"LDS", 5}, {"STS", 5},
    // Bx
    {"SUBA", 4}, {"CMPA", 4}, {"SBCA", 4}, {"SUBD", 6}, {"ANDA", 4}, {"BITA", 4}, {"LDAA", 4}, {"STAA", 4},
    {"EORA", 4}, {"ADCA", 4}, {"ORAA", 4}, {"ADDA", 4}, {"CPX", 6}, {"JSR", 6}, {"LDS", 6}, {"STS", 6},
    // Cx
    {"SUBB", 2}, {"CMPB", 2}, {"SBCB", 2}, {"ADDD", 4}, {"ANDB", 2}, {"BITB", 2}, {"LDAB", 2}, {"????", 0},
    {"EORB", 2}, {"ADCB", 2}, {"ORAB", 2}, {"ADDB", 2}, {"LDD", 3}, {"????", 0}, {"LDX", 3}, {"????", 0},
    // Dx
    {"SUBB", 3}, {"CMPB", 3}, {"SBCB", 3}, {"ADDD", 5}, {"ANDB", 3}, {"BITB", 3}, {"LDAB", 3}, {"STAB", 3},
    {"EORB", 3}, {"ADCB", 3}, {"ORAB", 3}, {"ADDB", 3}, {"LDD", 4}, {"STD", 4}, {"LDX", 4}, {"STX", 4},
    // Ex
    {"SUBB", 4}, {"CMPB", 4}, {"SBCB", 4}, {"ADDD", 6}, {"ANDB", 4}, {"BITB", 4}, {"LDAB", 4}, {"STAB", 4},
    {"EORB", 4}, {"ADCB", 4}, {"ORAB", 4}, {"ADDB", 4}, {"LDD", 5}, {"STD", 5}, {"LDX", 5}, {"STX", 5},
    // Fx
    {"SUBB", 4}, {"CMPB", 4}, {"SBCB", 4}, {"ADDD", 6}, {"ANDB", 4}, {"BITB", 4}, {"LDAB", 4}, {"STAB", 4},
    {"EORB", 4}, {"ADCB", 4}, {"ORAB", 4}, {"ADDB", 4}, {"LDD", 5}, {"STD", 5}, {"LDX", 5}, {"STX", 5},
};
// clang-format on

// The addressing mode follows from the opcode's row, as the processor decodes it; in the
// immediate rows six opcodes take a 16-bit operand and 0x8D (BSR) is relative.
constexpr AddressMode mode_of(int opcode) {
    if (kMap[opcode].cycles == 0) return AddressMode::undefined;
    switch (opcode >> 4) {
        case 0x0:
        case 0x1:
        case 0x3:
        case 0x4:
        case 0x5: return AddressMode::inherent;
        case 0x2: return AddressMode::relative;
        case 0x6:
        case 0xA:
        case 0xE: return AddressMode::indexed;
        case 0x7:
        case 0xB:
        case 0xF: return AddressMode::extended;
        case 0x9:
        case 0xD: return AddressMode::direct;
        default: break;  // rows 0x8 and 0xC
    }
    switch (opcode) {
        case 0x8D: return AddressMode::relative;
        case 0x83:
        case 0x8C:
        case 0x8E:
        case 0xC3:
        case 0xCC:
        case 0xCE: return AddressMode::immediate16;
        default: return AddressMode::immediate8;
    }
}

constexpr std::uint8_t length_of(AddressMode mode) {
    switch (mode) {
        case AddressMode::immediate16:
        case AddressMode::extended: return 3;
        case AddressMode::relative:
        case AddressMode::immediate8:
        case AddressMode::direct:
        case AddressMode::indexed: return 2;
        default: return 1;
    }
}

constexpr std::array<OpcodeInfo, 256> build_table() {
    std::array<OpcodeInfo, 256> table{};
    for (int op = 0; op < 256; ++op) {
        AddressMode mode = mode_of(op);
        table[op] = {kMap[op].mnemonic, mode, length_of(mode), kMap[op].cycles};
    }
    return table;
}

}  // namespace opcode_detail

inline constexpr std::array<OpcodeInfo, 256> kOpcodeTable = opcode_detail::build_table();

constexpr bool opcode_defined(int opcode) {
    return kOpcodeTable[opcode & 0xFF].mode != AddressMode::undefined;
}
