// The lines of the debugger's lists: the I/O register file, the disassembly at PC and
// the disassembly as any list shows it, with the labels of the symbol maps. The listings
// read memory through the bus, so they have the side effects of processor reads (the
// watch is set, 0x8009 takes a byte from the tape).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "debugger/disassembler.h"

struct SymbolTable;

inline constexpr int kPcListLines = 20;  // instructions; label lines come on top
inline constexpr int kIoListLines = 2;
// Room for a listing line: the disassembly line with the longest label kept in place of
// its operand, and the terminating zero.
inline constexpr int kListingLineCapacity = 96;
inline constexpr int kLongestLabelShown = 64;

// The disassembly shows its lines upper-cased.
std::string upper_case(std::string line);

// The line of an instruction as the debugger lists it: the disassembly line in
// capitals, with the label of the operand's address (kept as written) in place of its
// number when symbols has one ("JSR   PRINT_STR", "LDAA  /COUNT"). Without symbols, or
// without a label, the 30-character line in capitals. Writes into text (room for
// kListingLineCapacity characters) and returns the length.
int format_listing_line(char* text, int address, const InstructionBytes& instruction,
                        const SymbolTable* symbols);

// The line that starts a labelled address in a listing: "NAME:".
std::string label_line(const std::string& name);

// A disassembly as a list shows it: a "NAME:" line before an instruction whose address
// has a label, and for each line the address of its instruction (-1 on a label line).
struct Listing {
    std::vector<std::string> lines;
    std::vector<int> addresses;
};

// Appends the instruction at address (and its label line) to listing; returns the
// address of the next instruction, not reduced modulo 0x10000. The plain 30-character
// line as produced (lower case) goes into plain.
int add_listing_instruction(Listing& listing, int address, const SymbolTable* symbols, char* plain);

struct PcListing : Listing {
    // Where the instruction after the first one starts, when that instruction's
    // mnemonic holds "SR" (JSR, BSR, and the shifts LSR..., ASR...); -1 otherwise.
    int step_over_target = -1;
    int first_row = 0;  // the row of the first instruction (after its label line)
};

// Twenty instructions from (PC modulo 0x10000) + offset.
PcListing pc_listing(int offset, const SymbolTable* symbols = nullptr);

// The dump lines of 0x8000-0x800F and 0x8010-0x801F.
std::array<std::string, kIoListLines> io_list_lines();
