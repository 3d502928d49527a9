// The debugger's lower area: a disassembly and a dump of up to 4096 bytes from the dump
// address, the one-byte patch and the binary file load. Every read and write goes
// through the bus, so a patch never changes ROM and one in the I/O range drives its
// device as a processor write would.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "debugger/debugger_addresses.h"

struct SymbolTable;

inline constexpr int kMemoryViewBytes = 4096;

// Where both lists stop: dump address + 4096, but at most 0xffff (not included).
int memory_view_end(int dump_address);

struct MemoryViews {
    std::string address_text;                // the low 16 bits of the dump address, "%04x"
    std::string value_text;                  // the byte at the dump address, "%02x"
    std::vector<std::string> disassembly;    // upper-cased, one line per instruction
    std::vector<int> disassembly_addresses;  // each line's instruction; -1 on a label line
    std::vector<std::string> dump;           // as produced, one line per 16 bytes
};

// The boxes and lists from the dump address (debugger_addresses.dump_address). With
// symbols the disassembly shows their labels, and a "NAME:" line where one starts.
MemoryViews memory_views(const SymbolTable* symbols = nullptr);

// Refresh: the dump address from the first four characters of the address box.
void refresh_memory_address(std::string_view address_text);

// Modify: the byte read from the first two characters of value_text is written at the
// address read from address_text, which then becomes the dump address plus one.
void modify_memory(std::string_view address_text, std::string_view value_text);

// Writes the bytes of the file in order from address on (modulo 0x10000). Returns the
// number of bytes written, or -1 when the file cannot be opened or is not a regular file
// (a folder, a FIFO, a device: never opened).
long long load_binary_into_memory(const std::string& path, int address);

// The load button: asks for a binary file and loads it at the dump address. Returns
// the bytes written, or -1 when nothing was loaded (cancelled, or the file unreadable).
long long load_binary_file();
