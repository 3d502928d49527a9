// Differences between two machine states of the same size, for the history kept in
// memory: the bytes XORed with the earlier state, where runs of zero bytes (what did not
// change) shrink to a count. A state coded against nothing is coded the same way, as
// its difference from zeros, so that empty memory takes next to nothing.
//
// The code is a series of groups: a count of zero bytes, a count of literal bytes, the
// literal bytes; counts in 7-bit groups, low first, the top bit telling that more follow.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Replaces out by the difference of bytes from base, which must have the same size or be
// empty (zeros).
void code_difference(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> base,
                     std::vector<std::uint8_t>& out);

// XORs a coded difference into bytes (the base on entry, the state on return). False when
// the code does not fit bytes; bytes may then be partly changed.
bool apply_difference(std::span<const std::uint8_t> coded, std::span<std::uint8_t> bytes);
