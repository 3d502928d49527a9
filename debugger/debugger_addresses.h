// The two addresses the debugger remembers across its openings and, through the
// settings file, across runs of the program: the break address of its Exec box and the
// dump address of its memory area.
#pragma once

inline constexpr int kDefaultBreakAddress = 0x0000;
inline constexpr int kDefaultDumpAddress = 0xF000;

struct DebuggerAddresses {
    int break_address = kDefaultBreakAddress;
    int dump_address = kDefaultDumpAddress;
};

extern DebuggerAddresses debugger_addresses;
