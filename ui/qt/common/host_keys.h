// The host's key events in the numbering the keyboard table uses: Windows virtual-key
// codes, and the Shift and left/right Ctrl states. This is the one place that knows
// how each platform reports its keys.
//
// On Windows the native virtual key is taken as it is. Elsewhere the letters come from
// the letter the host layout gives, the digit row and the six punctuation keys of the
// table from their physical place (the places a French keyboard gives them, so that
// its digits come without Shift), and the named keys from the key itself.
#pragma once

#include "devices/character_keys.h"

class QKeyEvent;

// Windows virtual-key codes the program acts on or translates to.
namespace vk {
inline constexpr int kBack = 0x08;
inline constexpr int kTab = 0x09;
inline constexpr int kReturn = 0x0D;
inline constexpr int kShift = 0x10;
inline constexpr int kControl = 0x11;
inline constexpr int kMenu = 0x12;  // Alt
inline constexpr int kPause = 0x13;
inline constexpr int kCapital = 0x14;
inline constexpr int kEscape = 0x1B;
inline constexpr int kSpace = 0x20;
inline constexpr int kPrior = 0x21;  // Page Up
inline constexpr int kNext = 0x22;   // Page Down
inline constexpr int kEnd = 0x23;
inline constexpr int kHome = 0x24;
inline constexpr int kLeft = 0x25;
inline constexpr int kUp = 0x26;
inline constexpr int kRight = 0x27;
inline constexpr int kDown = 0x28;
inline constexpr int kInsert = 0x2D;
inline constexpr int kDelete = 0x2E;
inline constexpr int kDigit0 = 0x30;   // 0x30..0x39
inline constexpr int kLetterA = 0x41;  // 0x41..0x5A
inline constexpr int kNumpad0 = 0x60;  // 0x60..0x69
inline constexpr int kMultiply = 0x6A;
inline constexpr int kAdd = 0x6B;
inline constexpr int kSubtract = 0x6D;
inline constexpr int kDecimal = 0x6E;
inline constexpr int kDivide = 0x6F;
inline constexpr int kF1 = 0x70;  // 0x70..0x87 for F1..F24
inline constexpr int kF2 = 0x71;
inline constexpr int kF3 = 0x72;
inline constexpr int kF4 = 0x73;
inline constexpr int kF9 = 0x78;
inline constexpr int kF10 = 0x79;
inline constexpr int kF11 = 0x7A;
inline constexpr int kF12 = 0x7B;
inline constexpr int kNumLock = 0x90;
inline constexpr int kScroll = 0x91;
inline constexpr int kOemPlus = 0xBB;
inline constexpr int kOemComma = 0xBC;
inline constexpr int kOemPeriod = 0xBE;
inline constexpr int kOem2 = 0xBF;
inline constexpr int kOem5 = 0xDC;
inline constexpr int kOem102 = 0xE2;
}  // namespace vk

// The virtual-key code of a key event; 0 for a key that has none.
int virtual_key_of(const QKeyEvent& event);

// Keys that the system keeps for itself (Alt combinations without Ctrl, the Alt key,
// F10): they open menus and never reach the emulated keyboard.
bool is_system_key(const QKeyEvent& event);

// What a key press types when the keyboard goes by character.
enum class CharacterKeyKind {
    by_position,   // as in the other mode: letters, keys without a printable character,
                   // keys held with Ctrl (HERE IS, control codes)
    by_character,  // the stroke that gives the character the host's layout gave
    ignored,       // a character that no machine key gives, or a dead key waiting
};

struct CharacterKey {
    CharacterKeyKind kind = CharacterKeyKind::by_position;
    KeyStroke stroke;
};

// The character a dead key gives on its own (followed by a space, or pressed twice), as
// the host's compose tables have it; 0 for a key that is no dead key.
char32_t dead_key_character(int key);

// The Ctrl keys' states, followed from their press and release events (the event's
// modifiers do not tell left from right), and the dead key waiting for its second key
// when no input method composes them.
class HostKeyboard {
  public:
    // Call for every key press before acting on it, and for every release.
    void key_pressed(const QKeyEvent& event);
    void key_released(const QKeyEvent& event);
    // When the window loses the keyboard, releases go elsewhere: forget both keys (and a
    // dead key waiting).
    void forget();

    // A key press in the by-character mode (call after key_pressed). A dead key waits for
    // the next key: a space or the same dead key again types the dead key's own sign;
    // any other character would be an accented one, which the machine has not.
    CharacterKey typed_by_character(const QKeyEvent& event);

    // 1 for Shift, plus 2 for right Ctrl, plus 4 for left Ctrl, held down during the
    // event: 0..7.
    int modifier_index(const QKeyEvent& event) const;

    bool left_ctrl() const { return left_ctrl_; }
    bool right_ctrl() const { return right_ctrl_; }

  private:
    bool left_ctrl_ = false;
    bool right_ctrl_ = false;
    int dead_key_ = 0;  // the Qt key of a dead key waiting, or 0
};
