// The lines of the debugger's upper lists: the I/O register file and the disassembly at
// PC. Both read memory through the bus, so a listing has the side effects of processor
// reads (the watch is set, 0x8009 takes a byte from the tape).
#pragma once

#include <array>
#include <string>
#include <vector>

inline constexpr int kPcListLines = 20;
inline constexpr int kIoListLines = 2;

// The disassembly shows its lines upper-cased.
std::string upper_case(std::string line);

struct PcListing {
    std::vector<std::string> lines;  // kPcListLines upper-cased disassembly lines
    // Where the instruction after the first line starts, when that line's mnemonic holds
    // "SR" (JSR, BSR, and the shifts LSR..., ASR...); -1 otherwise.
    int step_over_target = -1;
};

// Twenty instructions from (PC modulo 0x10000) + offset.
PcListing pc_listing(int offset);

// The dump lines of 0x8000-0x800F and 0x8010-0x801F.
std::array<std::string, kIoListLines> io_list_lines();
