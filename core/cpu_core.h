// The 6803 instruction interpreter as a record that the run loop keeps in locals: the
// registers live in `cpu` while a run lasts and go back to machine.cpu at its end (and
// whenever the loop calls out of it), so that the compiler keeps them in machine
// registers instead of reloading them after every store to memory. Every memory access
// goes through read and write in the order the instruction makes it: operand bytes
// first, then the data read, then the write, so that watch hits and I/O side effects
// come out right.
//
// cpu_step and cpu_interrupt (core/cpu.h) are this record used for one instruction;
// the run loop of the board instantiates it around its own loop.
#pragma once

#include <array>
#include <cstdint>

#include "core/machine.h"
#include "core/opcodes.h"
#include "core/watch_map.h"

// Cycle counts, taken from the shared opcode table (0 marks an undefined opcode).
constexpr std::array<std::uint8_t, 256> kCycles = [] {
    // Filled at compile time. step() looks up only opcodes that its switch handles, as the others
    // return -1 before the lookup.
    std::array<std::uint8_t, 256> cycles{};
    for (int op = 0; op < 256; ++op) cycles[op] = kOpcodeTable[op].cycles;
    return cycles;
}();

// The flags an operation replaces, as masks for set_flags. Arithmetic and shifts use kNZVC; loads,
// stores, logic, INC and DEC use kNZV and so leave C as it was.
constexpr int kNZVC = kFlagN | kFlagZ | kFlagV | kFlagC;
constexpr int kNZV = kFlagN | kFlagZ | kFlagV;

// Used as a template argument, so the addressing mode is settled at compile time and costs no test
// while an instruction runs.
enum class Mode { immediate, direct, indexed, extended };

// The accumulator rows share their operations between A (rows 0x8-0xB) and B (rows
// 0xC-0xF) in every column except 3, 7 and 0xC-0xF.
#define ACCUMULATOR_OPS(base, reg, mode)                                          \
    case base + 0x0: cpu.reg = byte(op_sub(cpu.reg, operand8<mode>(), 0)); break; \
    case base + 0x1: op_sub(cpu.reg, operand8<mode>(), 0); break;                 \
    case base + 0x2: {                                                            \
        int m = operand8<mode>();                                                 \
        cpu.reg = byte(op_sub(cpu.reg, m, carry()));                              \
        break;                                                                    \
    }                                                                             \
    case base + 0x4: cpu.reg = byte(op_logic(cpu.reg & operand8<mode>())); break; \
    case base + 0x5: op_logic(cpu.reg& operand8<mode>()); break;                  \
    case base + 0x6: cpu.reg = byte(op_logic(operand8<mode>())); break;           \
    case base + 0x8: cpu.reg = byte(op_logic(cpu.reg ^ operand8<mode>())); break; \
    case base + 0x9: {                                                            \
        int m = operand8<mode>();                                                 \
        cpu.reg = byte(op_add(cpu.reg, m, carry()));                              \
        break;                                                                    \
    }                                                                             \
    case base + 0xA: cpu.reg = byte(op_logic(cpu.reg | operand8<mode>())); break; \
    case base + 0xB:                                                              \
        cpu.reg = byte(op_add(cpu.reg, operand8<mode>(), 0));                     \
        break;

// Column 7 is separate because a store has no immediate form: it is expanded only for the direct,
// indexed and extended rows. The address is fetched first, then the flags are set from the
// register, then the write happens.
#define STORE_OPS(base, reg, mode)               \
    case base + 0x7: {                           \
        int address = effective_address<mode>(); \
        op_logic(cpu.reg);                       \
        write(address, cpu.reg);                 \
        break;                                   \
    }

// value is evaluated once into v, after the operand bytes are fetched, because both the flags and
// the write need it.
#define STORE16(opcode, value, mode)             \
    case opcode: {                               \
        int address = effective_address<mode>(); \
        int v = (value);                         \
        op_load16(v);                            \
        write16(address, v);                     \
        break;                                   \
    }

// Most columns read, change and write back through modify_memory. Three do not: 0xD only reads,
// 0xE takes the address itself as the new PC, and 0xF writes zero without reading the old byte, so
// no read reaches the bus.
#define MEMORY_OPS(base, mode)                                            \
    case base + 0x0: modify_memory<mode, &BasicCpuCore::op_neg>(); break; \
    case base + 0x3: modify_memory<mode, &BasicCpuCore::op_com>(); break; \
    case base + 0x4: modify_memory<mode, &BasicCpuCore::op_lsr>(); break; \
    case base + 0x6: modify_memory<mode, &BasicCpuCore::op_ror>(); break; \
    case base + 0x7: modify_memory<mode, &BasicCpuCore::op_asr>(); break; \
    case base + 0x8: modify_memory<mode, &BasicCpuCore::op_asl>(); break; \
    case base + 0x9: modify_memory<mode, &BasicCpuCore::op_rol>(); break; \
    case base + 0xA: modify_memory<mode, &BasicCpuCore::op_dec>(); break; \
    case base + 0xC: modify_memory<mode, &BasicCpuCore::op_inc>(); break; \
    case base + 0xD: op_tst(read(effective_address<mode>())); break;      \
    case base + 0xE: cpu.pc = word(effective_address<mode>()); break;     \
    case base + 0xF: {                                                    \
        int address = effective_address<mode>();                          \
        set_flags(kNZVC, kFlagZ);                                         \
        write(address, 0);                                                \
        break;                                                            \
    }

// The same operations as in MEMORY_OPS, applied to an accumulator. There is no column 0xE, since a
// register has no address to jump to.
#define REGISTER_OPS(base, reg)                              \
    case base + 0x0: cpu.reg = byte(op_neg(cpu.reg)); break; \
    case base + 0x3: cpu.reg = byte(op_com(cpu.reg)); break; \
    case base + 0x4: cpu.reg = byte(op_lsr(cpu.reg)); break; \
    case base + 0x6: cpu.reg = byte(op_ror(cpu.reg)); break; \
    case base + 0x7: cpu.reg = byte(op_asr(cpu.reg)); break; \
    case base + 0x8: cpu.reg = byte(op_asl(cpu.reg)); break; \
    case base + 0x9: cpu.reg = byte(op_rol(cpu.reg)); break; \
    case base + 0xA: cpu.reg = byte(op_dec(cpu.reg)); break; \
    case base + 0xC: cpu.reg = byte(op_inc(cpu.reg)); break; \
    case base + 0xD: op_tst(cpu.reg); break;                 \
    case base + 0xF:                                         \
        cpu.reg = 0;                                         \
        set_flags(kNZVC, kFlagZ);                            \
        break;

// The bus as the processor sees it during a run: the RAM size and the watched address
// do not change while instructions execute, so they are read once. kWatchMap adds the
// debugger's map of watched addresses to every access (core/watch_map.h); the usual
// core, CpuCore, is made without it.
template <bool kWatchMap>
struct BasicCpuCore {
    // The working copy of the registers. Between construction or load() and the next store(),
    // machine.cpu is out of date, and code outside the core that looks at it sees old values.
    Cpu6803 cpu;
    // Read only at construction: load() refreshes the registers and the watched address but not
    // this, so a core built earlier goes on with the old RAM size.
    int ram_size;
    int watch_address;

    explicit BasicCpuCore(const Machine& m)
        : cpu(m.cpu), ram_size(m.ram_size), watch_address(m.watch_address) {}

    // The registers back into the machine, and from it (after code outside the loop
    // may have changed them).
    void store() const { machine.cpu = cpu; }
    // Overwrites the working copy, so registers changed since the last store() are lost unless
    // store() is called before the outside code runs.
    void load() {
        cpu = machine.cpu;
        watch_address = machine.watch_address;
    }

    // The mask keeps the map index within 64K when read16 is given 0xFFFF and asks for 0x10000 as
    // its second byte. The bus function receives the address as given.
    ZELMORAND_HOT_INLINE int read(int address) {
        if constexpr (kWatchMap) watch_map_touch(address & 0xFFFF, kWatchMapRead);
        return bus_read_with(address, ram_size, watch_address);
    }
    ZELMORAND_HOT_INLINE void write(int address, int value) {
        if constexpr (kWatchMap) watch_map_touch(address & 0xFFFF, kWatchMapWrite);
        bus_write_with(address, value, ram_size, watch_address);
    }

    // ---- memory and instruction stream ----------------------------------------------------

    ZELMORAND_HOT_INLINE int fetch8() {
        // Instruction bytes go through read like data, so a watch can also be hit by a fetch. The
        // cast below wraps PC from 0xFFFF to 0.
        int value = read(cpu.pc);
        cpu.pc = static_cast<std::uint16_t>(cpu.pc + 1);
        return value;
    }

    ZELMORAND_HOT_INLINE int fetch16() {
        // The high byte is read in a statement of its own because C++ does not fix the order in
        // which the operands of | are evaluated. In one expression the two fetches could swap and
        // exchange the bytes. read16 and pull16 do the same for that reason.
        int high = fetch8();
        return (high << 8) | fetch8();
    }

    ZELMORAND_HOT_INLINE int read16(int address) {
        int high = read(address);
        return (high << 8) | read(address + 1);
    }

    ZELMORAND_HOT_INLINE void write16(int address, int value) {
        write(address, (value >> 8) & 0xFF);
        write(address + 1, value & 0xFF);
    }

    // SP points at the next free byte: a push writes first and then moves down, and pull8 moves up
    // before it reads. Both wrap at 16 bits.
    ZELMORAND_HOT_INLINE void push8(int value) {
        write(cpu.sp, value);
        cpu.sp = static_cast<std::uint16_t>(cpu.sp - 1);
    }

    ZELMORAND_HOT_INLINE int pull8() {
        cpu.sp = static_cast<std::uint16_t>(cpu.sp + 1);
        return read(cpu.sp);
    }

    // The low byte goes first so that the word lies in memory high byte first. With SP at 0x01FF,
    // pushing 0x1234 puts 0x34 at 0x01FF and 0x12 at 0x01FE and leaves SP at 0x01FD; pull16 then
    // meets the high byte first.
    ZELMORAND_HOT_INLINE void push16(int value) {
        push8(value & 0xFF);
        push8((value >> 8) & 0xFF);
    }

    ZELMORAND_HOT_INLINE int pull16() {
        int high = pull8();
        return (high << 8) | pull8();
    }

    // ---- addressing modes -----------------------------------------------------------------

    template <Mode mode>
    ZELMORAND_HOT_INLINE int effective_address() {
        // One operand byte is the whole address, so direct mode reaches 0x0000 to 0x00FF.
        if constexpr (mode == Mode::direct) return fetch8();
        // The offset is unsigned and the sum wraps: X = 0xFFF0 with offset 0x20 gives 0x0010.
        if constexpr (mode == Mode::indexed) return (cpu.x + fetch8()) & 0xFFFF;
        if constexpr (mode == Mode::extended) return fetch16();
        return 0;
    }

    template <Mode mode>
    ZELMORAND_HOT_INLINE int operand8() {
        // An immediate operand is the instruction byte itself, so effective_address must not be
        // used for it: that would return 0 and leave PC on the operand.
        if constexpr (mode == Mode::immediate) {
            return fetch8();
        } else {
            return read(effective_address<mode>());
        }
    }

    template <Mode mode>
    ZELMORAND_HOT_INLINE int operand16() {
        if constexpr (mode == Mode::immediate) {
            return fetch16();
        } else {
            return read16(effective_address<mode>());
        }
    }

    // ---- condition codes ------------------------------------------------------------------

    ZELMORAND_HOT_INLINE int nz8(int s) {
        // Takes the raw result, before it is cut to 8 bits. The shift brings bit 7 to the place of
        // N, and the mask makes 0x100 count as zero, as the byte kept from it is.
        return ((s >> 4) & kFlagN) | ((s & 0xFF) == 0 ? kFlagZ : 0);
    }
    ZELMORAND_HOT_INLINE int nz16(int s) {
        // As nz8, but the sign is bit 15, four places further for the shift.
        return ((s >> 12) & kFlagN) | ((s & 0xFFFF) == 0 ? kFlagZ : 0);
    }

    // flags must lie within mask. Only the bits in mask are cleared first, so a bit outside it
    // would be ORed in and could never clear the old one.
    ZELMORAND_HOT_INLINE void set_flags(int mask, int flags) {
        cpu.cc = static_cast<std::uint8_t>((cpu.cc & ~mask) | flags);
    }

    // The result is 0 or 1, since C is the lowest bit of cc; the arithmetic adds it and the
    // rotates shift it without converting it.
    ZELMORAND_HOT_INLINE int carry() { return cpu.cc & kFlagC; }

    // ---- 8-bit operations: r register operand, m memory or immediate operand ------------------

    ZELMORAND_HOT_INLINE int op_add(int r, int m, int carry_in) {
        // s keeps the ninth bit for C. In r ^ m ^ s bit 4 is the carry out of the low digit, which
        // becomes H. V is set when both operands have the same sign and the result has the other:
        // 0x7F + 0x01 = 0x80 sets H, N and V and clears Z and C.
        int s = r + m + carry_in;
        int flags = (((r ^ m ^ s) & 0x10) << 1) | nz8(s) | (((~(r ^ m) & (r ^ s)) >> 6) & kFlagV) |
                    ((s >> 8) & kFlagC);
        set_flags(kFlagH | kNZVC, flags);
        return s & 0xFF;
    }

    ZELMORAND_HOT_INLINE int op_sub(int r, int m, int carry_in) {
        // A borrow makes s negative, and its sign extension puts a 1 in bit 8, which becomes C:
        // 0x10 - 0x20 is -0x10, giving 0xF0 with N and C set and V clear. H is left alone, unlike
        // in op_add.
        int s = r - m - carry_in;
        int flags = nz8(s) | ((((r ^ m) & (r ^ s)) >> 6) & kFlagV) | ((s >> 8) & kFlagC);
        set_flags(kNZVC, flags);
        return s & 0xFF;
    }

    ZELMORAND_HOT_INLINE int op_logic(int s) {
        // V always ends up clear, because nz8 never supplies it although the mask includes it.
        // Loads, stores and transfers such as TAB use this too.
        set_flags(kNZV, nz8(s));
        return s;
    }

    ZELMORAND_HOT_INLINE int op_com(int m) {
        int s = ~m & 0xFF;
        // C is set whatever the operand, and V is cleared.
        set_flags(kNZVC, nz8(s) | kFlagC);
        return s;
    }

    ZELMORAND_HOT_INLINE int op_neg(int m) {
        int s = -m & 0xFF;
        // V marks 0x80, whose negative does not fit and comes out as 0x80 again. C is the borrow
        // of 0 - m, so it is clear only for m = 0.
        set_flags(kNZVC, nz8(s) | (m == 0x80 ? kFlagV : 0) | (m != 0 ? kFlagC : 0));
        return s;
    }

    ZELMORAND_HOT_INLINE int op_inc(int m) {
        int s = (m + 1) & 0xFF;
        // C is not in the mask, so a loop may count with INC or DEC while it carries C from one
        // byte of a longer sum to the next. V marks the step from 0x7F to 0x80.
        set_flags(kNZV, nz8(s) | (m == 0x7F ? kFlagV : 0));
        return s;
    }

    ZELMORAND_HOT_INLINE int op_dec(int m) {
        int s = (m - 1) & 0xFF;
        set_flags(kNZV, nz8(s) | (m == 0x80 ? kFlagV : 0));
        return s;
    }

    // Shifts and rotates: V = N xor C of the new values (LSR: N = 0, so V = C).
    ZELMORAND_HOT_INLINE int shift_flags(int s, int c) {
        // s must already be cut to 8 bits and c must be 0 or 1. N is brought down to bit 0,
        // compared with c, and moved up to V. ASL of 0x40 gives s = 0x80 and c = 0, so N and V are
        // set.
        int n = (s >> 4) & kFlagN;
        int v = ((n >> 3) ^ c) << 1;
        return n | ((s & 0xFF) == 0 ? kFlagZ : 0) | v | c;
    }

    ZELMORAND_HOT_INLINE int op_asl(int m) {
        int s = (m << 1) & 0xFF;
        set_flags(kNZVC, shift_flags(s, m >> 7));
        return s;
    }

    ZELMORAND_HOT_INLINE int op_asr(int m) {
        // The old sign bit is put back, so a negative value stays negative: 0x81 becomes 0xC0 with
        // C set.
        int s = (m >> 1) | (m & 0x80);
        set_flags(kNZVC, shift_flags(s, m & 1));
        return s;
    }

    ZELMORAND_HOT_INLINE int op_lsr(int m) {
        int s = m >> 1;
        set_flags(kNZVC, shift_flags(s, m & 1));
        return s;
    }

    ZELMORAND_HOT_INLINE int op_rol(int m) {
        // The old C enters at the bottom and must be read before set_flags replaces it with the
        // bit shifted out: 0x80 with C set becomes 0x01, and C stays set.
        int s = ((m << 1) | carry()) & 0xFF;
        set_flags(kNZVC, shift_flags(s, m >> 7));
        return s;
    }

    ZELMORAND_HOT_INLINE int op_ror(int m) {
        // The old C enters as bit 7: 0x01 with C set becomes 0x80, with C set again from the bit
        // shifted out.
        int s = (m >> 1) | (carry() << 7);
        set_flags(kNZVC, shift_flags(s, m & 1));
        return s;
    }

    // Clears C as well as V, which sets it apart from op_logic.
    ZELMORAND_HOT_INLINE void op_tst(int m) { set_flags(kNZVC, nz8(m)); }

    // ---- 16-bit operations ----------------------------------------------------------------

    ZELMORAND_HOT_INLINE int d_register() { return (cpu.a << 8) | cpu.b; }

    ZELMORAND_HOT_INLINE void set_d(int value) {
        cpu.a = static_cast<std::uint8_t>(value >> 8);
        cpu.b = static_cast<std::uint8_t>(value);
    }

    ZELMORAND_HOT_INLINE int op_add16(int r, int m) {
        int s = r + m;
        // The same formulas as for 8 bits with the sign at bit 15 and the carry at bit 16, hence
        // the shifts by 14 and 16. H is not touched.
        set_flags(kNZVC, nz16(s) | (((~(r ^ m) & (r ^ s)) >> 14) & kFlagV) | ((s >> 16) & kFlagC));
        return s & 0xFFFF;
    }

    ZELMORAND_HOT_INLINE int op_sub16(int r, int m) {
        // r and m are unsigned 16-bit values, so s is negative exactly when there is a borrow.
        // 0x8000 - 0x0001 = 0x7FFF sets V and leaves C clear.
        int s = r - m;
        set_flags(kNZVC, nz16(s) | ((((r ^ m) & (r ^ s)) >> 14) & kFlagV) | ((s >> 16) & kFlagC));
        return s & 0xFFFF;
    }

    ZELMORAND_HOT_INLINE int op_load16(int value) {
        set_flags(kNZV, nz16(value));
        return value;
    }

    // ---- branches, stacking ---------------------------------------------------------------

    ZELMORAND_HOT_INLINE void branch(bool taken) {
        if (taken) {
            // The offset is signed and counts from the byte after it. With the offset byte at
            // 0x0101 holding 0xFE, PC becomes 0x0102 - 2 = 0x0100, the branch itself.
            int offset = static_cast<std::int8_t>(read(cpu.pc));
            cpu.pc = static_cast<std::uint16_t>(cpu.pc + 1 + offset);
        } else {
            // The offset is stepped over without being read, so a branch not taken causes no bus
            // access or watch hit for it.
            cpu.pc = static_cast<std::uint16_t>(cpu.pc + 1);
        }
    }

    // True when at least one flag of the mask is set; the branches on C or Z together rely on
    // this.
    ZELMORAND_HOT_INLINE bool flag(int mask) { return (cpu.cc & mask) != 0; }
    ZELMORAND_HOT_INLINE bool n_xor_v() { return flag(kFlagN) != flag(kFlagV); }

    // Seven bytes, with the condition codes on top. return_from_interrupt pulls them in exactly
    // the reverse order, so a change to one must be matched in the other.
    void stack_registers() {
        push16(cpu.pc);
        push16(cpu.x);
        push8(cpu.a);
        push8(cpu.b);
        push8(cpu.cc);
    }

    void enter_vector(int vector) {
        stack_registers();
        cpu.cc = static_cast<std::uint8_t>(cpu.cc | kFlagI);
        cpu.pc = static_cast<std::uint16_t>(read16(vector));
    }

    void return_from_interrupt() {
        cpu.cc = static_cast<std::uint8_t>(pull8());
        cpu.b = static_cast<std::uint8_t>(pull8());
        cpu.a = static_cast<std::uint8_t>(pull8());
        cpu.x = static_cast<std::uint16_t>(pull16());
        cpu.pc = static_cast<std::uint16_t>(pull16());
    }

    // Corrects A after an addition of two packed decimal bytes, using the H and C that op_add
    // left. 0x19 + 0x28 = 0x41 with H set, and adding 0x06 gives 0x47.
    void decimal_adjust() {
        int a = cpu.a;
        int t = a;
        if (flag(kFlagH) || (a & 0x0F) > 9) t += 0x06;
        // Tests t after the low correction, because that may carry into the high digit: 0x9A
        // becomes 0xA0, which then gets 0x60 and ends as 0x00 with C set.
        if (flag(kFlagC) || (t & 0xF0) > 0x90) t += 0x60;
        cpu.a = static_cast<std::uint8_t>(t);
        // A carry from the addition is kept even when the correction produces none, so that the
        // next pair of digits receives it.
        int c = carry() | ((t >> 8) & 1);
        int n = (cpu.a >> 4) & kFlagN;
        int v = ((n >> 3) ^ c) << 1;
        set_flags(kNZVC, n | (cpu.a == 0 ? kFlagZ : 0) | v | c);
    }

    // Read-modify-write on memory (rows 0x6 and 0x7).
    template <Mode mode, int (BasicCpuCore::*operation)(int)>
    ZELMORAND_HOT_INLINE void modify_memory() {
        // The address is worked out once, because doing so consumes operand bytes; the read and
        // the write then share it.
        int address = effective_address<mode>();
        write(address, (this->*operation)(read(address)));
    }

    ZELMORAND_HOT_INLINE std::uint8_t byte(int v) { return static_cast<std::uint8_t>(v); }
    ZELMORAND_HOT_INLINE std::uint16_t word(int v) { return static_cast<std::uint16_t>(v); }

    // Each case fetches its own operands through the helpers, so PC ends at the next instruction
    // or at the target of a jump. The work is done on the local registers; the caller stores them.
    ZELMORAND_HOT_INLINE int step() {
        const int opcode = fetch8();
        switch (opcode) {
            // ---- inherent: flags and register transfers ----
            case 0x01: break;  // NOP
            case 0x04: {       // LSRD
                int d = d_register();
                int s = d >> 1;
                set_d(s);
                int c = d & 1;
                // N is always 0 after this shift, so V equals C and both come from the bit shifted
                // out: D = 0x0001 gives 0 with Z, V and C set.
                set_flags(kNZVC, nz16(s) | (c << 1) | c);
                break;
            }
            case 0x05: {  // ASLD
                int d = d_register();
                int s = (d << 1) & 0xFFFF;
                set_d(s);
                int c = d >> 15;
                int n = (s >> 12) & kFlagN;
                // V is N xor C as in shift_flags, computed here because that function looks at
                // 8-bit results only.
                set_flags(kNZVC, nz16(s) | (((n >> 3) ^ c) << 1) | c);
                break;
            }
            case 0x06: cpu.cc = cpu.a; break;  // TAP
            case 0x07: cpu.a = cpu.cc; break;  // TPA
            case 0x08:                         // INX
                cpu.x = word(cpu.x + 1);
                // Only Z changes, so a loop may step X without disturbing a carry.
                set_flags(kFlagZ, cpu.x == 0 ? kFlagZ : 0);
                break;
            case 0x09:  // DEX
                cpu.x = word(cpu.x - 1);
                set_flags(kFlagZ, cpu.x == 0 ? kFlagZ : 0);
                break;
            case 0x0A: set_flags(kFlagV, 0); break;                   // CLV
            case 0x0B: set_flags(kFlagV, kFlagV); break;              // SEV
            case 0x0C: set_flags(kFlagC, 0); break;                   // CLC
            case 0x0D: set_flags(kFlagC, kFlagC); break;              // SEC
            case 0x0E: set_flags(kFlagI, 0); break;                   // CLI
            case 0x0F: set_flags(kFlagI, kFlagI); break;              // SEI
            case 0x10: cpu.a = byte(op_sub(cpu.a, cpu.b, 0)); break;  // SBA
            case 0x11: op_sub(cpu.a, cpu.b, 0); break;                // CBA
            case 0x16: cpu.b = byte(op_logic(cpu.a)); break;          // TAB
            case 0x17: cpu.a = byte(op_logic(cpu.b)); break;          // TBA
            case 0x19: decimal_adjust(); break;                       // DAA
            case 0x1B:
                cpu.a = byte(op_add(cpu.a, cpu.b, 0));
                break;  // ABA

            // ---- relative branches ----
            case 0x20: branch(true); break;
            case 0x21: branch(false); break;
            // Unsigned comparisons: after a subtraction C means lower and Z means equal, so this
            // one asks for strictly higher.
            case 0x22: branch(!flag(kFlagC | kFlagZ)); break;
            case 0x23: branch(flag(kFlagC | kFlagZ)); break;
            case 0x24: branch(!flag(kFlagC)); break;
            case 0x25: branch(flag(kFlagC)); break;
            case 0x26: branch(!flag(kFlagZ)); break;
            case 0x27: branch(flag(kFlagZ)); break;
            case 0x28: branch(!flag(kFlagV)); break;
            case 0x29: branch(flag(kFlagV)); break;
            case 0x2A: branch(!flag(kFlagN)); break;
            case 0x2B: branch(flag(kFlagN)); break;
            // The four cases after BMI compare signed values, where N differing from V means less.
            // Comparing 0x80 with 0x01 gives 0x7F with V set and N clear, so -128 counts as less
            // than 1.
            case 0x2C: branch(!n_xor_v()); break;
            case 0x2D: branch(n_xor_v()); break;
            case 0x2E: branch(!flag(kFlagZ) && !n_xor_v()); break;
            case 0x2F: branch(flag(kFlagZ) || n_xor_v()); break;

            // ---- stack and subroutines ----
            case 0x30: cpu.x = word(cpu.sp + 1); break;     // TSX
            case 0x31: cpu.sp = word(cpu.sp + 1); break;    // INS
            case 0x32: cpu.a = byte(pull8()); break;        // PULA
            case 0x33: cpu.b = byte(pull8()); break;        // PULB
            case 0x34: cpu.sp = word(cpu.sp - 1); break;    // DES
            // The mirror of TSX, which adds one: X addresses the last byte pushed, while SP points
            // one below it.
            case 0x35: cpu.sp = word(cpu.x - 1); break;     // TXS
            case 0x36: push8(cpu.a); break;                 // PSHA
            case 0x37: push8(cpu.b); break;                 // PSHB
            case 0x38: cpu.x = word(pull16()); break;       // PULX
            case 0x39: cpu.pc = word(pull16()); break;      // RTS
            // B is added as an unsigned value, and no flag changes.
            case 0x3A: cpu.x = word(cpu.x + cpu.b); break;  // ABX
            case 0x3B: return_from_interrupt(); break;      // RTI
            case 0x3C: push16(cpu.x); break;                // PSHX
            case 0x3D: {                                    // MUL
                set_d(cpu.a * cpu.b);
                // Must follow set_d, since cpu.b is now the low byte of the product. C is its top
                // bit, so adding C to A rounds the product to its high byte: 0x10 * 0x08 = 0x0080
                // sets C.
                set_flags(kFlagC, (cpu.b >> 7) & kFlagC);
                break;
            }
            case 0x3E: break;  // WAI: nothing waits here
            case 0x3F:
                // Does not test I, unlike interrupt(). PC is already past the opcode, so the
                // return continues after it.
                enter_vector(0xFFFA);
                break;  // SWI

                // ---- accumulators and memory ----
                REGISTER_OPS(0x40, a)
                REGISTER_OPS(0x50, b)
                MEMORY_OPS(0x60, Mode::indexed)
                MEMORY_OPS(0x70, Mode::extended)

                ACCUMULATOR_OPS(0x80, a, Mode::immediate)
                ACCUMULATOR_OPS(0x90, a, Mode::direct)
                ACCUMULATOR_OPS(0xA0, a, Mode::indexed)
                ACCUMULATOR_OPS(0xB0, a, Mode::extended)
                ACCUMULATOR_OPS(0xC0, b, Mode::immediate)
                ACCUMULATOR_OPS(0xD0, b, Mode::direct)
                ACCUMULATOR_OPS(0xE0, b, Mode::indexed)
                ACCUMULATOR_OPS(0xF0, b, Mode::extended)

                STORE_OPS(0x90, a, Mode::direct)
                STORE_OPS(0xA0, a, Mode::indexed)
                STORE_OPS(0xB0, a, Mode::extended)
                STORE_OPS(0xD0, b, Mode::direct)
                STORE_OPS(0xE0, b, Mode::indexed)
                STORE_OPS(0xF0, b, Mode::extended)

            case 0x83: set_d(op_sub16(d_register(), operand16<Mode::immediate>())); break;  // SUBD
            case 0x93: set_d(op_sub16(d_register(), operand16<Mode::direct>())); break;
            case 0xA3: set_d(op_sub16(d_register(), operand16<Mode::indexed>())); break;
            case 0xB3: set_d(op_sub16(d_register(), operand16<Mode::extended>())); break;
            case 0xC3: set_d(op_add16(d_register(), operand16<Mode::immediate>())); break;  // ADDD
            case 0xD3: set_d(op_add16(d_register(), operand16<Mode::direct>())); break;
            case 0xE3: set_d(op_add16(d_register(), operand16<Mode::indexed>())); break;
            case 0xF3: set_d(op_add16(d_register(), operand16<Mode::extended>())); break;

            // CPX is a subtraction whose result is dropped; it sets all of N, Z, V and C, so
            // signed and unsigned branches work after it.
            case 0x8C: op_sub16(cpu.x, operand16<Mode::immediate>()); break;  // CPX
            case 0x9C: op_sub16(cpu.x, operand16<Mode::direct>()); break;
            case 0xAC: op_sub16(cpu.x, operand16<Mode::indexed>()); break;
            case 0xBC: op_sub16(cpu.x, operand16<Mode::extended>()); break;

            case 0x8D: {  // BSR
                // The offset is fetched before the push so that the stacked PC is the return
                // address. A BSR at 0x0200 with offset 0x10 stacks 0x0202 and goes to 0x0212.
                int offset = static_cast<std::int8_t>(fetch8());
                push16(cpu.pc);
                cpu.pc = word(cpu.pc + offset);
                break;
            }
            case 0x9D: {  // JSR
                // The address comes first in each JSR form: reading it moves PC past the operand,
                // and only then is PC the address to return to.
                int address = effective_address<Mode::direct>();
                push16(cpu.pc);
                cpu.pc = word(address);
                break;
            }
            case 0xAD: {
                int address = effective_address<Mode::indexed>();
                push16(cpu.pc);
                cpu.pc = word(address);
                break;
            }
            case 0xBD: {
                int address = effective_address<Mode::extended>();
                push16(cpu.pc);
                cpu.pc = word(address);
                break;
            }

            case 0x8E: cpu.sp = word(op_load16(operand16<Mode::immediate>())); break;  // LDS
            case 0x9E: cpu.sp = word(op_load16(operand16<Mode::direct>())); break;
            case 0xAE: cpu.sp = word(op_load16(operand16<Mode::indexed>())); break;
            case 0xBE: cpu.sp = word(op_load16(operand16<Mode::extended>())); break;
            case 0xCC: set_d(op_load16(operand16<Mode::immediate>())); break;  // LDD
            case 0xDC: set_d(op_load16(operand16<Mode::direct>())); break;
            case 0xEC: set_d(op_load16(operand16<Mode::indexed>())); break;
            case 0xFC: set_d(op_load16(operand16<Mode::extended>())); break;
            case 0xCE: cpu.x = word(op_load16(operand16<Mode::immediate>())); break;  // LDX
            case 0xDE: cpu.x = word(op_load16(operand16<Mode::direct>())); break;
            case 0xEE: cpu.x = word(op_load16(operand16<Mode::indexed>())); break;
            case 0xFE:
                cpu.x = word(op_load16(operand16<Mode::extended>()));
                break;

                // These take whole opcodes instead of a row base, because the column depends on
                // the register: 0xF for SP and X, 0xD for D.
                STORE16(0x9F, cpu.sp, Mode::direct)  // STS
                STORE16(0xAF, cpu.sp, Mode::indexed)
                STORE16(0xBF, cpu.sp, Mode::extended)
                STORE16(0xDD, d_register(), Mode::direct)  // STD
                STORE16(0xED, d_register(), Mode::indexed)
                STORE16(0xFD, d_register(), Mode::extended)
                STORE16(0xDF, cpu.x, Mode::direct)  // STX
                STORE16(0xEF, cpu.x, Mode::indexed)
                STORE16(0xFF, cpu.x, Mode::extended)

            default: return -1;  // undefined: only PC has moved
        }
        // The count depends on the opcode alone, so a branch costs the same whether taken or not.
        return kCycles[opcode];
    }

    // Maskable interrupt through the vector at 0xFFF0 + offset; dropped while I is set.
    void interrupt(int vector_offset) {
        // Nothing remembers a dropped request, so the caller has to raise it again if it still
        // matters.
        if (cpu.cc & kFlagI) return;
        enter_vector(0xFFF0 + vector_offset);
    }
};

using CpuCore = BasicCpuCore<false>;
using WatchingCpuCore = BasicCpuCore<true>;

#undef ACCUMULATOR_OPS
#undef STORE_OPS
#undef STORE16
#undef MEMORY_OPS
#undef REGISTER_OPS
