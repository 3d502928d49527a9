/*
 * Runs single ROM routines on the emulated machine as if they were functions. A test's operands
 * are written to fixed RAM slots, loaded into FAC and ARG by the ROM's own load routines, and the
 * result comes back through FP_STFAC, so each operation is several separate calls that share the
 * machine's memory. Everything goes through call, which steps the CPU until the program counter
 * reaches a known address or a limit is hit. start must have run first, since it picks the ROM
 * whose symbols are looked up.
 */
#include "tests/firmware/fp/fp_harness.h"

#include <algorithm>

#include "board/machine_config.h"
#include "board/power.h"
#include "board/rom_images.h"
#include "core/cpu.h"
#include "core/headless_host.h"
#include "core/machine.h"
#include "tests/support/emulation_reset.h"

namespace {

constexpr int kSentinel = 0x7F00;  // RAM holding no code: reaching it means RTS
constexpr int kStackTop = 0x01FF;

// The error entries a call may end in, looked up once for each BASIC.
struct ErrorEntries {
    int overflow;
    int divzero;
    int illqty;
};

ErrorEntries find_error_entries(RomId id) {
    return {rom_symbol(id, "ERR_OVERFLOW"), rom_symbol(id, "ERR_DIVZERO"),
            rom_symbol(id, "ERR_ILLQTY")};
}

// Both sets are looked up on the first call and then kept, as call needs them for each routine it
// runs.
const ErrorEntries& error_entries(RomId id) {
    static const ErrorEntries basic14k = find_error_entries(RomId::basic14k);
    static const ErrorEntries basic8k = find_error_entries(RomId::basic8k);
    return id == RomId::basic14k ? basic14k : basic8k;
}

}  // namespace

const char* outcome_name(Outcome o) {
    switch (o) {
        case Outcome::returned: return "returned";
        case Outcome::overflow: return "ERR_OVERFLOW";
        case Outcome::divzero: return "ERR_DIVZERO";
        case Outcome::illqty: return "ERR_ILLQTY";
        case Outcome::timeout: return "cycle bound";
        case Outcome::bad_opcode: return "undefined opcode";
    }
    return "?";
}

void FpMachine::SetUp() {
    start(RomId::basic14k);
}

// rom must be set before anything is called, because symbol and call look up addresses through it,
// and the settings must be in place before the cold start that applies them.
void FpMachine::start(RomId id) {
    rom = id;
    reset_emulation();
    machine_config.basic_setting = id == RomId::basic14k ? 1 : 0;
    machine_config.ram_setting = 1;
    machine_cold_start();
    ASSERT_EQ(machine.rom_map, machine_config.basic_setting);
    // RND's seed (the 8K BASIC's cold start sets it itself, without a routine of its own).
    if (id == RomId::basic14k) call("FP_RNDINIT");
}

int FpMachine::symbol(std::string_view name) {
    int value = rom_symbol(rom, name);
    EXPECT_GE(value, 0) << "the ROM has no symbol " << name;
    return value;
}

// Ends with the outcome of whichever address is reached first. An unknown name leaves the default
// outcome, timeout, besides failing the test.
CallResult FpMachine::call(std::string_view name, int a, int b, int x, long max_cycles) {
    const ErrorEntries& errors = error_entries(rom);
    const int overflow = errors.overflow;
    const int divzero = errors.divzero;
    const int illqty = errors.illqty;
    CallResult r;
    int entry = symbol(name);
    if (entry < 0) return r;
    Cpu6803& cpu = machine.cpu;
    cpu.a = static_cast<std::uint8_t>(a);
    cpu.b = static_cast<std::uint8_t>(b);
    cpu.x = static_cast<std::uint16_t>(x);
    // Sets the interrupt mask and clears the arithmetic flags, so that maskable interrupts cannot
    // break into the routine or add to its cycles.
    cpu.cc = 0xD0;
    machine.memory[kStackTop] = kSentinel & 0xFF;  // pushed low byte first
    machine.memory[kStackTop - 1] = kSentinel >> 8;
    // The stack pointer names the next free byte, so with the return address at 0x01FE and 0x01FF
    // it starts at 0x01FD. RTS takes both bytes and leaves it at 0x01FF, which is checked after
    // the loop.
    cpu.sp = kStackTop - 2;
    cpu.pc = static_cast<std::uint16_t>(entry);
    while (true) {
        if (cpu.pc == kSentinel) {
            r.outcome = Outcome::returned;
            break;
        }
        if (cpu.pc == overflow) {
            r.outcome = Outcome::overflow;
            break;
        }
        if (cpu.pc == divzero) {
            r.outcome = Outcome::divzero;
            break;
        }
        if (cpu.pc == illqty) {
            r.outcome = Outcome::illqty;
            break;
        }
        if (r.cycles > max_cycles) {
            r.outcome = Outcome::timeout;
            break;
        }
        // Sampled before each instruction: a stack pointer of 0x01F9 means 4 bytes in use below
        // the return address.
        r.stack_bytes = std::max(r.stack_bytes, kStackTop - 2 - cpu.sp);
        int n = cpu_step();
        if (n < 0) {
            r.outcome = Outcome::bad_opcode;
            break;
        }
        r.cycles += n;
    }
    // Only a plain return has to balance the stack; a call stopped at an error entry may still
    // have data on it.
    if (r.outcome == Outcome::returned) {
        EXPECT_EQ(cpu.sp, kStackTop) << name << " left the stack unbalanced";
    }
    r.a = cpu.a;
    r.b = cpu.b;
    r.x = cpu.x;
    r.cc = cpu.cc;
    return r;
}

void FpMachine::put(int address, const Packed& p) {
    for (int i = 0; i < 5; ++i) machine.memory[address + i] = p[i];
}

Packed FpMachine::get(int address) const {
    Packed p;
    for (int i = 0; i < 5; ++i) p[i] = machine.memory[address + i];
    return p;
}

void FpMachine::load_fac(const Packed& p) {
    put(kFacSlot, p);
    call("FP_LDFAC", 0, 0, kFacSlot);
}

void FpMachine::load_arg(const Packed& p) {
    put(kArgSlot, p);
    call("FP_LDARG", 0, 0, kArgSlot);
}

Packed FpMachine::fac() {
    call("FP_STFAC", 0, 0, kOutSlot);
    return get(kOutSlot);
}

FpMachine::OpResult FpMachine::binary(std::string_view name, const Packed& arg,
                                      const Packed& fac_value) {
    load_arg(arg);
    load_fac(fac_value);
    CallResult r = call(name);
    OpResult out{r.outcome, r.cycles, Packed{}};
    // FAC is read only after a normal return, otherwise value stays zero. r already holds the
    // outcome and cycles, so the extra call does not alter them.
    if (r.outcome == Outcome::returned) out.value = fac();
    return out;
}

FpMachine::OpResult FpMachine::unary(std::string_view name, const Packed& fac_value) {
    load_fac(fac_value);
    CallResult r = call(name);
    OpResult out{r.outcome, r.cycles, Packed{}};
    if (r.outcome == Outcome::returned) out.value = fac();
    return out;
}

void FpMachine::put_text(int address, std::string_view text) {
    for (char c : text) machine.memory[address++] = static_cast<std::uint8_t>(c);
    machine.memory[address] = 0;
}

std::string FpMachine::get_text(int address) const {
    std::string text;
    // The limit of 64 characters ends the loop when the terminating zero is absent.
    while (machine.memory[address] != 0 && text.size() < 64)
        text += static_cast<char>(machine.memory[address++]);
    return text;
}

Packed P(double v) {
    std::optional<Packed> p = from_double(v);
    EXPECT_TRUE(p.has_value()) << v << " is too large for a packed number";
    // A number that is too large fails the test but still yields zero, so the caller can carry on.
    return p.value_or(Packed{});
}
