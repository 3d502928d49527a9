// The machine state as bytes: every record survives a save, a change of everything and
// a load; the frame's packings; and the table of files that must be refused.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/key_port.h"
#include "board/machine_config.h"
#include "board/state_bytes.h"
#include "board/state_codec.h"
#include "board/state_restore.h"
#include "core/headless_host.h"
#include "core/message_numbers.h"
#include "devices/frame_buffer.h"
#include "devices/key_queue.h"
#include "devices/key_table.h"
#include "devices/terminal.h"
#include "tests/support/basic_machine.h"

namespace {

using StateBytes = std::vector<std::uint8_t>;

// A string cannot be built from a null pointer, so a missing text gets a readable marker. This
// also keeps "no text" distinct from an empty one when two results are compared.
std::string simulation_text() {
    if (keyboard_simulation.text == nullptr) return "(none)";
    return reinterpret_cast<const char*>(keyboard_simulation.text.get());
}

// Everything a state holds, copied field by field from the running machine.
struct Copy {
    Machine machine_record;
    TerminalScreen terminal_record;
    FrameBuffer frame_record;
    Palette palette_record;
    KeyTable key_table_record;
    KeyQueue key_queue_record;
    // The simulation owns its text through a pointer, so the characters are copied here and its
    // other fields are taken one by one.
    std::string text;
    int read_index, length, burst_limit, abandoned;
    SimulationState state;
    // The tape is kept as its flags, position, folder and name. Its bytes are left out because a
    // state refers to a tape and does not contain it.
    int tape_loaded, tape_protected, tape_position;
    std::string tape_folder, tape_name;
    MachineConfig config;

    // Built on the heap because the record holds the whole memory and a full frame, which is a lot
    // for a stack.
    static std::unique_ptr<Copy> of_present() {
        auto c = std::make_unique<Copy>();
        c->machine_record = machine;
        c->terminal_record = terminal;
        c->frame_record = frame;
        c->palette_record = palette;
        c->key_table_record = key_table;
        c->key_queue_record = key_queue;
        c->text = simulation_text();
        c->read_index = keyboard_simulation.read_index;
        c->length = keyboard_simulation.length;
        c->burst_limit = keyboard_simulation.burst_limit;
        c->abandoned = keyboard_simulation.abandoned;
        c->state = keyboard_simulation.state;
        c->tape_loaded = tape.loaded;
        c->tape_protected = tape.write_protected;
        c->tape_position = tape.position;
        c->tape_folder = tape.folder;
        c->tape_name = tape.file_name;
        c->config = machine_config;
        return c;
    }
};

// Compares the running machine with an earlier copy. The large arrays are compared as a whole
// inside EXPECT_TRUE, so that a difference gives one line and not a dump of every element.
void expect_present_is(const Copy& c) {
    const Machine& m = c.machine_record;
    EXPECT_EQ(machine.cpu.a, m.cpu.a);
    EXPECT_EQ(machine.cpu.b, m.cpu.b);
    EXPECT_EQ(machine.cpu.x, m.cpu.x);
    EXPECT_EQ(machine.cpu.sp, m.cpu.sp);
    EXPECT_EQ(machine.cpu.pc, m.cpu.pc);
    EXPECT_EQ(machine.cpu.cc, m.cpu.cc);
    EXPECT_TRUE(machine.memory == m.memory);
    EXPECT_TRUE(machine.io == m.io);
    EXPECT_EQ(machine.ram_size, m.ram_size);
    EXPECT_EQ(machine.rom_map, m.rom_map);
    EXPECT_EQ(machine.blink_counter, m.blink_counter);
    EXPECT_EQ(machine.blink_period, m.blink_period);
    EXPECT_EQ(machine.slice_counter, m.slice_counter);
    EXPECT_EQ(machine.slice_count, m.slice_count);
    EXPECT_EQ(machine.total_cycles, m.total_cycles);
    EXPECT_EQ(machine.total_instructions, m.total_instructions);
    EXPECT_EQ(machine.total_invalid_opcodes, m.total_invalid_opcodes);
    EXPECT_TRUE(machine.rom_window == m.rom_window) << "the window comes from the firmware";

    EXPECT_EQ(terminal.cursor_position, c.terminal_record.cursor_position);
    EXPECT_EQ(terminal.blink_phase, c.terminal_record.blink_phase);
    EXPECT_TRUE(terminal.saved_cell == c.terminal_record.saved_cell);
    EXPECT_TRUE(terminal.blank_cell == c.terminal_record.blank_cell);
    EXPECT_EQ(terminal.next_cell, c.terminal_record.next_cell);
    EXPECT_TRUE(frame.pixels == c.frame_record.pixels);
    EXPECT_TRUE(palette.entries == c.palette_record.entries);
    EXPECT_TRUE(key_table.codes == c.key_table_record.codes);
    // All slots are compared, including those outside the waiting presses, because a state keeps
    // the whole ring.
    for (int i = 0; i < kKeyQueueSize; ++i) {
        EXPECT_EQ(key_queue.presses[i].key, c.key_queue_record.presses[i].key) << i;
        EXPECT_EQ(key_queue.presses[i].modifier_index,
                  c.key_queue_record.presses[i].modifier_index);
    }
    EXPECT_EQ(key_queue.first, c.key_queue_record.first);
    EXPECT_EQ(key_queue.count, c.key_queue_record.count);
    EXPECT_EQ(key_queue.ticks_since_delivery, c.key_queue_record.ticks_since_delivery);

    EXPECT_EQ(simulation_text(), c.text);
    EXPECT_EQ(keyboard_simulation.read_index, c.read_index);
    EXPECT_EQ(keyboard_simulation.length, c.length);
    EXPECT_EQ(keyboard_simulation.burst_limit, c.burst_limit);
    EXPECT_EQ(keyboard_simulation.abandoned, c.abandoned);
    EXPECT_EQ(keyboard_simulation.state, c.state);

    EXPECT_EQ(tape.loaded, c.tape_loaded);
    EXPECT_EQ(tape.write_protected, c.tape_protected);
    EXPECT_EQ(tape.position, c.tape_position);
    EXPECT_EQ(tape.folder, c.tape_folder);
    EXPECT_EQ(tape.file_name, c.tape_name);

    EXPECT_EQ(machine_config.ram_setting, c.config.ram_setting);
    EXPECT_EQ(machine_config.basic_setting, c.config.basic_setting);
    EXPECT_EQ(machine_config.speed_khz, c.config.speed_khz);
}

// Every field of every record to something else.
void change_everything() {
    machine.cpu = {0x11, 0x22, 0x3344, 0x5566, 0x7788, 0xC9};
    for (std::size_t i = 0; i < machine.memory.size(); ++i) {
        // The pattern steps by 7 and wraps at 256: index 0 gives 3, index 36 gives 255 and index
        // 37 gives 6. Neighbouring bytes always differ, so memory restored at a shifted place is
        // noticed.
        machine.memory[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    machine.io.fill(0x5A);
    machine.ram_size = 0x4000;
    machine.rom_map = kRomMap8K;
    // The window is not part of the state, so this filling has to be replaced from the ROM images
    // during the load.
    machine.rom_window.fill(0xEE);
    machine.blink_counter = 17;
    machine.blink_period = 99;
    machine.slice_counter = 1234;
    machine.slice_count = 9;
    machine.total_cycles = 1;
    machine.total_instructions = 2;
    machine.total_invalid_opcodes = 3;
    terminal.cursor_position = 1000;
    terminal.blink_phase = 1 - terminal.blink_phase;
    terminal.saved_cell.fill(1);
    terminal.blank_cell.fill(1);
    terminal.next_cell = 77;
    frame.pixels.fill(0x123456);
    palette.entries.fill(0x654321);
    key_table.codes.fill(5);
    key_queue.presses.fill({9, 9});
    key_queue.first = 3;
    key_queue.count = 1;
    key_queue.ticks_since_delivery = 40;
    // The text goes in before the fields that follow, so that they end up with the values given
    // here whatever the loading of a text sets.
    load_clipboard_text("OTHER TEXT");
    keyboard_simulation.read_index = 4;
    keyboard_simulation.length = 1234;
    keyboard_simulation.burst_limit = kBurstOneKey;
    keyboard_simulation.abandoned = 1;
    keyboard_simulation.state = SimulationState::idle;
    // Position and protection change, but folder and name stay. The load therefore meets the same
    // tape and has only to move it.
    tape.position = 3;
    tape.write_protected = 1 - tape.write_protected;
    machine_config.ram_setting = kRam16K;
    machine_config.basic_setting = kBasic8K;
    machine_config.speed_khz = 2500;
}

// Decoding fills a separate image, and the restore happens only if no problem was found, so
// refused bytes do not reach restore_machine_state. It does not call make_way_for_tape; the tests
// that need this step call it themselves.
bool load_bytes(const StateBytes& bytes) {
    auto image = std::make_unique<StateImage>();
    if (decode_machine_state(bytes, *image) != StateProblem::none) return false;
    restore_machine_state(*image);
    return true;
}

class StateCodecTest : public BasicMachine {
  protected:
    // A machine with something in every record: a program in memory, a tape part-read,
    // a text being typed, presses waiting in the queue.
    void fill_every_record() {
        type("10 PRINT \"STATE\"\r");
        mount("data.k7", pattern_bytes(3000), 0);
        tape.position = 700;
        // The last two bytes lie outside ASCII. They show that the text is saved as raw bytes.
        load_clipboard_text("PRINT 5\r\xC1\xFF");
        keyboard_simulation.read_index = 2;
        keyboard_simulation.state = SimulationState::running;
        key_queue_push({0x41, 1});
        key_queue_push({0x42, 2});
        key_queue.ticks_since_delivery = 0;
        machine_config.speed_khz = 1500;
        put_key_in_port(0x41);
        machine.total_invalid_opcodes = 5;
    }
};

// The copy and the bytes are taken at the same moment, then everything is changed and loaded back.
// The watch is set after the save, so a load that touched it would lose these values.
TEST_F(StateCodecTest, EveryRecordComesBackAfterEverythingChanged) {
    fill_every_record();
    auto saved = Copy::of_present();
    StateBytes bytes = state_now();
    machine.watch_address = 0x1234;
    machine.watch_state = kWatchRead;

    change_everything();
    ASSERT_TRUE(load_bytes(bytes));
    expect_present_is(*saved);
    // The debugger's watch is the debugger's, not the machine's.
    EXPECT_EQ(machine.watch_address, 0x1234);
    EXPECT_EQ(machine.watch_state, kWatchRead);
    // Loaded again, the state writes the same bytes.
    EXPECT_EQ(state_now(), bytes);
}

TEST_F(StateCodecTest, TheSameTapeOnlyMovesAndKeepsItsChangesInMemory) {
    mount("data.k7", pattern_bytes(100), 0);
    tape.position = 10;
    StateBytes bytes = state_now();
    // Starting at position 10, this writes bytes 10 to 29, so byte 15 tells the changed tape in
    // memory from the file. A load that read the file again would lose these changes.
    for (int i = 0; i < 20; ++i) tape_write_byte(0xAA);  // changes not yet written back
    ASSERT_TRUE(load_bytes(bytes));
    EXPECT_EQ(tape.position, 10);
    EXPECT_EQ(tape.dirty, 1);
    EXPECT_EQ(tape.data[15], 0xAA) << "the tape in memory is the medium, not the state";
    EXPECT_EQ(scratch.read("data.k7"), pattern_bytes(100)) << "loading writes no tape";
}

TEST_F(StateCodecTest, AnotherTapeIsWrittenBackThenTheStatesTapeIsRead) {
    mount("first.k7", pattern_bytes(50), 0);
    tape.position = 20;
    StateBytes bytes = state_now();
    // Clearing the flag makes the unload write nothing, so first.k7 keeps its original bytes for
    // the final comparison.
    tape.dirty = 0;
    tape_unload();
    mount("second.k7", Bytes(10, 1), 0);
    tape_write_byte(7);
    // Asking to make way for the tape already in the machine succeeds without more ado. The call
    // further down, with the state's tape, is the one that must write second.k7 to disk.
    ASSERT_TRUE(make_way_for_tape(tape));
    auto image = std::make_unique<StateImage>();
    ASSERT_EQ(decode_machine_state(bytes, *image), StateProblem::none);
    ASSERT_TRUE(make_way_for_tape(image->get<TapeImage>()));
    EXPECT_EQ(scratch.read("second.k7")[0], 7) << "written back as at unload";
    restore_machine_state(*image);
    EXPECT_EQ(tape.file_name, "first.k7");
    EXPECT_EQ(tape.position, 20);
    EXPECT_EQ(tape.dirty, 0);
    EXPECT_EQ(scratch.read("first.k7"), pattern_bytes(50));
}

TEST_F(StateCodecTest, ATapeThatCannotBeWrittenBackKeepsTheStateOut) {
    mount("first.k7", pattern_bytes(50), 0);
    StateBytes bytes = state_now();
    // The folder does not exist, so writing back must fail. The false result tells the caller not
    // to restore, since replacing the tape would throw away the only copy of its changes.
    tape.folder = scratch.folder() + "missing/";
    tape.file_name = "second.k7";
    tape_write_byte(7);
    auto image = std::make_unique<StateImage>();
    ASSERT_EQ(decode_machine_state(bytes, *image), StateProblem::none);
    EXPECT_FALSE(make_way_for_tape(image->get<TapeImage>()));
    EXPECT_EQ(tape.dirty, 1) << "the changes stay in memory";
}

// A missing tape file does not make the state invalid: decoding succeeds and the rest of the
// machine is restored. Only the tape stays out, and the host is warned.
TEST_F(StateCodecTest, AStatesTapeThatIsGoneLeavesNoTapeAndAWarning) {
    mount("gone.k7", pattern_bytes(50), 0);
    StateBytes bytes = state_now();
    tape_unload();
    std::filesystem::remove(scratch.file("gone.k7"));
    ASSERT_TRUE(load_bytes(bytes));
    EXPECT_EQ(tape.loaded, 0);
    ASSERT_FALSE(headless_host.warnings.empty());
    EXPECT_EQ(headless_host.warnings.back(), kTapeOpenErrorMessage);
}

TEST_F(StateCodecTest, OtherFirmwareIsToldByItsChecksum) {
    StateBytes bytes = state_now();
    auto image = std::make_unique<StateImage>();
    ASSERT_EQ(decode_machine_state(bytes, *image), StateProblem::none);
    // Filled by the check with the firmware that the present images give, so that a caller can
    // compare or use it.
    RomWindow window;
    EXPECT_TRUE(state_firmware_matches(*image, window));
    EXPECT_TRUE(window == machine.rom_window);
    // An image file of the working folder replaces the built-in 14K BASIC.
    const RomImage& basic = rom_image(RomId::basic14k);
    Bytes other(basic.builtin.begin(), basic.builtin.end());
    // One byte changes but the size stays the same, because a file of another size would be
    // ignored and the built-in image used.
    other[100] ^= 0xFF;
    scratch.write(std::string(basic.file_name), other);
    EXPECT_FALSE(state_firmware_matches(*image, window));
}

// Two colours fit in 1 bit per pixel, four in 2 and sixteen in 4, while seventeen need a wider
// form. The limits are for the whole file, which also holds 65,536 bytes of memory.
TEST_F(StateCodecTest, TheFrameIsPackedIntoAsFewBitsAsItsColoursNeed) {
    struct Case {
        int colours;
        std::size_t largest_state;
    };
    const Case cases[] = {{2, 100'000}, {4, 130'000}, {16, 160'000}, {17, 600'000}};
    for (const Case& c : cases) {
        for (int i = 0; i < kFramePixels; ++i) {
            // 7919 has no common factor with any of the colour counts, so every colour occurs and
            // they change from pixel to pixel. With four colours the order is 0, 3, 2, 1. The
            // multiplier makes each number a different colour.
            frame.pixels[static_cast<std::size_t>(i)] =
                static_cast<std::uint32_t>((i * 7919) % c.colours) * 0x010203u;
        }
        FrameBuffer before = frame;
        StateBytes bytes = state_now();
        EXPECT_LE(bytes.size(), c.largest_state) << c.colours;
        // Blanked so that a match afterwards can only come from the loaded bytes.
        frame.pixels.fill(0);
        ASSERT_TRUE(load_bytes(bytes)) << c.colours;
        EXPECT_TRUE(frame.pixels == before.pixels) << c.colours;
    }
}

// The sections of a state file as they lie in its bytes.
struct SectionPlace {
    std::size_t header;  // where its name's length byte is
    std::size_t body;
    std::size_t length;
};

// Walks the file from section to section. After the magic come two bytes of version and two of
// section count. Each section is a name length, the name, four bytes of body length, four of
// checksum, and the body. A name of 3 letters at offset 12 thus puts the body at 12 + 1 + 3 + 8 =
// 24. Nothing is checked against the end, so it is given only bytes just written by state_now.
std::vector<SectionPlace> sections_of(const StateBytes& bytes) {
    std::vector<SectionPlace> places;
    std::size_t at = kStateMagic.size() + 4;
    while (at < bytes.size()) {
        std::size_t body = at + 1 + bytes[at] + 8;
        // The length lies low byte first. The top byte is widened before its shift, because
        // shifting a value of 0x80 or more by 24 would not fit a signed int.
        std::size_t length = bytes[body - 8] | bytes[body - 7] << 8 | bytes[body - 6] << 16 |
                             static_cast<std::size_t>(bytes[body - 5]) << 24;
        places.push_back({at, body, length});
        at = body + length;
    }
    return places;
}

TEST_F(StateCodecTest, DamagedForeignAndOtherFilesAreRefused) {
    const StateBytes good = state_now();
    auto image = std::make_unique<StateImage>();
    ASSERT_EQ(decode_machine_state(good, *image), StateProblem::none);
    const std::vector<SectionPlace> sections = sections_of(good);
    // The count is asserted because the table of the next test names sections by number.
    ASSERT_EQ(sections.size(), 9u);

    struct Case {
        std::string what;
        StateBytes bytes;
        StateProblem problem;
    };
    std::vector<Case> cases;
    auto truncated = [&](std::size_t size) {
        return StateBytes(good.begin(), good.begin() + size);
    };
    // Changes a single bit in a fresh copy, so each case has one fault and the expected answer has
    // one cause.
    auto flipped = [&](std::size_t at) {
        StateBytes bytes = good;
        bytes[at] ^= 0x10;
        return bytes;
    };
    // Without the full magic a file counts as foreign, however short it is. Once magic and version
    // are right, whatever is wrong after them counts as damage.
    cases.push_back({"empty", {}, StateProblem::foreign});
    cases.push_back({"half the magic", truncated(4), StateProblem::foreign});
    cases.push_back({"only the header", truncated(kStateMagic.size() + 4), StateProblem::damaged});
    for (std::size_t k = 0; k < sections.size(); ++k) {
        const SectionPlace& s = sections[k];
        std::string name = "section " + std::to_string(k);
        // Cutting before the first section leaves just the header, which is already a case above.
        if (k > 0)
            cases.push_back({"cut before " + name, truncated(s.header), StateProblem::damaged});
        cases.push_back(
            {"cut inside the header of " + name, truncated(s.header + 3), StateProblem::damaged});
        cases.push_back(
            {"cut inside " + name, truncated(s.body + s.length / 2), StateProblem::damaged});
        cases.push_back(
            {"a byte of " + name + "'s name", flipped(s.header + 1), StateProblem::damaged});
        cases.push_back(
            {"a byte of " + name + "'s length", flipped(s.body - 8), StateProblem::damaged});
        cases.push_back(
            {"a byte of " + name + "'s checksum", flipped(s.body - 4), StateProblem::damaged});
        // First, middle and last byte together show that the checksum covers the body from end to
        // end.
        cases.push_back({"the first byte of " + name, flipped(s.body), StateProblem::damaged});
        cases.push_back(
            {"the middle of " + name, flipped(s.body + s.length / 2), StateProblem::damaged});
        cases.push_back(
            {"the last byte of " + name, flipped(s.body + s.length - 1), StateProblem::damaged});
    }
    cases.push_back({"one byte short", truncated(good.size() - 1), StateProblem::damaged});
    StateBytes longer = good;
    // The sections themselves are intact here. The file is refused because something follows the
    // last one.
    longer.push_back(0);
    cases.push_back({"a byte too many", longer, StateProblem::damaged});
    cases.push_back(
        {"another section count", flipped(kStateMagic.size() + 2), StateProblem::damaged});
    cases.push_back({"another magic", flipped(0), StateProblem::foreign});
    StateBytes text(good.size(), 'x');
    cases.push_back({"a text file", text, StateProblem::foreign});
    // Only the version field changes, low byte first, and everything else stays valid. The answer
    // must then be other_version and not damage, so that the user can be told the difference.
    for (int version : {0, kStateFormatVersion + 1, 0xFFFF}) {
        StateBytes bytes = good;
        bytes[kStateMagic.size()] = static_cast<std::uint8_t>(version);
        bytes[kStateMagic.size() + 1] = static_cast<std::uint8_t>(version >> 8);
        cases.push_back({"version " + std::to_string(version), bytes, StateProblem::other_version});
    }
    for (const Case& c : cases) {
        int version = -1;
        EXPECT_EQ(decode_machine_state(c.bytes, *image, &version), c.problem) << c.what;
    }
}

// A section whose checksum is right but whose values no machine can have.
TEST_F(StateCodecTest, ValuesOutOfRangeAreRefusedEvenWithTheRightChecksum) {
    const StateBytes good = state_now();
    const std::vector<SectionPlace> sections = sections_of(good);
    struct Case {
        const char* what;
        std::size_t section;
        std::size_t offset;  // into the body
        std::uint8_t value;
    };
    // Offsets count from the start of the section's body. In section 1 the 9 register bytes,
    // 65,536 of memory and 32 of io come first; then 0x02 in the third byte of the RAM size makes
    // it at least 0x20000. In section 7 sixteen presses of 8 bytes and a 4-byte start index put
    // the count at offset 132.
    const Case cases[] = {
        {"a speed beyond 9999 kHz", 0, 10, 1},
        {"a RAM setting of 9", 0, 0, 9},
        {"a RAM size beyond 64K", 1, 9 + 65536 + 32 + 2, 0x02},
        {"a slice count of 200", 1, 9 + 65536 + 32 + 20, 200},
        {"a cursor beyond the last cell", 2, 1, 0x10},
        {"a frame packed in 3 bits", 3, 0, 3},
        {"a queue of 17 presses", 7, 16 * 8 + 4, 17},
    };
    auto image = std::make_unique<StateImage>();
    for (const Case& c : cases) {
        StateBytes bytes = good;
        const SectionPlace& s = sections[c.section];
        bytes[s.body + c.offset] = c.value;
        // The checksum is computed again over the changed body and stored in the four bytes before
        // it, low byte first. Otherwise the decoder would refuse the section for its checksum and
        // the range tests would not be reached.
        std::uint32_t crc = crc32_of({bytes.data() + s.body, s.length});
        for (int k = 0; k < 4; ++k)
            bytes[s.body - 4 + k] = static_cast<std::uint8_t>(crc >> (8 * k));
        EXPECT_EQ(decode_machine_state(bytes, *image), StateProblem::damaged) << c.what;
    }
}

// Values must be read in the order they were written, since the bytes carry no types. A text is a
// four-byte length and then its characters, so "ab" takes six bytes.
TEST(StateBytesTest, NumbersAreWrittenLowByteFirstAndReadBack) {
    std::vector<std::uint8_t> bytes;
    StateWriter out(bytes);
    out.u16(0x1234);
    out.u32(0x89ABCDEF);
    out.u64(0x0102030405060708);
    out.text("ab");
    EXPECT_EQ(bytes,
              (std::vector<std::uint8_t>{0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 8, 7, 6,   5,
                                         4,    3,    2,    1,    2,    0,    0, 0, 'a', 'b'}));
    StateReader in(bytes);
    EXPECT_EQ(in.u16(), 0x1234);
    EXPECT_EQ(in.u32(), 0x89ABCDEFu);
    EXPECT_EQ(in.u64(), 0x0102030405060708u);
    std::string text;
    // The text starts at offset 14, after 2 + 4 + 8 bytes of numbers. A second reader is used
    // because a failed read would spoil the first one for the reads that follow.
    EXPECT_FALSE(StateReader(std::span(bytes).subspan(14)).text(text, 1)) << "longer than allowed";
    EXPECT_TRUE(in.text(text, 2));
    EXPECT_EQ(text, "ab");
    EXPECT_TRUE(in.at_end());
    // A read past the end gives 0, which is also a valid value, so callers have to ask ok() to
    // tell the two apart.
    EXPECT_EQ(in.u8(), 0);
    EXPECT_FALSE(in.ok()) << "a read past the end fails and stays failed";
    // The check value of CRC-32.
    const std::string check = "123456789";
    EXPECT_EQ(crc32_of({reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}),
              0xCBF43926u);
}

}  // namespace
