// The emulated Proteus III: processor registers, memory, I/O registers and the bus
// through which every access goes.
#pragma once

#include <array>
#include <cstdint>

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

// Register n answers at 0x8000 + n.
using IoRegisters = std::array<std::uint8_t, 32>;

// The bus and the processor's small helpers run for every access; the compiler is told
// to inline them into the big instruction switch, where it would otherwise decline.
#if defined(__GNUC__) || defined(__clang__)
#define ZELMORAND_HOT_INLINE [[gnu::always_inline]] inline
#elif defined(_MSC_VER)
#define ZELMORAND_HOT_INLINE __forceinline
#else
#define ZELMORAND_HOT_INLINE inline
#endif

inline constexpr int kIoBase = 0x8000;
inline constexpr int kRomWindowBase = 0xC000;
inline constexpr int kRomWindowSize = 0x4000;

struct Machine {
    Cpu6803 cpu;
    std::array<std::uint8_t, 0x10000> memory{};  // RAM image; the bus reaches ram_size bytes
    IoRegisters io{};
    int ram_size = 0;  // 0x4000 or 0x8000
    int rom_map = 0;   // 0: 8K BASIC and monitor, 1: 14K BASIC, other: no ROM
    int watch_address = 0;
    int watch_state = 0;  // 0 nothing, 1 read, 2 written, 3 reached (debugger)
    int blink_counter = 0;
    int blink_period = 0;
    int slice_counter = 0;
    int slice_count = 0;
    // Totals for statistics, kept by run_cycles and the keyboard simulation.
    std::uint64_t total_cycles = 0;
    std::uint64_t total_instructions = 0;
    // What 0xC000-0xFFFF reads under rom_map, composed by map_rom_window.
    std::array<std::uint8_t, kRomWindowSize> rom_window{};
};

extern Machine machine;

// Reads and writes of the I/O register file, with their device side effects.
int io_read(int reg);
void io_write(int reg, int value);

// A test program that builds the processor with ZELMORAND_BUS_TRACE defined sees every
// access in bus order through these two functions, which it defines. The emulator is
// built without them: its bus does nothing more.
#ifdef ZELMORAND_BUS_TRACE
void bus_trace_read(int address);
void bus_trace_write(int address, int value);
#endif

ZELMORAND_HOT_INLINE int bus_read(int address) {
    address &= 0xFFFF;
#ifdef ZELMORAND_BUS_TRACE
    bus_trace_read(address);
#endif
    if (address == machine.watch_address) machine.watch_state = 1;
    if (address < machine.ram_size) return machine.memory[address];
    if (address >= kRomWindowBase) return machine.rom_window[address - kRomWindowBase];
    if ((address & 0xFFE0) == kIoBase) return io_read(address & 0x1F);
    return 0;
}

ZELMORAND_HOT_INLINE void bus_write(int address, int value) {
    address &= 0xFFFF;
#ifdef ZELMORAND_BUS_TRACE
    bus_trace_write(address, value);
#endif
    if (address == machine.watch_address) machine.watch_state = 2;
    if (address < machine.ram_size) {
        machine.memory[address] = static_cast<std::uint8_t>(value);
    } else if ((address & 0xFFE0) == kIoBase) {
        io_write(address & 0x1F, value);
    }
}

// Fills rom_window from rom_map and the ROM images in force (the built-in ones, or the
// image files of the working folder that replace them).
void map_rom_window();

// Processor reset: cursor blink restarted, terminal reset, CC = 0xD0, PC from 0xFFFE.
void machine_reset();

// Power-on restart from the settings: ROM and RAM chosen, key table rebuilt, memory
// cleared, I/O registers 0xFF, the remembered tape reopened, processor reset.
void machine_cold_start();
