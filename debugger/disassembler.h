// Fixed-layout text lines of emulated memory for the debugger's lists. Both read memory
// through the bus, with the same side effects as processor reads.
#pragma once

#include <cstdint>

inline constexpr int kDisassemblyLineLength = 30;
inline constexpr int kDumpLineLength = 71;
inline constexpr int kLongestInstruction = 3;

// Writes the 30-character line of the instruction at address (its low 16 bits) into
// text, which has room for 31 characters, and returns address + the instruction's length.
int disassemble_line(char* text, int address);

// Writes the 71-character dump line of the 16 bytes from address into text, which has
// room for 72 characters, and returns 16.
int dump_line(char* text, int address);

// The bytes of an instruction in the order the processor reads them: the opcode first.
struct InstructionBytes {
    std::uint8_t bytes[kLongestInstruction] = {};
    int length = 1;
};

// Reads the instruction at address through the bus as disassemble_line does: the opcode,
// then each operand byte in order. Returns address + its length.
int read_instruction(int address, InstructionBytes& instruction);

// The length of the instruction that starts with opcode (1 for an undefined one).
int instruction_length(int opcode);

// The line that disassemble_line writes, made from bytes already read (by the processor,
// or kept by the history) instead of from the bus.
void format_instruction(char* text, int address, const InstructionBytes& instruction);

// The address an instruction's operand names: the target of a branch, the address of a
// direct or extended operand; -1 for the other modes (immediate values, indexed offsets,
// no operand).
int operand_address(int address, const InstructionBytes& instruction);
