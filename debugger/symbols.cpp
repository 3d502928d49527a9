/*
 * Keeps a table that leads both from names to 16-bit addresses and from addresses to labels, and
 * reads typed addresses against it. Maps from a text, a file or the firmware all end in
 * add_symbols, which alone writes the table: it files each name and value under one index, and the
 * two name maps and the per-address label array refer to that index. Labels are ranked by the
 * order in which maps are added, so the order of those calls decides which name a shared address
 * shows.
 */
#include "debugger/symbols.h"

#include <cstdio>

#include <algorithm>
#include <cstring>

#include "board/rom_images.h"
#include "core/file_system.h"
#include "core/machine.h"
#include "debugger/hex_field.h"

namespace {

constexpr std::size_t kLargestMapFile = 16u << 20;
constexpr int kFirstFirmwareLabel = 0x20;  // past the processor's register block

std::string capitals(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

std::string_view trimmed(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A whole hexadecimal number, with or without "$" or "0x"; -1 when the text is not one
// or is above limit.
long long whole_hex(std::string_view text, long long limit) {
    // A prefix needs digits after it: "$" alone leaves an empty text and gives -1, while "0x"
    // alone is too short to be stripped and fails at the x.
    if (!text.empty() && text[0] == '$') {
        text.remove_prefix(1);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
    }
    // Eight digits at most keep the value within 32 bits, so the sum cannot overflow before it is
    // compared with limit. Leading zeros count too: 000000012 has nine digits and is refused.
    if (text.empty() || text.size() > 8) return -1;
    long long value = 0;
    for (char c : text) {
        int digit = hex_digit(c);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value > limit ? -1 : value;
}

bool is_local(std::string_view name) {
    return name.find('.') != std::string_view::npos;
}

}  // namespace

void add_symbols(SymbolTable& table, const std::vector<SymbolDefinition>& symbols,
                 int lowest_label) {
    int source = ++table.sources;
    for (const SymbolDefinition& symbol : symbols) {
        // A known name is skipped whole, so a later map can neither change its value nor label
        // another address with it.
        if (symbol.name.empty() || table.by_name.find(symbol.name) != table.by_name.end()) {
            continue;
        }
        int value = symbol.value & 0xFFFF;
        int index = static_cast<int>(table.names.size());
        // The definitions only view the caller's text, which may be gone after the call, so the
        // table keeps its own copy.
        table.names.emplace_back(symbol.name);
        table.values.push_back(value);
        table.by_name.emplace(table.names.back(), index);
        table.by_capitals.emplace(capitals(symbol.name), index);  // the first keeps it
        // Lower ranks win: earlier maps, then global names.
        int rank = source * 2 + (is_local(symbol.name) ? 1 : 0);
        auto at = static_cast<std::size_t>(value);
        // Tested only after the name is stored, so find_symbol still knows a name that labels
        // nothing.
        if (value < lowest_label) continue;
        // The first map gives ranks 2 (global) and 3 (local), the second 4 and 5, so even a local
        // name of the first map beats a global one of the second. Equal ranks do not replace: of
        // two global names in one map the first keeps the address.
        if (table.label_at[at] < 0 || rank < table.label_rank[at]) {
            table.label_at[at] = index;
            table.label_rank[at] = rank;
        }
    }
}

// Collects all lines in symbols before it touches the table, which is how an error on the last
// line can leave the table unchanged.
bool add_symbol_map(SymbolTable& table, std::string_view text, std::string& error) {
    std::vector<SymbolDefinition> symbols;
    int line_number = 0;
    while (!text.empty()) {
        ++line_number;
        std::size_t end = text.find('\n');
        // Without a line feed end is npos and the rest of the text is the last line. Trimming also
        // takes the carriage return of a CR LF line.
        std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty()) continue;
        std::size_t blank = line.find_first_of(" \t");
        std::string_view name = line.substr(0, blank);
        std::string_view value =
            blank == std::string_view::npos ? std::string_view{} : trimmed(line.substr(blank));
        // The "$" is required here although whole_hex can do without it: "PRINT $C123" is
        // accepted, "PRINT C123" is not. A name alone, or more text after the number, fails as
        // well.
        long long number = value.size() > 1 && value[0] == '$' ? whole_hex(value, 0xFFFF) : -1;
        if (number < 0) {
            error = "line " + std::to_string(line_number) + " is not NAME $XXXX";
            return false;
        }
        symbols.push_back({name, static_cast<int>(number)});
    }
    add_symbols(table, symbols);
    return true;
}

bool add_symbol_file(SymbolTable& table, const std::string& path, std::string& error) {
    FileContents file = read_regular_file(path, kLargestMapFile);
    if (!file.ok) {
        error = file.too_large ? "it is too large"
                : file.kind == PathKind::regular_file
                    ? "it cannot be read"
                    : std::string("it is ") + path_kind_description(file.kind);
        return false;
    }
    // The names are views into file.bytes until add_symbols copies them, so file must outlive this
    // call.
    return add_symbol_map(table, file.bytes, error);
}

void add_firmware_symbols(SymbolTable& table) {
    auto add_image = [&table](RomId id) {
        const RomImage& image = rom_image(id);
        const std::uint8_t* placed = machine.rom_window.data() + (image.base - kRomWindowBase);
        // The whole built-in image is compared with the bytes now in the window; one differing
        // byte leaves out all names of that image.
        if (image.builtin.empty() ||
            std::memcmp(placed, image.builtin.data(), image.builtin.size()) != 0) {
            return;
        }
        std::vector<SymbolDefinition> symbols;
        symbols.reserve(image.symbols.size());
        for (const RomSymbol& symbol : image.symbols)
            symbols.push_back({symbol.name, symbol.value});
        add_symbols(table, symbols, kFirstFirmwareLabel);
    };
    // BASIC goes in before the monitor, so its names win where both have one. With a ROM map other
    // than these two nothing is added.
    if (machine.rom_map == kRomMap8K) {
        add_image(RomId::basic8k);
        add_image(RomId::monitor);
    } else if (machine.rom_map == kRomMap14K) {
        add_image(RomId::basic14k);
    }
}

// The address wraps to 16 bits. The pointer leads into table.names, which grows in add_symbols, so
// it must not be kept across a call that adds names.
const std::string* symbol_at(const SymbolTable& table, int address) {
    int index = table.label_at[static_cast<std::size_t>(address & 0xFFFF)];
    return index < 0 ? nullptr : &table.names[static_cast<std::size_t>(index)];
}

std::string address_with_label(int address, const SymbolTable& table) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", address & 0xFFFF);
    std::string place = text;
    if (const std::string* label = symbol_at(table, address)) {
        place += " (";
        place += *label;
        place += ')';
    }
    return place;
}

// The exact name goes first, so that names differing only in case stay distinct. With Loop added
// before LOOP, "Loop" and "LOOP" each find their own value, while "loop" matches neither and takes
// that of Loop, the first one filed under the capitals.
int find_symbol(const SymbolTable& table, std::string_view name) {
    if (auto found = table.by_name.find(name); found != table.by_name.end()) {
        return table.values[static_cast<std::size_t>(found->second)];
    }
    if (auto found = table.by_capitals.find(capitals(name)); found != table.by_capitals.end()) {
        return table.values[static_cast<std::size_t>(found->second)];
    }
    return -1;
}

bool parse_address(std::string_view text, const SymbolTable& table, int& address) {
    text = trimmed(text);
    // Numbers are tried before labels, so a label made of hexadecimal digits, such as ADD, is read
    // as the number 0ADD.
    long long base = whole_hex(text, 0xFFFF);
    if (base >= 0) {
        address = static_cast<int>(base);
        return true;
    }
    // A label, perhaps with an offset. Names hold no '+'; a '-' may only start an offset.
    std::size_t sign = text.find_first_of("+-", 1);
    std::string_view name = trimmed(text.substr(0, sign));
    long long offset = 0;
    if (sign != std::string_view::npos) {
        offset = whole_hex(trimmed(text.substr(sign + 1)), 0xFFFF);
        if (offset < 0) return false;
        if (text[sign] == '-') offset = -offset;
    }
    int value = find_symbol(table, name);
    if (value < 0) return false;
    // With PRINT at C123, "PRINT+10" gives C133 and "PRINT-1" gives C122. A sum outside 16 bits is
    // refused, not wrapped: a label at FFF0 with +20 would be 10010. The caller's address is
    // written only on success.
    long long result = value + offset;
    if (result < 0 || result > 0xFFFF) return false;
    address = static_cast<int>(result);
    return true;
}

bool parse_number(std::string_view text, int& value) {
    long long number = whole_hex(trimmed(text), 0xFFFF);
    if (number < 0) return false;
    value = static_cast<int>(number);
    return true;
}

int read_address_box(std::string_view text, const SymbolTable& table, int max_chars) {
    std::string_view word = trimmed(text);
    int address = 0;
    // The wide limit keeps a number too large for an address, such as 12345, from being looked up
    // as a label; it goes on to read_hex_field. That call gets the text untrimmed, so leading
    // blanks count among its characters.
    if (whole_hex(word, 0x7FFFFFFF) < 0 && parse_address(word, table, address)) return address;
    return read_hex_field(text, max_chars);
}
