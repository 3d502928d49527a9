/*
 * Builds the texts of the debugger's memory area and carries out its patch, refresh and load
 * commands. They share debugger_addresses.dump_address: refreshing and patching set it,
 * memory_views and load_binary_file start from it. The commands return no new texts, so a caller
 * calls memory_views afterwards to see their effect. Patches and loads that wrote something also
 * cut the history.
 */
#include "debugger/memory_views.h"

#include <cstdio>
#include <fstream>
#include <utility>
#include <vector>

#include "board/machine_config.h"
#include "board/machine_history.h"
#include "core/file_system.h"
#include "core/host.h"
#include "core/machine.h"
#include "debugger/debugger_addresses.h"
#include "debugger/disassembler.h"
#include "debugger/hex_field.h"
#include "debugger/listings.h"

namespace {

constexpr int kAddressChars = 4;
constexpr int kValueChars = 2;
constexpr int kDumpLineBytes = 16;
constexpr int kLoadChunkBytes = 1 << 16;
constexpr int kBinaryFileKind = 7;  // the chooser's binary files

}  // namespace

int memory_view_end(int dump_address) {
    // The sum is made in long long so that a large dump address cannot overflow. F800 + 1000 would
    // be 10800 and is held at FFFF.
    long long end = static_cast<long long>(dump_address) + kMemoryViewBytes;
    return end > 0xFFFF ? 0xFFFF : static_cast<int>(end);
}

MemoryViews memory_views(const SymbolTable* symbols) {
    int start = debugger_addresses.dump_address;
    MemoryViews views;
    char text[kDumpLineLength + 1];
    std::snprintf(text, sizeof text, "%02x", bus_read(start));
    views.value_text = text;
    // The address may be 10000 after a patch at FFFF; the mask then shows 0000 instead of five
    // digits.
    std::snprintf(text, sizeof text, "%04x", start & 0xFFFF);
    views.address_text = text;

    int end = memory_view_end(start);
    Listing listing;
    // Each call returns where the next instruction starts, so the last one may begin before end
    // and reach past it.
    for (int address = start; address < end;) {
        address = add_listing_instruction(listing, address, symbols, text);
    }
    views.disassembly = std::move(listing.lines);
    views.disassembly_addresses = std::move(listing.addresses);
    // Only the start of a line is compared with end: from F800 the last line starts at FFF0, which
    // makes 128 lines.
    for (int address = start; address < end; address += kDumpLineBytes) {
        dump_line(text, address);
        views.dump.emplace_back(text);
    }
    return views;
}

void refresh_memory_address(std::string_view address_text) {
    debugger_addresses.dump_address = read_hex_field(address_text, kAddressChars);
}

void modify_memory(std::string_view address_text, std::string_view value_text) {
    debugger_addresses.dump_address = read_hex_field(address_text, kAddressChars);
    int value = read_hex_field(value_text, kValueChars);
    bus_write(debugger_addresses.dump_address, value & 0xFF);
    history_cut();  // a change the history cannot replay
    // Not wrapped: after ffff the boxes show 0000 and the lists stay empty until the
    // next Refresh reads the box again.
    debugger_addresses.dump_address += 1;
}

long long load_binary_into_memory(const std::string& path, int address) {
    // Only a regular file is opened: a FIFO would hold the program up, a device such as
    // /dev/zero would never end.
    PathKind kind = PathKind::missing;
    std::FILE* file = open_regular_file(path, kind);
    if (file == nullptr) return -1;
    std::vector<unsigned char> chunk(kLoadChunkBytes);
    long long written = 0;
    int next = address & 0xFFFF;
    for (;;) {
        std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file);
        for (std::size_t i = 0; i < got; ++i) {
            bus_write(next, chunk[i]);
            // The address wraps, so a file longer than 64 KB goes on over the bytes it wrote
            // first.
            next = (next + 1) & 0xFFFF;
        }
        written += static_cast<long long>(got);
        // A short read means the end or a read error. A file of exactly 65536 bytes takes a second
        // round that reads 0.
        if (got < chunk.size()) break;
    }
    std::fclose(file);
    // An empty file returns 0, not -1, and leaves the history whole.
    if (written > 0) history_cut();
    return written;
}

long long load_binary_file() {
    std::string path;
    if (choose_file(kBinaryFileKind, path) != 0) return -1;
    return load_binary_into_memory(path, debugger_addresses.dump_address);
}
