/*
 * Does the arithmetic on wide integers, so that each result is rounded just once. Operands are
 * unpacked to a sign, an exponent and a 32-bit mantissa; from_double and the + - * / cases then
 * build a whole number with a binary scale and hand it to round_scaled, which normalizes, rounds,
 * checks the range and packs. The square root rounds by its own remainder test and packs directly.
 * No state is kept between calls.
 */
#include "tests/firmware/fp/fp_reference.h"

#include <cmath>
#include <cstdio>

namespace {

using Int128 = __int128;

// Rounds |value| * 2^(scale - 128) (value > 0, up to 127 bits) to a packed number.
std::optional<Packed> round_scaled(bool negative, unsigned __int128 value, int scale) {
    int bits = 0;
    for (unsigned __int128 v = value; v != 0; v >>= 1) ++bits;
    int shift = bits - 32;  // value = mantissa * 2^shift before rounding
    std::uint64_t mantissa = 0;
    if (shift > 0) {
        mantissa = static_cast<std::uint64_t>(value >> shift);
        // The highest dropped bit alone decides: a tie rounds up in magnitude, so the bits below
        // it do not matter.
        bool half = ((value >> (shift - 1)) & 1) != 0;
        if (half) ++mantissa;
    } else {
        mantissa = static_cast<std::uint64_t>(value << -shift);
    }
    // Value 1 with scale 128 has 1 bit, so shift is -31, mantissa 0x80000000 and exponent 129: 0.5
    // * 2^1.
    int exponent = scale + shift + 32;
    // Rounding up 0xFFFFFFFF gives 2^32, which the 32-bit cast would turn into 0. This comes
    // before the range checks because the carry can push exponent 255 to 256, an overflow.
    if (mantissa == (std::uint64_t{1} << 32)) {
        mantissa >>= 1;
        ++exponent;
    }
    if (exponent > 255) return std::nullopt;
    if (exponent < 1) return Packed{};
    return pack(Unpacked{negative, exponent, static_cast<std::uint32_t>(mantissa)});
}

}  // namespace

Unpacked unpack(const Packed& p) {
    Unpacked u;
    if (p[0] == 0) return u;
    u.exponent = p[0];
    u.negative = (p[1] & 0x80) != 0;
    // A nonzero mantissa has its top bit set, so the packed form keeps the sign in that place and
    // the bit is put back here: 81 00 00 00 00 is 1, 81 80 00 00 00 is -1.
    u.mantissa = (std::uint32_t{p[1]} | 0x80u) << 24 | std::uint32_t{p[2]} << 16 |
                 std::uint32_t{p[3]} << 8 | p[4];
    return u;
}

Packed pack(const Unpacked& u) {
    if (u.exponent == 0) return Packed{};
    return Packed{static_cast<std::uint8_t>(u.exponent),
                  static_cast<std::uint8_t>(((u.mantissa >> 24) & 0x7F) | (u.negative ? 0x80 : 0)),
                  static_cast<std::uint8_t>(u.mantissa >> 16),
                  static_cast<std::uint8_t>(u.mantissa >> 8),
                  static_cast<std::uint8_t>(u.mantissa)};
}

double to_double(const Packed& p) {
    Unpacked u = unpack(p);
    if (u.exponent == 0) return 0.0;
    double v = std::ldexp(static_cast<double>(u.mantissa), u.exponent - 128 - 32);
    return u.negative ? -v : v;
}

std::optional<Packed> from_double(double v) {
    if (v == 0.0) return Packed{};
    int exponent = 0;
    double fraction = std::frexp(std::fabs(v), &exponent);  // in [0.5, 1)
    // 53 bits of the double as an integer, then rounded like the package rounds.
    auto bits = static_cast<unsigned __int128>(std::ldexp(fraction, 53));
    return round_scaled(v < 0, bits, exponent - 53 + 128);
}

std::optional<Packed> reference_arith(Op op, const Packed& arg_p, const Packed& fac_p) {
    Unpacked a = unpack(arg_p);
    Unpacked f = unpack(fac_p);
    if (op == Op::sub) {
        // Flipping the sign of a zero is harmless, as pack drops the sign when the exponent is 0.
        f.negative = !f.negative;
        op = Op::add;
    }
    switch (op) {
        case Op::add: {
            if (a.exponent == 0) return pack(f);
            if (f.exponent == 0) return pack(a);
            const Unpacked& big = a.exponent >= f.exponent ? a : f;
            const Unpacked& small = a.exponent >= f.exponent ? f : a;
            int d = big.exponent - small.exponent;
            if (d > 64) return pack(big);  // far below half an ulp of big
            // Both mantissas now count in units of the smaller operand's last bit. With d at most
            // 64 the shifted one needs at most 96 bits, so the signed sum cannot overflow.
            Int128 x = static_cast<Int128>(big.mantissa) << d;
            Int128 y = small.mantissa;
            Int128 s = (big.negative ? -x : x) + (small.negative ? -y : y);
            // Full cancellation must leave here: round_scaled needs a nonzero value and would
            // otherwise pack a zero mantissa under a nonzero exponent, which unpack reads as a
            // nonzero number.
            if (s == 0) return Packed{};
            bool negative = s < 0;
            return round_scaled(negative, static_cast<unsigned __int128>(negative ? -s : s),
                                small.exponent - 32);
        }
        case Op::mul: {
            if (a.exponent == 0 || f.exponent == 0) return Packed{};
            auto p = static_cast<unsigned __int128>(std::uint64_t{a.mantissa} * f.mantissa);
            return round_scaled(a.negative != f.negative, p, a.exponent + f.exponent - 128 - 64);
        }
        case Op::div: {
            // Tested before the zero dividend, so 0 / 0 also gives nullopt.
            if (f.exponent == 0) return std::nullopt;
            if (a.exponent == 0) return Packed{};
            // 66 quotient bits and a sticky bit: rounding needs only the first one below.
            unsigned __int128 n = static_cast<unsigned __int128>(a.mantissa) << 66;
            unsigned __int128 q = n / f.mantissa;
            if (n % f.mantissa != 0) q |= 1;
            return round_scaled(a.negative != f.negative, q, a.exponent - f.exponent + 128 - 66);
        }
        case Op::sub: break;
    }
    return std::nullopt;
}

Packed reference_sqrt(const Packed& x) {
    Unpacked u = unpack(x);
    if (u.exponent == 0) return Packed{};
    // x = m 2^(e - 160) with m the mantissa as a whole number; n = m 2^k lies in
    // [2^62, 2^64) with k of the parity of e, so that sqrt(x) = sqrt(n) 2^((e-160-k)/2).
    int k = u.exponent % 2 == 0 ? 32 : 31;
    unsigned __int128 n = static_cast<unsigned __int128>(u.mantissa) << k;
    // The floating-point root is only an estimate; the two loops below settle it in integers as
    // the largest root whose square does not exceed n.
    auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<long double>(n)));
    auto square = [](std::uint64_t r) { return static_cast<unsigned __int128>(r) * r; };
    while (square(root) > n) --root;
    while (square(root + 1) <= n) ++root;
    // (root + 1/2)^2 is n's integer square plus root plus 1/4, so a remainder equal to root still
    // rounds down.
    if (n - square(root) > root) ++root;
    int exponent = 160 + (u.exponent - 160 - k) / 2;
    if (root == std::uint64_t{1} << 32) {
        root >>= 1;
        ++exponent;
    }
    return pack(Unpacked{false, exponent, static_cast<std::uint32_t>(root)});
}

double ulp_error(double got, double want) {
    // Zero has no last-bit unit to measure by, so any miss counts as infinite.
    if (want == 0.0) return got == 0.0 ? 0.0 : INFINITY;
    int exponent = 0;
    std::frexp(want, &exponent);
    return std::fabs(got - want) / std::ldexp(1.0, exponent - 32);
}

std::string hex(const Packed& p) {
    char text[32];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X %02X", p[0], p[1], p[2], p[3], p[4]);
    return text;
}
