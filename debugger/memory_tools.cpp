/*
 * Turns typed text into bytes and works on memory with them: parse_byte_pattern yields the vector
 * that search_memory, write_memory_bytes and fill_memory take. Searching, saving and the stack
 * view read through peek_byte, whereas entering and filling go through bus_write. No state is kept
 * here between calls; the functions act on the global machine.
 */
#include "debugger/memory_tools.h"

#include <cstdio>

#include "core/machine.h"
#include "debugger/memory_peek.h"
#include "debugger/symbols.h"

namespace {

constexpr int kMemorySize = 0x10000;

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// An address past FFFF needs no care here because peek_byte masks it: two bytes tested at FFFF are
// compared with FFFF and 0000.
bool matches_at(const std::vector<std::uint8_t>& pattern, int address) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (peek_byte(address + static_cast<int>(i)) != pattern[i]) return false;
    }
    return true;
}

}  // namespace

bool parse_byte_pattern(std::string_view text, std::vector<std::uint8_t>& bytes,
                        std::string& error) {
    bytes.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == ',') {
            ++i;
        } else if (c == '"') {
            // Everything up to the next quote is taken as it stands, blanks and commas included.
            // An empty pair of quotes adds nothing, so alone it ends in "no bytes given".
            std::size_t end = text.find('"', i + 1);
            if (end == std::string_view::npos) {
                error = "the text has no closing \"";
                return false;
            }
            for (std::size_t j = i + 1; j < end; ++j)
                bytes.push_back(static_cast<std::uint8_t>(text[j]));
            i = end + 1;
        } else {
            // The two digits must be neighbours: "1 2" is refused, while "1234" gives 12 and 34. A
            // lone last digit gets low = -1 and is refused too.
            int high = hex_digit(c);
            int low = i + 1 < text.size() ? hex_digit(text[i + 1]) : -1;
            if (high < 0 || low < 0) {
                error = "bytes are pairs of hexadecimal digits or \"text\"";
                return false;
            }
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
            i += 2;
        }
    }
    if (bytes.empty()) {
        error = "no bytes given";
        return false;
    }
    return true;
}

int search_memory(const std::vector<std::uint8_t>& pattern, int from) {
    if (pattern.empty()) return -1;
    // Steps run from 1 to 0x10000, so from itself is tested last and repeating a search from its
    // last hit moves on to the next one.
    for (int step = 1; step <= kMemorySize; ++step) {
        int address = (from + step) & 0xFFFF;
        if (matches_at(pattern, address)) return address;
    }
    return -1;
}

void write_memory_bytes(int address, const std::vector<std::uint8_t>& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bus_write((address + static_cast<int>(i)) & 0xFFFF, bytes[i]);
    }
}

void fill_memory(int first, int last, const std::vector<std::uint8_t>& pattern) {
    if (pattern.empty()) return;
    std::size_t next = 0;
    for (int address = first; address <= last; ++address) {
        bus_write(address & 0xFFFF, pattern[next]);
        // Three bytes over five addresses are written as 1 2 3 1 2.
        if (++next == pattern.size()) next = 0;
    }
}

FileWrite save_memory_range(const std::string& path, int first, int last) {
    std::vector<std::uint8_t> bytes;
    for (int address = first; address <= last; ++address) {
        bytes.push_back(static_cast<std::uint8_t>(peek_byte(address)));
    }
    PathKind kind = path_kind(path);
    // A FIFO or device must stay what it is, so the bytes go into it instead of a new file taking
    // its place.
    if (kind == PathKind::fifo || kind == PathKind::character_device) {
        return write_into_stream(path, bytes.data(), bytes.size());
    }
    return replace_file(path, bytes.data(), bytes.size());
}

std::vector<std::string> stack_lines(const SymbolTable& symbols) {
    std::vector<std::string> lines;
    int sp = machine.cpu.sp;
    for (int offset = -kStackLinesAbove; offset <= kStackLinesBelow; ++offset) {
        int address = (sp + offset) & 0xFFFF;
        // The high byte comes first: C1 at 7F01 and D3 at 7F02 give C1D3.
        int word = (peek_byte(address) << 8) | peek_byte(address + 1);
        char text[48];
        std::snprintf(text, sizeof text, "S%+-3d %04X  %02X  %04X", offset, address,
                      peek_byte(address), word);
        // For S itself "+0 " (characters 1 to 3) becomes blanks, which keeps the columns aligned.
        std::string line = offset == 0 ? std::string(text).replace(1, 3, "   ") : text;
        if (const std::string* label = symbol_at(symbols, word)) line += " " + *label;
        lines.push_back(line);
    }
    return lines;
}
