/*
 * Turns the whole machine into one run of bytes and reads such bytes back into a StateImage,
 * refusing those that do not hold together. A header of magic, version and section count comes
 * first, then the setup and one section for each record that visit_state_records hands over. Every
 * section passes through write_section or decode_section, which call the encode or decode overload
 * for its type. The bytes carry no field names, so the two overloads of a type must keep the same
 * order and widths. Encoding reads the live machine and configuration, while decoding fills only
 * the caller's image, which may be partly filled when it fails.
 */
#include "board/state_codec.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>

#include "board/machine_config.h"
#include "board/run_loop.h"
#include "board/state_records.h"

namespace {

constexpr std::string_view kSetupSection = "setup";
// The decoder demands exactly this number, so it must change together with the records that
// visit_state_records goes through.
constexpr int kSectionCount = 9;  // the setup and the eight records
constexpr std::size_t kMaxPathBytes = 65536;
constexpr int kMaxSpeedKhz = 9999;
constexpr int kMaxRamSize = 0x10000;
// Stands in the frame's first byte where the bits per index would be; as it is none of 1, 2 and 4,
// the decoder can tell the two forms apart.
constexpr int kRawPixelBits = 32;
constexpr std::size_t kMaxFrameColours = 16;
constexpr int kLongestInstruction = 12;  // cycles

// The parameters are long long so that a bound such as a length plus one can be passed without
// overflowing an int.
bool in_range(long long value, long long low, long long high) {
    return value >= low && value <= high;
}

// The setup: the configuration the state runs under.

void encode(StateWriter& out, const MachineSetup& setup) {
    out.i32(setup.ram_setting);
    out.i32(setup.basic_setting);
    out.i32(setup.speed_khz);
    out.u32(setup.firmware_checksum);
}

bool decode(StateReader& in, MachineSetup& setup) {
    setup.ram_setting = in.i32();
    setup.basic_setting = in.i32();
    setup.speed_khz = in.i32();
    setup.firmware_checksum = in.u32();
    // The tick's budget is 78 times the configured speed: 0 would run nothing, and 9999 gives
    // 779,922 cycles, which fits an int.
    return in.ok() && in_range(setup.ram_setting, kRam16K, kRam48K) &&
           in_range(setup.speed_khz, 1, kMaxSpeedKhz);
}

// The machine: registers, all 64K of memory, the I/O registers, the memory map and the
// run loop's counters. The ROM window is rebuilt from the firmware on loading; the
// debugger's watch belongs to the debugger and stays as it is.

void encode(StateWriter& out, const Machine& m) {
    encode_registers(out, m.cpu);
    // Memory and I/O registers go out without a length in front, because the decoder reads as many
    // bytes as its own arrays hold.
    out.bytes(m.memory);
    out.bytes(m.io);
    out.i32(m.ram_size);
    out.i32(m.rom_map);
    out.i32(m.blink_counter);
    out.i32(m.blink_period);
    out.i32(m.slice_counter);
    out.i32(m.slice_count);
    out.u64(m.total_cycles);
    out.u64(m.total_instructions);
    out.u64(m.total_invalid_opcodes);
}

bool decode(StateReader& in, Machine& m) {
    decode_registers(in, m.cpu);
    in.bytes(m.memory);
    in.bytes(m.io);
    m.ram_size = in.i32();
    m.rom_map = in.i32();
    m.blink_counter = in.i32();
    m.blink_period = in.i32();
    m.slice_counter = in.i32();
    m.slice_count = in.i32();
    m.total_cycles = in.u64();
    m.total_instructions = in.u64();
    m.total_invalid_opcodes = in.u64();
    // The counters as the run loop leaves them: the slice counter within its slice (an
    // instruction takes at most 12 cycles past it), a count of slices it can reach.
    return in.ok() && in_range(m.ram_size, 0, kMaxRamSize) && m.blink_period >= 0 &&
           m.blink_counter >= 0 &&
           in_range(m.slice_counter, 0, kSliceCycles + kLongestInstruction) &&
           in_range(m.slice_count, 0, kSlicesPerRefresh - 1);
}

// The terminal: cursor, blink phase and the cells it keeps.

void encode(StateWriter& out, const TerminalScreen& t) {
    out.i32(t.cursor_position);
    out.i32(t.blink_phase);
    out.bytes(t.saved_cell);
    out.bytes(t.blank_cell);
    out.i32(t.next_cell);
}

bool decode(StateReader& in, TerminalScreen& t) {
    t.cursor_position = in.i32();
    t.blink_phase = in.i32();
    in.bytes(t.saved_cell);
    in.bytes(t.blank_cell);
    t.next_cell = in.i32();
    // next_cell may equal kCellCount, one past the last index; cursor_position must be a cell that
    // exists.
    return in.ok() && in_range(t.cursor_position, 0, kCellCount - 1) &&
           in_range(t.blink_phase, 0, 1) && in_range(t.next_cell, 0, kCellCount);
}

// The frame: its colours, then every pixel as an index into them, packed into the
// fewest bits that hold the indexes (1, 2 or 4), pixels in order and the first pixel in
// the lowest bits of a byte. A frame of more than 16 colours is kept as 32-bit pixels.

int bits_for_colours(std::size_t colours) {
    // The result is a divisor of 8, so that no index straddles two bytes; five colours therefore
    // take 4 bits and not 3.
    if (colours <= 2) return 1;
    if (colours <= 4) return 2;
    return 4;
}

// One pass gathers the colours in the order they first appear and notes each pixel's index. The
// colour of the previous pixel is remembered, so a run of equal pixels searches the list only
// once.
void encode(StateWriter& out, const FrameBuffer& f) {
    std::uint32_t colours[kMaxFrameColours];
    std::size_t colour_count = 0;
    std::vector<std::uint8_t> indexes(kFramePixels);
    std::uint32_t last_colour = 0;
    std::uint8_t last_index = 0;
    // Until a pixel has been seen, last_colour is only a placeholder. Without this flag a first
    // pixel of value 0 would seem to be listed already and its colour would be left out.
    bool any = false;
    for (int i = 0; i < kFramePixels; ++i) {
        std::uint32_t pixel = f.pixels[i];
        if (!any || pixel != last_colour) {
            std::size_t k = 0;
            while (k < colour_count && colours[k] != pixel) ++k;
            if (k == colour_count) {
                if (colour_count == kMaxFrameColours) {
                    // A count of 17 marks the frame as having too many colours; the indexes
                    // gathered so far are then not used.
                    colour_count = kMaxFrameColours + 1;
                    break;
                }
                colours[colour_count++] = pixel;
            }
            last_colour = pixel;
            last_index = static_cast<std::uint8_t>(k);
            any = true;
        }
        indexes[static_cast<std::size_t>(i)] = last_index;
    }
    if (colour_count > kMaxFrameColours) {
        out.u8(kRawPixelBits);
        for (std::uint32_t pixel : f.pixels) out.u32(pixel);
        return;
    }
    int bits = bits_for_colours(colour_count);
    out.u8(static_cast<unsigned>(bits));
    out.u8(static_cast<unsigned>(colour_count));
    for (std::size_t k = 0; k < colour_count; ++k) out.u32(colours[k]);
    const int per_byte = 8 / bits;
    // With 2 bits per pixel the indexes 1, 0, 3, 2 pack into 1 + 0 + 48 + 128 = 177. The inner
    // loop has no bound of its own, so kFramePixels must be a multiple of per_byte, which is 8 at
    // one bit per pixel.
    for (int i = 0; i < kFramePixels; i += per_byte) {
        unsigned packed = 0;
        for (int j = 0; j < per_byte; ++j) {
            packed |= static_cast<unsigned>(indexes[static_cast<std::size_t>(i + j)]) << (j * bits);
        }
        out.u8(packed);
    }
}

bool decode(StateReader& in, FrameBuffer& f) {
    int bits = in.u8();
    if (bits == kRawPixelBits) {
        for (std::uint32_t& pixel : f.pixels) pixel = in.u32();
        return in.ok();
    }
    // This also catches an empty section, since a failed u8 gives 0.
    if (bits != 1 && bits != 2 && bits != 4) return false;
    std::size_t colour_count = in.u8();
    // The limit of 2, 4 or 16 colours for 1, 2 or 4 bits also keeps the count within the colours
    // array.
    if (!in.ok() || colour_count == 0 || colour_count > (std::size_t{1} << bits)) return false;
    std::uint32_t colours[kMaxFrameColours];
    for (std::size_t k = 0; k < colour_count; ++k) colours[k] = in.u32();
    const int per_byte = 8 / bits;
    const unsigned mask = (1u << bits) - 1;
    std::span<const std::uint8_t> packed = in.take(kFramePixels / per_byte);
    if (!in.ok()) return false;
    for (int i = 0; i < kFramePixels; ++i) {
        // At 2 bits, pixel 6 is in byte 6 / 4 = 1, shifted down by 6 % 4 * 2 = 4 bits.
        unsigned index =
            (packed[static_cast<std::size_t>(i / per_byte)] >> (i % per_byte * bits)) & mask;
        // The bits can hold more values than there are colours: with three colours in 2 bits,
        // index 3 has no entry and the frame is refused.
        if (index >= colour_count) return false;
        f.pixels[static_cast<std::size_t>(i)] = colours[index];
    }
    return true;
}

void encode(StateWriter& out, const Palette& p) {
    for (std::uint32_t colour : p.entries) out.u32(colour);
}

bool decode(StateReader& in, Palette& p) {
    for (std::uint32_t& colour : p.entries) colour = in.u32();
    return in.ok();
}

void encode(StateWriter& out, const TapeImage& t) {
    encode_tape_place(out, t);
}

bool decode(StateReader& in, TapeImage& t) {
    return decode_tape_place(in, t);
}

void encode(StateWriter& out, const KeyTable& table) {
    for (int code : table.codes) out.i32(code);
}

bool decode(StateReader& in, KeyTable& table) {
    for (int& code : table.codes) code = in.i32();
    return in.ok();
}

void encode(StateWriter& out, const KeyQueue& queue) {
    encode_key_queue(out, queue);
}

bool decode(StateReader& in, KeyQueue& queue) {
    return decode_key_queue(in, queue);
}

// The simulation: its text (without the NUL that ends it in memory), then its progress.

std::size_t text_length(const KeyboardSimulation& s) {
    if (s.text == nullptr) return 0;
    return std::strlen(reinterpret_cast<const char*>(s.text.get()));
}

void encode(StateWriter& out, const KeyboardSimulation& s) {
    // The flag tells a missing text from an empty one, as both have length 0.
    out.u8(s.text != nullptr ? 1 : 0);
    std::size_t length = text_length(s);
    out.u32(static_cast<std::uint32_t>(length));
    if (length > 0) out.bytes({s.text.get(), length});
    encode_simulation_progress(out, s);
}

bool decode(StateReader& in, KeyboardSimulation& s) {
    bool has_text = in.u8() == 1;
    std::uint32_t length = in.u32();
    if (!in.ok() || (!has_text && length != 0)) return false;
    // Taking the bytes before allocating means that a length larger than what is left fails here,
    // without a buffer of that size being asked for.
    std::span<const std::uint8_t> text = in.take(length);
    // A zero inside the text would end it early for text_length, which counts up to the first NUL.
    if (!in.ok() || std::find(text.begin(), text.end(), 0) != text.end()) return false;
    s.text.reset();
    if (has_text) {
        // The extra byte is for the closing NUL. If memory runs out the result is a null pointer,
        // and the decode fails instead of throwing.
        s.text.reset(new (std::nothrow) std::uint8_t[length + 1]);
        if (s.text == nullptr) return false;
        std::copy(text.begin(), text.end(), s.text.get());
        s.text[length] = 0;
    }
    if (!decode_simulation_progress(in, s)) return false;
    // read_index may equal the length, where it stands on the closing NUL. This is checked last
    // because the progress is decoded after the text.
    return !has_text || s.read_index <= static_cast<long long>(length);
}

// Sections.

void write_section(StateWriter& out, std::string_view name, auto&& body) {
    // A section is the name's length in one byte, the name, the body's length, the body's CRC-32
    // and the body. The name must fit in 255 bytes.
    out.u8(static_cast<unsigned>(name.size()));
    out.bytes({reinterpret_cast<const std::uint8_t*>(name.data()), name.size()});
    std::size_t length_at = out.size();
    // These two zeros hold the places of the length and the checksum, which are known only after
    // the body has been written.
    out.u32(0);
    out.u32(0);
    std::size_t start = out.size();
    body();
    // The places are kept as offsets and not pointers, since the vector may move its storage while
    // the body grows.
    out.patch_u32(length_at, static_cast<std::uint32_t>(out.size() - start));
    out.patch_u32(length_at + 4, crc32_of(out.written_since(start)));
}

// Reads a section header and hands its body over, once its name, length and checksum
// are right.
bool read_section(StateReader& in, std::string_view name, std::span<const std::uint8_t>& body) {
    std::size_t name_length = in.u8();
    std::span<const std::uint8_t> found = in.take(name_length);
    std::uint32_t length = in.u32();
    std::uint32_t checksum = in.u32();
    if (!in.ok()) return false;
    if (std::string_view(reinterpret_cast<const char*>(found.data()), found.size()) != name) {
        return false;
    }
    // The body is a view into the input, not a copy, so the input must outlive its use.
    body = in.take(length);
    return in.ok() && crc32_of(body) == checksum;
}

template <typename Record>
bool decode_section(StateReader& in, std::string_view name, Record& record) {
    std::span<const std::uint8_t> body;
    if (!read_section(in, name, body)) return false;
    // The section gets a reader of its own, so a decoder that asks for too much fails at the
    // section's end instead of running into the next one. Bytes left over fail it too.
    StateReader section(body);
    return decode(section, record) && section.ok() && section.at_end();
}

}  // namespace

std::uint32_t firmware_checksum(std::span<const std::uint8_t> rom_window) {
    return crc32_of(rom_window);
}

bool has_state_magic(std::span<const std::uint8_t> bytes) {
    // The size is compared first, because std::equal would read past an input shorter than the
    // magic.
    return bytes.size() >= kStateMagic.size() &&
           std::equal(kStateMagic.begin(), kStateMagic.end(), bytes.begin());
}

void encode_registers(StateWriter& out, const Cpu6803& cpu) {
    out.u8(cpu.a);
    out.u8(cpu.b);
    out.u16(cpu.x);
    out.u16(cpu.sp);
    out.u16(cpu.pc);
    out.u8(cpu.cc);
}

// Nothing is returned: on short input the remaining registers become 0 and the caller finds out
// through in.ok().
void decode_registers(StateReader& in, Cpu6803& cpu) {
    cpu.a = in.u8();
    cpu.b = in.u8();
    cpu.x = in.u16();
    cpu.sp = in.u16();
    cpu.pc = in.u16();
    cpu.cc = in.u8();
}

void encode_key_queue(StateWriter& out, const KeyQueue& queue) {
    // Every slot is written, in use or not, so that first and count fit the same slots after
    // loading.
    for (const KeyPress& press : queue.presses) {
        out.i32(press.key);
        out.i32(press.modifier_index);
    }
    out.i32(queue.first);
    out.i32(queue.count);
    out.i32(queue.ticks_since_delivery);
}

bool decode_key_queue(StateReader& in, KeyQueue& queue) {
    for (KeyPress& press : queue.presses) {
        press.key = in.i32();
        press.modifier_index = in.i32();
    }
    queue.first = in.i32();
    queue.count = in.i32();
    queue.ticks_since_delivery = in.i32();
    // first must be a slot that exists, while count may equal kKeyQueueSize, when the queue is
    // full.
    return in.ok() && in_range(queue.first, 0, kKeyQueueSize - 1) &&
           in_range(queue.count, 0, kKeyQueueSize) && queue.ticks_since_delivery >= 0;
}

void encode_simulation_progress(StateWriter& out, const KeyboardSimulation& s) {
    out.i32(s.read_index);
    out.i32(s.length);
    out.i32(s.burst_limit);
    out.u8(static_cast<unsigned>(s.state));
    out.u8(static_cast<unsigned>(s.abandoned));
}

bool decode_simulation_progress(StateReader& in, KeyboardSimulation& s) {
    s.read_index = in.i32();
    s.length = in.i32();
    s.burst_limit = in.i32();
    int state = in.u8();
    s.abandoned = in.u8();
    // The state is checked as a number before it becomes an enum value. read_index is only held to
    // be non-negative here, since its upper bound depends on the text, which this function does
    // not see.
    if (!in.ok() || s.read_index < 0 || s.length < 0 || s.burst_limit < 1 ||
        !in_range(state, 0, static_cast<int>(SimulationState::in_burst)) ||
        !in_range(s.abandoned, 0, 1)) {
        return false;
    }
    // A state taken in the middle of a burst goes on with the next tick's bursts.
    s.state = state == static_cast<int>(SimulationState::in_burst) ? SimulationState::running
                                                                   : SimulationState(state);
    return true;
}

// The tape's contents are not written, only its flags, position, length and names.
void encode_tape_place(StateWriter& out, const TapeImage& t) {
    out.u8(static_cast<unsigned>(t.loaded));
    out.u8(static_cast<unsigned>(t.write_protected));
    out.i32(t.position);
    out.i32(t.length);
    out.text(t.folder);
    out.text(t.file_name);
}

bool decode_tape_place(StateReader& in, TapeImage& t) {
    t.loaded = in.u8();
    t.write_protected = in.u8();
    t.position = in.i32();
    t.length = in.i32();
    in.text(t.folder, kMaxPathBytes);
    in.text(t.file_name, kMaxPathBytes);
    // As the bytes bring no tape contents, any buffer in t is released, and capacity and dirty go
    // to 0 with it; length keeps the recorded value.
    t.data.reset();
    t.capacity = 0;
    t.dirty = 0;
    // The position may be one past the length: a length of 100 accepts 0 to 101.
    return in.ok() && in_range(t.loaded, 0, 1) && in_range(t.write_protected, 0, 1) &&
           in_range(t.length, 0, kTapeMaxCapacity) && in_range(t.position, 0, t.length + 1LL);
}

void encode_machine_state(std::vector<std::uint8_t>& bytes) {
    // The writer only appends, so old contents would otherwise stand in front of the magic.
    bytes.clear();
    StateWriter out(bytes);
    out.bytes(kStateMagic);
    out.u16(kStateFormatVersion);
    out.u16(kSectionCount);
    // The setup is put together here from the configuration and the ROM window, as it is not among
    // the visited records.
    MachineSetup setup{machine_config.ram_setting, machine_config.basic_setting,
                       machine_config.speed_khz, firmware_checksum(machine.rom_window)};
    write_section(out, kSetupSection, [&] { encode(out, setup); });
    visit_state_records([&](const char* name, const auto& record) {
        write_section(out, name, [&] { encode(out, record); });
    });
}

StateProblem decode_machine_state(std::span<const std::uint8_t> bytes, StateImage& image,
                                  int* version) {
    if (!has_state_magic(bytes)) return StateProblem::foreign;
    StateReader in(bytes);
    in.take(kStateMagic.size());
    int found_version = in.u16();
    // The version is handed over before it is judged, so the caller can name it when the result is
    // other_version. For foreign bytes it is left untouched.
    if (version != nullptr) *version = found_version;
    if (!in.ok()) return StateProblem::damaged;
    // This comes before the section count and the sections, whose layout is known for this version
    // alone.
    if (found_version != kStateFormatVersion) return StateProblem::other_version;
    if (in.u16() != kSectionCount || !in.ok()) return StateProblem::damaged;

    bool ok = decode_section(in, kSetupSection, image.setup);
    visit_state_records([&](const char* name, const auto& record) {
        using Record = std::remove_cvref_t<decltype(record)>;
        // After the first failure the visitor still goes through the other records, but ok keeps
        // them from being decoded. The record passed in serves only for its type; the values go to
        // the image.
        ok = ok && decode_section(in, name, image.get<Record>());
    });
    // Bytes after the last section make the state damaged, even when every section was right.
    if (!ok || !in.at_end()) return StateProblem::damaged;
    return StateProblem::none;
}
