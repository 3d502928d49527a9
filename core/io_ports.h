// The machine's I/O register file at 0x8000-0x801F, by name: what each register that
// the hardware gives a meaning to does, and the bits and values that drive it. Every
// other part of the program uses these names, never the numbers.
#pragma once

#include <cstdint>

inline constexpr int kIoBase = 0x8000;
inline constexpr int kIoRegisterCount = 32;
inline constexpr int kIoAddressMask = 0xFFE0;  // an address is I/O when masked it is kIoBase
inline constexpr int kIoRegisterMask = 0x1F;

// Registers, as offsets from kIoBase.
inline constexpr int kIoCharacter = 0x04;   // the character waiting for the terminal
inline constexpr int kIoStrobe = 0x05;      // kTerminalStrobe written here prints it
inline constexpr int kIoKeyCode = 0x06;     // machine code of the last key
inline constexpr int kIoKeyFlag = 0x07;     // kKeyWaiting while a key waits
inline constexpr int kIoTapeStatus = 0x08;  // reads kTapeReady, always
inline constexpr int kIoTapeData = 0x09;    // one tape byte per read or write

// Values and bits.
inline constexpr int kTerminalStrobe = 0x3C;
inline constexpr std::uint8_t kKeyWaiting = 0x80;
inline constexpr int kTapeReady = 3;
// What every register holds after a cold start.
inline constexpr std::uint8_t kIoPowerOnValue = 0xFF;
