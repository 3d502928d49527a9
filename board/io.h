// The Proteus III's I/O wiring: what the devices do when the processor reads or writes
// their registers. The terminal prints on the strobe, the tape moves a byte per access
// of its data register, the tape status always reads ready.
#pragma once

// A read of register reg (0..31) with its device's side effect.
int io_read(int reg);

// A write: the byte is stored in the register file first, then its device acts.
void io_write(int reg, int value);

// Connects these to the bus (every cold start does it; so does power-on).
void wire_io_devices();
