#include "debugger/listings.h"

#include <cstring>

#include "core/machine.h"
#include "debugger/disassembler.h"

std::string upper_case(std::string line) {
    for (char& c : line) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return line;
}

PcListing pc_listing(int offset) {
    PcListing listing;
    listing.lines.reserve(kPcListLines);
    int address = (machine.cpu.pc & 0xFFFF) + offset;
    char line[kDisassemblyLineLength + 1];
    for (int i = 0; i < kPcListLines; ++i) {
        int next = disassemble_line(line, address);
        // The line as produced has its hexadecimal in lower case, so only a mnemonic
        // can hold the capitals "SR".
        if (i == 0 && std::strstr(line, "SR") != nullptr) listing.step_over_target = next & 0xFFFF;
        listing.lines.push_back(upper_case(line));
        address = next;
    }
    return listing;
}

std::array<std::string, kIoListLines> io_list_lines() {
    char line[kDumpLineLength + 1];
    std::array<std::string, kIoListLines> lines;
    for (int i = 0; i < kIoListLines; ++i) {
        dump_line(line, kIoBase + 16 * i);
        lines[static_cast<std::size_t>(i)] = line;
    }
    return lines;
}
