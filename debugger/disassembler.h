// Fixed-layout text lines of emulated memory for the debugger's lists. Both read memory
// through the bus, with the same side effects as processor reads.
#pragma once

inline constexpr int kDisassemblyLineLength = 30;
inline constexpr int kDumpLineLength = 71;

// Writes the 30-character line of the instruction at address (its low 16 bits) into
// text, which has room for 31 characters, and returns address + the instruction's length.
int disassemble_line(char* text, int address);

// Writes the 71-character dump line of the 16 bytes from address into text, which has
// room for 72 characters, and returns 16.
int dump_line(char* text, int address);
