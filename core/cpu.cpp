/*
 * Runs one instruction or interrupt on a copy of the registers, then stores it.
 */
#include "core/cpu.h"

#include "core/cpu_core.h"

int cpu_step() {
    CpuCore core(machine);
    int cycles = core.step();
    core.store();
    return cycles;
}

void cpu_interrupt(int vector_offset) {
    CpuCore core(machine);
    core.interrupt(vector_offset);
    core.store();
}
