// The keyboard port: how keys reach the machine. Whoever presses a key (the PC
// keyboard, the type-ahead queue, the keyboard simulation, the runner) goes through
// put_key_in_port, which puts the machine code into register kIoKeyCode and raises
// kKeyWaiting in kIoKeyFlag, straight into the register file (no bus access, no watch).
#pragma once

// The one way a key goes into the port.
void put_key_in_port(int code);

// Withdraws the key waiting in the port, if any: code 0, the flag cleared.
void withdraw_key_from_port();

// True while the port holds a key the machine has not acknowledged.
bool key_waiting_in_port();

// A key press: withdraws any key waiting in the port, then puts the key's code there if
// it has one. Only the low 8 bits of key count. Modifier indexes 5..7 (left Ctrl held
// together with Shift or right Ctrl) read the left Ctrl column: left Ctrl wins. Any
// other index outside 0..4 is taken modulo 8 first, so the lookup never leaves the table.
void key_to_port(int key, int modifier_index);

// A key press from the host (what the main window does for every key it does not keep).
// It goes to the port at once unless a key the machine has not yet had a tick to read is
// there or presses are already waiting; then it waits, if it has a code. An auto-repeated
// press is dropped when presses are waiting, so holding a key never builds a backlog.
void key_press(int key, int modifier_index, bool auto_repeat);

// At every timer tick, before the machine runs: the next waiting press goes into the
// port if the port is free or its key has been there for a tick.
void key_queue_tick();
