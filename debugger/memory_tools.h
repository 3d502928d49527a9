// The memory tools of the debugger beside its dump: searching for bytes or text,
// entering several bytes at once, filling a range, saving a range to a binary file, and
// the view of the stack around S. Writes go through the bus, as a patch does (ROM keeps
// its bytes, an I/O register acts on its device); searches, saves and the stack view read
// without side effects, so that looking never takes a byte from the tape.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_system.h"

struct SymbolTable;

// Bytes as the user writes them: hexadecimal pairs, with or without blanks between
// them ("12 34 5F", "12345F"), and text between double quotes ("\"READY\""), mixed. False
// with a message for anything else or for nothing at all.
bool parse_byte_pattern(std::string_view text, std::vector<std::uint8_t>& bytes,
                        std::string& error);

// The first address after from (then round from 0000 up to from itself) where the
// pattern starts; -1 when memory holds it nowhere. A match may run past FFFF into 0000.
int search_memory(const std::vector<std::uint8_t>& pattern, int from);

// Writes the pattern at address, address + 1, ... (modulo 0x10000) through the bus.
void write_memory_bytes(int address, const std::vector<std::uint8_t>& bytes);

// Writes the pattern over first..last (inclusive), repeated and cut where the range ends.
void fill_memory(int first, int last, const std::vector<std::uint8_t>& pattern);

// Writes first..last (inclusive) into a binary file, safely (a regular file is replaced
// only once the new one is whole; a FIFO or a device is written into).
FileWrite save_memory_range(const std::string& path, int first, int last);

// The stack around S: the bytes from S - 3 to S + 16, one a line, each with its offset
// from S, its address, the byte and the word it starts (a return address, with its
// label): "S+1  7F01  C1  C1D3 PRINT". S + 1 is the last byte pushed.
inline constexpr int kStackLinesAbove = 3;
inline constexpr int kStackLinesBelow = 16;
std::vector<std::string> stack_lines(const SymbolTable& symbols);
// The row of S + 1 in stack_lines.
inline constexpr int kStackTopRow = kStackLinesAbove + 1;
