// Every record that holds the state of the emulated machine, in one list: the
// processor, memory and I/O registers with the run-loop counters; the terminal and its
// frame; the cassette; the keyboard port's table and queue; the keyboard simulation.
// Power-on resets exactly these and a snapshot saves exactly these, so a record that
// joins the emulation joins this list.
#pragma once

#include "core/machine.h"
#include "devices/frame_buffer.h"
#include "devices/key_queue.h"
#include "devices/key_table.h"
#include "devices/keyboard_simulation.h"
#include "devices/tape.h"
#include "devices/terminal.h"

// Calls visit(name, record) for each record, in a fixed order.
template <typename Visit>
void visit_state_records(Visit&& visit) {
    visit("machine", machine);
    visit("terminal", terminal);
    visit("frame", frame);
    visit("palette", palette);
    visit("tape", tape);
    visit("key_table", key_table);
    visit("key_queue", key_queue);
    visit("keyboard_simulation", keyboard_simulation);
}
