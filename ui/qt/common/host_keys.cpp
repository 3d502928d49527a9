#include "ui/qt/common/host_keys.h"

#include <QKeyEvent>
#include <array>
#include <utility>

namespace {

using KeyPair = std::pair<int, int>;  // host key or code, virtual key

// Keys known by name on every platform.
constexpr std::array<KeyPair, 31> kNamedKeys = {{
    {Qt::Key_Backspace, vk::kBack},
    {Qt::Key_Tab, vk::kTab},
    {Qt::Key_Backtab, vk::kTab},
    {Qt::Key_Return, vk::kReturn},
    {Qt::Key_Enter, vk::kReturn},
    {Qt::Key_Shift, vk::kShift},
    {Qt::Key_Control, vk::kControl},
    {Qt::Key_Alt, vk::kMenu},
    {Qt::Key_AltGr, vk::kMenu},
    {Qt::Key_Pause, vk::kPause},
    {Qt::Key_CapsLock, vk::kCapital},
    {Qt::Key_Escape, vk::kEscape},
    {Qt::Key_Space, vk::kSpace},
    {Qt::Key_PageUp, vk::kPrior},
    {Qt::Key_PageDown, vk::kNext},
    {Qt::Key_End, vk::kEnd},
    {Qt::Key_Home, vk::kHome},
    {Qt::Key_Left, vk::kLeft},
    {Qt::Key_Up, vk::kUp},
    {Qt::Key_Right, vk::kRight},
    {Qt::Key_Down, vk::kDown},
    {Qt::Key_Insert, vk::kInsert},
    {Qt::Key_Delete, vk::kDelete},
    {Qt::Key_NumLock, vk::kNumLock},
    {Qt::Key_ScrollLock, vk::kScroll},
    {Qt::Key_Print, 0x2C},
    {Qt::Key_Meta, 0x5B},
    {Qt::Key_Menu, 0x5D},
    {Qt::Key_Clear, 0x0C},
    {Qt::Key_Select, 0x29},
    {Qt::Key_Help, 0x2F},
}};

// Keys of the numeric keypad that are not named keys.
constexpr std::array<KeyPair, 6> kKeypadSigns = {{
    {Qt::Key_Asterisk, vk::kMultiply},
    {Qt::Key_Plus, vk::kAdd},
    {Qt::Key_Minus, vk::kSubtract},
    {Qt::Key_Period, vk::kDecimal},
    {Qt::Key_Comma, vk::kDecimal},
    {Qt::Key_Slash, vk::kDivide},
}};

// xkb key codes (X11 and Wayland): the digit row and the six punctuation keys of the
// table where a French keyboard has them.
constexpr std::array<KeyPair, 16> kXkbPlaces = {{
    {10, vk::kDigit0 + 1},
    {11, vk::kDigit0 + 2},
    {12, vk::kDigit0 + 3},
    {13, vk::kDigit0 + 4},
    {14, vk::kDigit0 + 5},
    {15, vk::kDigit0 + 6},
    {16, vk::kDigit0 + 7},
    {17, vk::kDigit0 + 8},
    {18, vk::kDigit0 + 9},
    {19, vk::kDigit0},
    {21, vk::kOemPlus},
    {58, vk::kOemComma},
    {59, vk::kOemPeriod},
    {60, vk::kOem2},
    {51, vk::kOem5},
    {94, vk::kOem102},
}};
constexpr unsigned kXkbRightCtrl = 105;

// macOS virtual key codes of the digit row.
constexpr std::array<KeyPair, 10> kMacPlaces = {{
    {0x1D, vk::kDigit0},
    {0x12, vk::kDigit0 + 1},
    {0x13, vk::kDigit0 + 2},
    {0x14, vk::kDigit0 + 3},
    {0x15, vk::kDigit0 + 4},
    {0x17, vk::kDigit0 + 5},
    {0x16, vk::kDigit0 + 6},
    {0x1A, vk::kDigit0 + 7},
    {0x1C, vk::kDigit0 + 8},
    {0x19, vk::kDigit0 + 9},
}};
constexpr unsigned kMacRightCtrl = 0x3E;

// Windows reports right Ctrl with the extended-key bit in its scan code.
constexpr unsigned kWindowsExtendedScanCode = 0x100;

// Without a physical place, the digit row and the punctuation keys are known by the
// characters a French keyboard gives them, shifted or not.
constexpr std::array<KeyPair, 32> kFrenchCharacters = {{
    {Qt::Key_0, vk::kDigit0},
    {Qt::Key_1, vk::kDigit0 + 1},
    {Qt::Key_2, vk::kDigit0 + 2},
    {Qt::Key_3, vk::kDigit0 + 3},
    {Qt::Key_4, vk::kDigit0 + 4},
    {Qt::Key_5, vk::kDigit0 + 5},
    {Qt::Key_6, vk::kDigit0 + 6},
    {Qt::Key_7, vk::kDigit0 + 7},
    {Qt::Key_8, vk::kDigit0 + 8},
    {Qt::Key_9, vk::kDigit0 + 9},
    {Qt::Key_Agrave, vk::kDigit0},
    {Qt::Key_Ampersand, vk::kDigit0 + 1},
    {Qt::Key_Eacute, vk::kDigit0 + 2},
    {Qt::Key_QuoteDbl, vk::kDigit0 + 3},
    {Qt::Key_Apostrophe, vk::kDigit0 + 4},
    {Qt::Key_ParenLeft, vk::kDigit0 + 5},
    {Qt::Key_Minus, vk::kDigit0 + 6},
    {Qt::Key_Egrave, vk::kDigit0 + 7},
    {Qt::Key_Underscore, vk::kDigit0 + 8},
    {Qt::Key_Ccedilla, vk::kDigit0 + 9},
    {Qt::Key_Equal, vk::kOemPlus},
    {Qt::Key_Plus, vk::kOemPlus},
    {Qt::Key_Comma, vk::kOemComma},
    {Qt::Key_Question, vk::kOemComma},
    {Qt::Key_Semicolon, vk::kOemPeriod},
    {Qt::Key_Period, vk::kOemPeriod},
    {Qt::Key_Colon, vk::kOem2},
    {Qt::Key_Slash, vk::kOem2},
    {Qt::Key_Asterisk, vk::kOem5},
    {Qt::Key_mu, vk::kOem5},
    {Qt::Key_Less, vk::kOem102},
    {Qt::Key_Greater, vk::kOem102},
}};

// The dead keys and the sign each gives on its own (the compose tables' dead key followed
// by a space).
constexpr std::array<KeyPair, 6> kDeadKeySigns = {{
    {Qt::Key_Dead_Grave, '`'},
    {Qt::Key_Dead_Acute, '\''},
    {Qt::Key_Dead_Circumflex, '^'},
    {Qt::Key_Dead_Tilde, '~'},
    {Qt::Key_Dead_Diaeresis, '"'},
    {Qt::Key_Dead_Abovering, 0xB0},
}};

// Keys that only modify others: they neither type nor end a dead key's wait.
bool is_modifier_key(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R: return true;
        default: return false;
    }
}

constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kDelete = 0x7F;

// The one printable character of an event's text, or 0.
char32_t printable_character(const QKeyEvent& event) {
    QList<uint> points = event.text().toUcs4();
    if (points.size() != 1) return 0;
    char32_t c = points.front();
    return c < kFirstPrintable || c == kDelete ? 0 : c;
}

template <std::size_t N>
int look_up(const std::array<KeyPair, N>& table, int key) {
    for (const auto& [from, to] : table) {
        if (from == key) return to;
    }
    return 0;
}

int keypad_key(int key) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return vk::kNumpad0 + (key - Qt::Key_0);
    return look_up(kKeypadSigns, key);
}

// The digit row and punctuation keys by their physical place; -1 when the event
// carries no place at all (a synthesized event, or a platform that gives none).
int key_by_place(const QKeyEvent& event) {
#if defined(Q_OS_MACOS)
    // Only the digit row is placed; the punctuation keys go by their characters.
    int digit = look_up(kMacPlaces, static_cast<int>(event.nativeVirtualKey()));
    return digit != 0 ? digit : -1;
#elif defined(Q_OS_WIN)
    (void)event;
    return -1;  // Windows gives the virtual key itself
#else
    if (event.nativeScanCode() == 0) return -1;
    return look_up(kXkbPlaces, static_cast<int>(event.nativeScanCode()));
#endif
}

bool is_right_ctrl(const QKeyEvent& event) {
#if defined(Q_OS_WIN)
    return (event.nativeScanCode() & kWindowsExtendedScanCode) != 0;
#elif defined(Q_OS_MACOS)
    return event.nativeVirtualKey() == kMacRightCtrl;
#else
    return event.nativeScanCode() == kXkbRightCtrl;
#endif
}

}  // namespace

int virtual_key_of(const QKeyEvent& event) {
#if defined(Q_OS_WIN)
    if (event.nativeVirtualKey() != 0) return static_cast<int>(event.nativeVirtualKey() & 0xFF);
#endif
    const int key = event.key();
    if (int named = look_up(kNamedKeys, key)) return named;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return vk::kF1 + (key - Qt::Key_F1);
    if (event.modifiers() & Qt::KeypadModifier) {
        if (int pad = keypad_key(key)) return pad;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return vk::kLetterA + (key - Qt::Key_A);
    int placed = key_by_place(event);
    if (placed > 0) return placed;
    // A key whose place is known but none of the table's keys has no code here.
    if (placed == 0) return 0;
    return look_up(kFrenchCharacters, key);
}

bool is_system_key(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Alt || event.key() == Qt::Key_F10) return true;
    return (event.modifiers() & Qt::AltModifier) && !(event.modifiers() & Qt::ControlModifier);
}

void HostKeyboard::key_pressed(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Control) {
        (is_right_ctrl(event) ? right_ctrl_ : left_ctrl_) = true;
    } else if (!(event.modifiers() & Qt::ControlModifier)) {
        // A Ctrl release that went to another window: neither key is down any more.
        left_ctrl_ = false;
        right_ctrl_ = false;
    }
}

void HostKeyboard::key_released(const QKeyEvent& event) {
    if (event.isAutoRepeat() || event.key() != Qt::Key_Control) return;
    (is_right_ctrl(event) ? right_ctrl_ : left_ctrl_) = false;
}

void HostKeyboard::forget() {
    left_ctrl_ = false;
    right_ctrl_ = false;
    dead_key_ = 0;
}

char32_t dead_key_character(int key) {
    return static_cast<char32_t>(look_up(kDeadKeySigns, key));
}

CharacterKey HostKeyboard::typed_by_character(const QKeyEvent& event) {
    const CharacterKey ignored{CharacterKeyKind::ignored, {}};
    const int key = event.key();
    if (is_modifier_key(key)) return {};
    const bool dead = dead_key_character(key) != 0 && event.text().isEmpty();
    const int waiting = dead_key_;
    dead_key_ = 0;
    if (dead && waiting != key) {
        dead_key_ = key;
        return ignored;
    }

    char32_t character = 0;
    if (dead) {
        character = dead_key_character(key);  // the same dead key twice
    } else {
        // Ctrl chooses the machine's HERE IS and control columns, which go by place;
        // Ctrl with Alt is how Windows reports AltGr, which gives characters.
        Qt::KeyboardModifiers modifiers = event.modifiers();
        if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier)) return {};
        character = printable_character(event);
        if (waiting != 0 && character != 0) {
            if (character != U' ') return ignored;  // an accented letter or sign
            character = dead_key_character(waiting);
        } else if (key >= Qt::Key_A && key <= Qt::Key_Z) {
            return {};  // letters keep the machine's own rule
        }
        if (character == 0) return {};
    }
    CharacterKey typed{CharacterKeyKind::by_character, {}};
    if (!key_stroke_for_character(character, typed.stroke)) return ignored;
    return typed;
}

int HostKeyboard::modifier_index(const QKeyEvent& event) const {
    bool ctrl_held = event.key() == Qt::Key_Control || (event.modifiers() & Qt::ControlModifier);
    int index = (event.modifiers() & Qt::ShiftModifier) ? 1 : 0;
    if (ctrl_held && right_ctrl_) index += 2;
    if (ctrl_held && left_ctrl_) index += 4;
    return index;
}
