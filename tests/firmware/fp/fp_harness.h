// Drives the floating-point package inside the real 14K ROM: the machine is cold-started
// with the 14K BASIC (or, after start(RomId::basic8k), the 8K BASIC), numbers are put into RAM, and
// an entry point is called with a sentinel return address on the stack until it returns, reaches an
// ERR_ label or runs past a cycle bound.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/rom_images.h"
#include "tests/firmware/fp/fp_reference.h"

enum class Outcome { returned, overflow, divzero, illqty, timeout, bad_opcode };

const char* outcome_name(Outcome o);

struct CallResult {
    Outcome outcome = Outcome::timeout;
    long cycles = 0;
    int a = 0;
    int b = 0;
    int x = 0;
    int cc = 0;
    int stack_bytes = 0;  // deepest use of the stack below the return address
    int d() const { return (a << 8) | b; }
};

// RAM used by the tests: below the stack page's top and above the direct page.
inline constexpr int kArgSlot = 0x4000;
inline constexpr int kFacSlot = 0x4010;
inline constexpr int kOutSlot = 0x4020;
inline constexpr int kTextSlot = 0x4100;

class FpMachine : public ::testing::Test {
  protected:
    void SetUp() override;

    // Cold-starts the machine with the given BASIC; calls then go to its entry points.
    void start(RomId id);

    // Calls the named entry point with A, B, X; fails the test for an unknown name.
    CallResult call(std::string_view name, int a = 0, int b = 0, int x = 0,
                    long max_cycles = 400000);

    void put(int address, const Packed& p);
    Packed get(int address) const;
    void load_fac(const Packed& p);
    void load_arg(const Packed& p);
    Packed fac();  // FAC stored through FP_STFAC

    // ARG = arg, FAC = fac, then the named operation; the packed FAC when it returned.
    struct OpResult {
        Outcome outcome;
        long cycles;
        Packed value;
    };
    OpResult binary(std::string_view name, const Packed& arg, const Packed& fac_value);
    OpResult unary(std::string_view name, const Packed& fac_value);

    // Text helpers for FP_FIN and FP_FOUT.
    void put_text(int address, std::string_view text);
    std::string get_text(int address) const;

    int symbol(std::string_view name);

    // run(item) for every item, with the 14K BASIC and then with the 8K BASIC: what each
    // gave, in the order of the items, for the tests that hold the two to the same results.
    template <typename Item, typename Run>
    auto on_both_basics(const std::vector<Item>& items, Run run) {
        struct Both {
            std::vector<decltype(run(items.front()))> basic14k, basic8k;
        } both;
        start(RomId::basic14k);
        for (const Item& item : items) both.basic14k.push_back(run(item));
        start(RomId::basic8k);
        for (const Item& item : items) both.basic8k.push_back(run(item));
        return both;
    }

    RomId rom = RomId::basic14k;
};

Packed P(double v);  // the packed number nearest to v (the test fails on overflow)
