// The 6803 processor: one instruction at a time, every access through the bus.
#pragma once

// Executes the instruction at PC and returns its cycles (2..12), or a negative number
// for an undefined opcode, in which case only PC has moved (one past the opcode).
int cpu_step();

// Maskable interrupt through the vector at 0xFFF0 + offset; dropped while I is set.
void cpu_interrupt(int vector_offset);
