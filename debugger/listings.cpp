/*
 * Builds the lines of the debugger's lists as strings. pc_listing walks forward from PC, each
 * add_listing_instruction call returning where the next one starts, and format_listing_line puts
 * labels in place of operand addresses. Lines and addresses grow together, so a row number indexes
 * both.
 */
#include "debugger/listings.h"

#include <cstring>

#include "core/machine.h"
#include "core/opcodes.h"
#include "debugger/symbols.h"

namespace {

// Has to equal the constant of the same name in disassembler.cpp, as the label is written over the
// operand that format_instruction put there.
constexpr int kOperandColumn = 21;

}  // namespace

std::string upper_case(std::string line) {
    for (char& c : line) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return line;
}

int format_listing_line(char* text, int address, const InstructionBytes& instruction,
                        const SymbolTable* symbols) {
    format_instruction(text, address, instruction);
    // Capitals are made before the label goes in, so the label keeps its own case.
    for (int i = 0; i < kDisassemblyLineLength; ++i) {
        if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
    }
    int length = kDisassemblyLineLength;
    int target = operand_address(address, instruction);
    const std::string* label =
        symbols != nullptr && target >= 0 ? symbol_at(*symbols, target) : nullptr;
    if (label == nullptr) return length;
    // The direct form keeps its "/" before the name.
    length = kOperandColumn;
    if (kOpcodeTable[instruction.bytes[0]].mode == AddressMode::direct) text[length++] = '/';
    int shown = static_cast<int>(label->size());
    // Bounds the line at 21 + 1 + 64 = 86 characters, which fits kListingLineCapacity with the
    // terminating zero.
    if (shown > kLongestLabelShown) shown = kLongestLabelShown;
    std::memcpy(text + length, label->data(), static_cast<std::size_t>(shown));
    length += shown;
    while (length < kDisassemblyLineLength) text[length++] = ' ';
    text[length] = '\0';
    return length;
}

std::string label_line(const std::string& name) {
    return name + ":";
}

int add_listing_instruction(Listing& listing, int address, const SymbolTable* symbols,
                            char* plain) {
    InstructionBytes instruction;
    // Memory is read once here, and both forms of the line are made from these bytes.
    int next = read_instruction(address, instruction);
    format_instruction(plain, address, instruction);
    if (symbols != nullptr) {
        if (const std::string* label = symbol_at(*symbols, address)) {
            listing.lines.push_back(label_line(*label));
            listing.addresses.push_back(-1);
        }
    }
    char line[kListingLineCapacity];
    int length = format_listing_line(line, address, instruction, symbols);
    listing.lines.emplace_back(line, static_cast<std::size_t>(length));
    listing.addresses.push_back(address & 0xFFFF);
    return next;
}

PcListing pc_listing(int offset, const SymbolTable* symbols) {
    PcListing listing;
    // Each instruction adds at most two lines, its label line and its own.
    listing.lines.reserve(2 * kPcListLines);
    int address = (machine.cpu.pc & 0xFFFF) + offset;
    // The step-over test needs this line without labels or capitals: in a listing line a label
    // such as USRIN would match "SR" too.
    char plain[kDisassemblyLineLength + 1];
    for (int i = 0; i < kPcListLines; ++i) {
        int next = add_listing_instruction(listing, address, symbols, plain);
        if (i == 0) {
            // The instruction's own line was added last: row 1 after a label line, else row 0.
            listing.first_row = static_cast<int>(listing.lines.size()) - 1;
            // The line as produced has its hexadecimal in lower case, so only a
            // mnemonic can hold the capitals "SR".
            if (std::strstr(plain, "SR") != nullptr) listing.step_over_target = next & 0xFFFF;
        }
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
