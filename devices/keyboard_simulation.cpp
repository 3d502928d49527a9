/*
 * Holds a text from a file or the clipboard and gives it out as key codes, one per call. Both
 * loaders drop the old text first and store the new one only when it is complete, so a failed load
 * leaves none. Loading does not touch the state; start_simulation sets it running.
 * simulation_next_code needs a loaded text and must not be called again once it has returned 0,
 * the closing NUL.
 */
#include "devices/keyboard_simulation.h"

#include <cstdio>
#include <limits>
#include <new>

#include "core/file_system.h"

KeyboardSimulation keyboard_simulation;
std::string simulation_file_path;
std::uint64_t simulation_text_loads = 0;

namespace {

constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kFirstPrintable = 32;
// The read index is a signed 32-bit number; the text and its NUL must fit below it.
constexpr std::uint64_t kMaxTextBytes = std::numeric_limits<int>::max() - 1;

KeyboardSimulation& simulation = keyboard_simulation;

std::unique_ptr<std::uint8_t[]> allocate_text(std::size_t size) {
    // One byte more for the closing NUL. A failed allocation gives a null pointer instead of an
    // exception, and the loaders turn it into -1.
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[size + 1]);
}

void begin_load() {
    // Counts attempts, failed ones included.
    ++simulation_text_loads;
    simulation.text.reset();
    simulation.read_index = 0;
    simulation.length = 0;
    simulation.abandoned = 0;
}

}  // namespace

void simulation_end_typing() {
    // Leaves read_index where typing ended, unlike stop_simulation, which sets it back to 0.
    simulation.text.reset();
    simulation.state = SimulationState::idle;
}

int load_text_file() {
    begin_load();
    // Only a regular file is opened: a FIFO or a device named instead never holds the
    // program up.
    PathKind kind = PathKind::missing;
    std::FILE* file = open_regular_file(simulation_file_path, kind);
    if (file == nullptr) return -1;
    std::uint64_t size = 0;
    bool fits = opened_file_size(file, size) && size <= kMaxTextBytes;
    std::unique_ptr<std::uint8_t[]> text;
    if (fits) text = allocate_text(static_cast<std::size_t>(size));
    // A short read counts as a failure. An empty file passes, 0 bytes read of 0, and gives a text
    // that ends at once; an empty clipboard is refused.
    bool complete =
        text != nullptr && std::fread(text.get(), 1, static_cast<std::size_t>(size), file) == size;
    std::fclose(file);
    if (!complete) return -1;
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] == 0) text[i] = ' ';  // a NUL in a file would end the text early
    }
    text[size] = 0;
    simulation.text = std::move(text);
    simulation.length = static_cast<int>(size);
    return 0;
}

int load_clipboard_text(std::string_view text) {
    begin_load();
    // Cuts the text at its first NUL, where the file loader puts blanks instead; without a NUL
    // find gives npos and all of it stays.
    text = text.substr(0, text.find('\0'));
    if (text.empty() || text.size() > kMaxTextBytes) return -1;
    std::unique_ptr<std::uint8_t[]> copy = allocate_text(text.size());
    if (copy == nullptr) return -1;
    for (std::size_t i = 0; i < text.size(); ++i) copy[i] = static_cast<std::uint8_t>(text[i]);
    copy[text.size()] = 0;
    simulation.text = std::move(copy);
    simulation.length = static_cast<int>(text.size());
    return 0;
}

void start_simulation() {
    simulation.state = SimulationState::running;
}

void stop_simulation() {
    simulation.text.reset();
    simulation.read_index = 0;
    simulation.state = SimulationState::idle;
}

SimulationState simulation_state() {
    return simulation.state;
}

int simulation_next_code() {
    const std::uint8_t* text = simulation.text.get();
    for (;;) {
        int index = simulation.read_index++;
        std::uint8_t c = text[index];
        if (c == 0 || c == kCarriageReturn || c >= kFirstPrintable) return c;
        // A line feed after a carriage return is skipped, so CR LF gives a single 13. "A", line
        // feed, "B" gives 65, 13, 66. Other control characters, such as a tab, are passed over by
        // the loop.
        if (c == kLineFeed && (index == 0 || text[index - 1] != kCarriageReturn)) {
            return kCarriageReturn;  // a lone line feed ends a line (LF-only text files)
        }
    }
}
