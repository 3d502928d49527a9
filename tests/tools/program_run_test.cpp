// Small programs assembled from source and run on the emulated processor: the results
// in memory show that labels, page-0 variables, local labels, branches and data came
// out where the code expects them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/cpu.h"
#include "tests/tools/asm_test_support.h"
#include "tests/tools/machine_support.h"

namespace {

// Runs from START until PC reaches DONE; false if it takes too long or meets an
// undefined opcode.
bool run_to_done(const Assembly& assembly) {
    machine.cpu.pc = static_cast<std::uint16_t>(symbol_value(assembly, "START"));
    // kMultiply loads its own stack pointer, but kCopy does not, and its JSR needs RAM to push the
    // return address to.
    machine.cpu.sp = 0x7F00;
    int done = symbol_value(assembly, "DONE");
    for (int steps = 0; steps < 100000; ++steps) {
        // Tested before the step, so the BRA at DONE never runs and a finished program leaves its
        // results as they were.
        if (machine.cpu.pc == done) return true;
        if (cpu_step() < 0) return false;
    }
    return false;
}

// Each of the 16 rounds doubles RESULT and adds MCAND if the bit shifted out of MPLIER is 1. For 3
// * 5 the last three bits are 1, 0, 1 and RESULT goes 3, 6, 15. The second BCC still sees the
// carry of ADDD because STD leaves C alone; INX then takes that carry into the high word.
constexpr const char* kMultiply = R"(
* Shift-and-add multiply: RESULT (32 bits) = MCAND * MPLIER, both unsigned 16 bits.
        ORG $80
MCAND   RMB 2
MPLIER  RMB 2
RESULT  RMB 4
COUNT   RMB 1

        ORG $1000
START   LDS #$7F00
        JSR MUL16
DONE    BRA DONE

MUL16   LDD #0
        STD RESULT
        STD RESULT+2
        LDAB #16
        STAB COUNT
.loop   ASL RESULT+3          ; result <<= 1
        ROL RESULT+2
        ROL RESULT+1
        ROL RESULT
        ASL MPLIER+1          ; next multiplier bit into C, high bit first
        ROL MPLIER
        BCC .next
        LDD RESULT+2          ; result += multiplicand
        ADDD MCAND
        STD RESULT+2
        BCC .next
        LDX RESULT
        INX
        STX RESULT
.next   DEC COUNT
        BNE .loop
        RTS
)";

TEST(ProgramRun, ShiftAndAddMultiply) {
    Assembly assembly = assemble_text(kMultiply);
    ASSERT_TRUE(assembly.ok()) << joined_errors(assembly);
    // 255 * 257 just fills the low word with $FFFF, 0x8000 * 2 carries into the high word by the
    // shift, and 0xFFFF squared needs the carry of the addition too.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0, 0}, {1, 1}, {3, 5}, {1234, 5678}, {0x8000, 2}, {255, 257}, {0xFFFF, 0xFFFF}};
    for (const auto& [a, b] : cases) {
        // The multiply shifts MPLIER down to zero, so each case loads again and then puts in both
        // operands, high byte first as LDD and ADDD read them.
        load_into_fresh_machine(assembly);
        int mcand = symbol_value(assembly, "MCAND");
        int mplier = symbol_value(assembly, "MPLIER");
        machine.memory[mcand] = static_cast<std::uint8_t>(a >> 8);
        machine.memory[mcand + 1] = static_cast<std::uint8_t>(a);
        machine.memory[mplier] = static_cast<std::uint8_t>(b >> 8);
        machine.memory[mplier + 1] = static_cast<std::uint8_t>(b);
        ASSERT_TRUE(run_to_done(assembly)) << a << " * " << b;
        int result = symbol_value(assembly, "RESULT");
        std::uint32_t product = 0;
        for (int i = 0; i < 4; ++i) product = product << 8 | machine.memory[result + i];
        EXPECT_EQ(product, a * b) << a << " * " << b;
    }
}

// The one index register serves both pointers, so they wait in page 0 between uses. TSTA comes
// after the store, which lets the 0 byte be copied before the loop ends, and it is needed because
// STX has changed the flags. INC LENGTH comes after the test, so the 0 byte is not counted.
constexpr const char* kCopy = R"(
* Copies the text at TEXT, its 0 byte included, to BUFFER, and counts its characters.
SRC     EQU $90
DST     EQU $92
LENGTH  EQU $94
BUFFER  EQU $2000

        ORG $1000
START   LDX #TEXT
        STX SRC
        LDX #BUFFER
        STX DST
        CLR LENGTH
        JSR COPY
DONE    BRA DONE

COPY    LDX SRC
        LDAA 0,X
        INX
        STX SRC
        LDX DST
        STAA ,X
        INX
        STX DST
        TSTA
        BEQ .end
        INC LENGTH
        BRA COPY
.end    RTS

TEXT    FCC "HELLO, 6803"
        FCB '!',0
)";

TEST(ProgramRun, StringCopy) {
    Assembly assembly = assemble_text(kCopy);
    ASSERT_TRUE(assembly.ok()) << joined_errors(assembly);
    load_into_fresh_machine(assembly);
    ASSERT_TRUE(run_to_done(assembly));
    const std::string expected = "HELLO, 6803!";
    // One more than the text's 12 characters, to take in the 0 byte.
    std::string copied(reinterpret_cast<const char*>(&machine.memory[0x2000]), expected.size() + 1);
    EXPECT_EQ(copied, expected + '\0');
    EXPECT_EQ(machine.memory[0x94], expected.size());
}

}  // namespace
