// Host model of the package's 5-byte numbers: packing to and from doubles, and the exact
// reference for + - * / and the square root (full 32-bit mantissas, rounded to nearest
// with halfway cases away from zero, underflow to 0).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

using Packed = std::array<std::uint8_t, 5>;

// An unpacked number: value = mantissa / 2^32 * 2^(exponent - 128); exponent 0 is zero.
struct Unpacked {
    bool negative = false;
    int exponent = 0;
    std::uint32_t mantissa = 0;  // top bit set unless zero
};

Unpacked unpack(const Packed& p);
Packed pack(const Unpacked& u);

// Exact value of a packed number (every one fits a double).
double to_double(const Packed& p);

// The packed number nearest to v (halfway away from zero); nullopt when too large, 0 when
// too small.
std::optional<Packed> from_double(double v);

enum class Op { add, sub, mul, div };

// ARG op FAC exactly rounded; nullopt for overflow (or division by zero).
std::optional<Packed> reference_arith(Op op, const Packed& arg, const Packed& fac);

// The square root of x (x >= 0) exactly rounded: the whole square root of the mantissa
// scaled to 64 bits, rounded up when the remainder exceeds it (no root is halfway).
Packed reference_sqrt(const Packed& x);

// Error of got against the exact want in units of the last mantissa bit of want.
double ulp_error(double got, double want);

std::string hex(const Packed& p);
