// The texts of the main window's status bar: the model, the tape counter in 512-byte
// blocks and the tape's protection and name. The fourth part stays empty.
#pragma once

#include <array>
#include <string>

inline constexpr int kStatusBarParts = 4;
// Right edges of the first three parts in pixels; the fourth reaches the border.
inline constexpr std::array<int, kStatusBarParts - 1> kStatusBarEdges = {100, 170, 430};

// Parts 0, 1 and 2: "Proteus III B"; "position/length" in blocks ("0002/0009") and
// "(R) name" or "(W) name", both empty while no tape is named.
std::array<std::string, 3> status_bar_texts();
