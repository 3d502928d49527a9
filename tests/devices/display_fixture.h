// A blank screen for the display tests: machine and terminal as after a reset with the
// 14K setting (the firmware's cursor word at RAM 0x00FC), the headless host cleared;
// and helpers that print characters and look at what the screen shows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/headless_host.h"
#include "core/machine.h"
#include "devices/character_font.h"
#include "devices/frame_buffer.h"
#include "devices/terminal.h"
#include "tests/support/emulation_reset.h"

inline constexpr std::uint32_t kGrey = 0x202020;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;

class DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_emulation();
        machine.rom_map = 1;
        terminal_reset();
    }
};

inline void set_cursor_word(int cell) {
    machine.memory[0xFC] = static_cast<std::uint8_t>(cell >> 8);
    machine.memory[0xFD] = static_cast<std::uint8_t>(cell);
}

// Prints a character where the 14K firmware's cursor word says.
inline void put_at(int cell, int code) {
    set_cursor_word(cell);
    terminal_put_char(code);
}

// Prints text through the port as the firmware would, one code after another.
inline void put_text(std::string_view text) {
    for (char c : text) terminal_put_char(static_cast<std::uint8_t>(c));
}

// The dots of a font glyph as a cell pattern of 0/1 values.
inline CellPattern glyph_pattern(int glyph) {
    CellPattern pattern{};
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) pattern[i * 8 + j] = (CharacterFont[glyph * 8 + i] >> j) & 1;
    }
    return pattern;
}

// What the cell shows on the screen, as 0/1 values.
inline CellPattern shown(int cell) {
    CellPattern pattern{};
    read_cell(pattern, cell);
    return pattern;
}

inline bool shows_glyph(int cell, int glyph) {
    return shown(cell) == glyph_pattern(glyph);
}

inline bool is_blank(int cell) {
    return shown(cell) == CellPattern{};
}

// A copy of all pixels, to see whether anything was drawn.
inline std::vector<std::uint32_t> snapshot() {
    return {frame.pixels.begin(), frame.pixels.end()};
}

inline std::uint32_t pixel(int x, int y) {
    return frame.pixels[y * kFrameWidth + x];
}

// True when the 7 pixels of the cell's cursor line have the colour.
inline bool cursor_line_is(int cell, std::uint32_t colour) {
    int x = 23 + 8 * (cell % 64), y = 22 + 12 * (cell / 64);
    for (int i = 0; i < 7; ++i) {
        if (pixel(x + i, y) != colour) return false;
    }
    return true;
}

inline int count_pixels_not(std::uint32_t colour) {
    return static_cast<int>(std::count_if(frame.pixels.begin(), frame.pixels.end(),
                                          [colour](std::uint32_t p) { return p != colour; }));
}
