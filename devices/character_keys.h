// Typing by character: which machine key, with which modifiers, gives a character. The
// built-in key map is read backwards, each code it gives standing for the character the
// screen shows for it (devices/screen_reader.h), so that a host whose keyboard shows
// other signs on other keys can still type every sign the machine has.
#pragma once

// A machine key press: a key of the built-in map (its virtual-key code) and the modifier
// index that selects the column (Shift 1, right Ctrl 2, both 3, left Ctrl 4).
struct KeyStroke {
    int key = 0;
    int modifier_index = 0;
};

// The first stroke of the built-in map that gives the machine code: plain keys first,
// then Shift, right Ctrl, Shift with right Ctrl and left Ctrl, each column in the map's
// order. False for a code that no key gives (0 among them).
bool key_stroke_for_code(int code, KeyStroke& stroke);

// The stroke that types the character (a Unicode code point), the map read backwards
// once. Letters follow the machine's own rule whatever their case: the plain letter key,
// which types the capital. False for a character that no machine key gives, control
// characters among them.
bool key_stroke_for_character(char32_t character, KeyStroke& stroke);
