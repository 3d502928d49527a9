// The names the debugger shows for addresses and accepts in place of them: the symbol
// maps embedded with the firmware and the map files the user loads, in asm6803's
// format ("NAME $XXXX", one a line). Disassembly shows a label for an operand address
// that has one, and every address box takes a label.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct SymbolTable {
    std::vector<std::string> names;                       // every name, in the order added
    std::vector<int> values;                              // the address of each name
    std::map<std::string, int, std::less<>> by_name;      // index by the name as written
    std::map<std::string, int, std::less<>> by_capitals;  // by the name in capitals
    // The label shown for each address: an index into names, or -1. One per address,
    // so that a listing finds it without searching.
    std::vector<int> label_at = std::vector<int>(0x10000, -1);
    std::vector<int> label_rank = std::vector<int>(0x10000, 0);
    int sources = 0;  // maps added so far
};

// Adds the names of one map. For an address with several names the label comes from the
// map added first, and within a map a global name wins over a local one (SCOPE.name);
// the first name added keeps a name that comes twice. Names below lowest_label are known
// by name but label no address.
struct SymbolDefinition {
    std::string_view name;
    int value;
};
void add_symbols(SymbolTable& table, const std::vector<SymbolDefinition>& symbols,
                 int lowest_label = 0);

// Reads a map in asm6803's format. False, with the line at fault in error, when a line is
// not "NAME $XXXX" (blank lines are allowed); the table is then unchanged.
bool add_symbol_map(SymbolTable& table, std::string_view text, std::string& error);

// Reads a map file (a regular file only: a FIFO or a device is refused without waiting).
bool add_symbol_file(SymbolTable& table, const std::string& path, std::string& error);

// Adds the maps of the firmware the ROM window holds: those of the built-in images that
// are in place byte for byte (an image file that replaces one is not described by its
// map). The firmware names no register of the processor's own block (0000-001F): its
// names with such values are constants (characters, tokens, sizes), which label nothing.
void add_firmware_symbols(SymbolTable& table);

// The label of an address, or nullptr.
const std::string* symbol_at(const SymbolTable& table, int address);

// An address as the stop reports say it: "C123", or with its label "C123 (PRINT)".
std::string address_with_label(int address, const SymbolTable& table);

// The address a name stands for: the name as written, else the same name in capitals
// (the debugger's boxes show capitals). -1 when no name matches.
int find_symbol(const SymbolTable& table, std::string_view name);

// An address as the user writes it: hexadecimal digits, with or without "$" or "0x", or
// a label, either followed by +N or -N (N hexadecimal). False when the text is none of
// these or the address lies outside 0000-FFFF.
bool parse_address(std::string_view text, const SymbolTable& table, int& address);

// A hexadecimal number from 0 to FFFF, with or without "$" or "0x", blanks around it
// allowed.
bool parse_number(std::string_view text, int& value);

// An address box of the window's first design, which reads its first max_chars
// characters as hexadecimal whatever they hold: a text that is a label (not a
// hexadecimal number) gives the label's address, any other text is read as before.
int read_address_box(std::string_view text, const SymbolTable& table, int max_chars);
