// The emulated Proteus III: processor registers, memory, I/O registers and the bus
// through which every access goes.
#pragma once

#include <array>
#include <cstdint>

#include "core/io_ports.h"

// Condition code bits: - - H I N Z V C.
enum : std::uint8_t {
    kFlagC = 0x01,
    kFlagV = 0x02,
    kFlagZ = 0x04,
    kFlagN = 0x08,
    kFlagI = 0x10,
    kFlagH = 0x20,
};

struct Cpu6803 {
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    std::uint16_t x = 0;
    std::uint16_t sp = 0;  // next free byte: a push writes, then decrements
    std::uint16_t pc = 0;
    std::uint8_t cc = 0;
};

// Register n answers at kIoBase + n.
using IoRegisters = std::array<std::uint8_t, kIoRegisterCount>;

// The bus and the processor's small helpers run for every access; the compiler is told
// to inline them into the big instruction switch, where it would otherwise decline.
#if defined(__GNUC__) || defined(__clang__)
#define ZELMORAND_HOT_INLINE [[gnu::always_inline]] inline
#elif defined(_MSC_VER)
#define ZELMORAND_HOT_INLINE __forceinline
#else
#define ZELMORAND_HOT_INLINE inline
#endif

inline constexpr int kRomWindowBase = 0xC000;
inline constexpr int kRomWindowSize = 0x4000;

// What the ROM window holds.
inline constexpr int kRomMap8K = 0;   // the 8K BASIC and the monitor
inline constexpr int kRomMap14K = 1;  // the 14K BASIC

// The bus never matches this watch address: nothing is watched.
inline constexpr int kNoWatch = -1;

// What the bus saw of the watched address.
inline constexpr int kWatchNothing = 0;
inline constexpr int kWatchRead = 1;
inline constexpr int kWatchWritten = 2;
inline constexpr int kWatchReached = 3;  // set by the debugger, never by the bus

struct Machine {
    Cpu6803 cpu;
    std::array<std::uint8_t, 0x10000> memory{};  // RAM image; the bus reaches ram_size bytes
    IoRegisters io{};
    int ram_size = 0;  // 0x4000 or 0x8000
    int rom_map = 0;   // kRomMap8K, kRomMap14K, any other value: no ROM
    int watch_address = 0;
    int watch_state = kWatchNothing;
    int blink_counter = 0;
    int blink_period = 0;
    int slice_counter = 0;
    int slice_count = 0;
    // Totals for statistics, kept by run_cycles and the keyboard simulation.
    std::uint64_t total_cycles = 0;
    std::uint64_t total_instructions = 0;
    // Undefined opcodes met: each moved PC past itself without counting as an
    // instruction. With total_instructions it numbers every step the processor took.
    std::uint64_t total_invalid_opcodes = 0;
    // What 0xC000-0xFFFF reads under rom_map, composed by map_rom_window.
    std::array<std::uint8_t, kRomWindowSize> rom_window{};
};

extern Machine machine;

// The devices behind the I/O register file. The board that wires the machine installs
// its own; until then a read gives the register's byte and a write stores it.
struct IoDevices {
    int (*read)(int reg);
    void (*write)(int reg, int value);
};

extern IoDevices io_devices;

// The register file without devices.
int plain_io_read(int reg);
void plain_io_write(int reg, int value);

// A test program that builds the processor with ZELMORAND_BUS_TRACE defined sees every
// access in bus order through these two functions, which it defines. The emulator is
// built without them: its bus does nothing more.
#ifdef ZELMORAND_BUS_TRACE
void bus_trace_read(int address);
void bus_trace_write(int address, int value);
#endif

// The bus with the RAM size and the watched address given: what bus_read and
// bus_write do, for the processor's run loop, which holds both in locals.
ZELMORAND_HOT_INLINE int bus_read_with(int address, int ram_size, int watch_address) {
    address &= 0xFFFF;
#ifdef ZELMORAND_BUS_TRACE
    bus_trace_read(address);
#endif
    if (address == watch_address) machine.watch_state = kWatchRead;
    if (address < ram_size) return machine.memory[address];
    if (address >= kRomWindowBase) return machine.rom_window[address - kRomWindowBase];
    if ((address & kIoAddressMask) == kIoBase) return io_devices.read(address & kIoRegisterMask);
    return 0;
}

ZELMORAND_HOT_INLINE void bus_write_with(int address, int value, int ram_size, int watch_address) {
    address &= 0xFFFF;
#ifdef ZELMORAND_BUS_TRACE
    bus_trace_write(address, value);
#endif
    if (address == watch_address) machine.watch_state = kWatchWritten;
    if (address < ram_size) {
        machine.memory[address] = static_cast<std::uint8_t>(value);
    } else if ((address & kIoAddressMask) == kIoBase) {
        io_devices.write(address & kIoRegisterMask, value);
    }
}

// A read through the bus: the watch, then the memory map (RAM, the ROM window, the I/O
// registers with their side effects; anything else reads 0).
ZELMORAND_HOT_INLINE int bus_read(int address) {
    return bus_read_with(address, machine.ram_size, machine.watch_address);
}

// A write: the watch, then RAM or an I/O register; ROM and unmapped addresses keep
// nothing.
ZELMORAND_HOT_INLINE void bus_write(int address, int value) {
    bus_write_with(address, value, machine.ram_size, machine.watch_address);
}
