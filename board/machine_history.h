// The machine's recent past, kept in memory: whole states a second of machine time
// apart (most of them as differences from the one before), and between them what
// reached the machine from outside its instructions, so that any earlier moment can be
// brought back exactly by restoring the state before it and running forward again.
//
// What is logged, at the step (instruction or undefined opcode) it came after:
// - the registers and the I/O register file when they changed between two runs (a key
//   put into or withdrawn from the port, the keyboard simulation moving PC to the
//   firmware's key read, a register changed by hand);
// - whether the runs are paced (the keyboard simulation's waits run unpaced);
// - the type-ahead queue, the keyboard simulation's progress and text, and the tape's
//   file, position and protection, whenever they changed;
// - every byte read from the tape and the tape's position after every access, so that
//   a replay reads what was read, whatever the tape holds since, and never writes it.
// Anything else that changes the machine from outside (a reset, a cold start, memory
// changed by hand) calls history_cut, which keeps a whole state at once.
#pragma once

#include <cstddef>
#include <cstdint>

struct HistoryLimits {
    int window_ms = 60000;     // how far back the history reaches, in machine time
    int keyframe_ms = 1000;    // machine time between two kept states
    int states_per_full = 10;  // one kept state in this many is whole, the rest differences
};

// Starts keeping the history from the running machine (a whole state now), or starts
// again with new limits.
void history_start(const HistoryLimits& limits = {});
// Forgets the history and keeps none from now on.
void history_stop();
bool history_recording();
// Forgets the past; a recording history goes on from the running machine.
void history_clear();

// The machine changed in a way the history does not log: a whole state is kept now.
void history_cut();

// The steps the processor has taken: instructions and undefined opcodes.
std::uint64_t history_position();

// What the history takes in memory, in bytes.
std::size_t history_memory_bytes();
// The number of states kept, and the machine time (cycles) of the oldest.
std::size_t history_state_count();
std::uint64_t history_oldest_cycles();

// Goes back by milliseconds of machine time at the present speed: to the latest kept
// state at least that far back, or to the oldest one when none is. The screen, the tape
// and the configuration follow; the history after it is forgotten. False, with the
// machine untouched, when no earlier state is kept or the tape's changes could not be
// written back before another tape comes in.
bool history_rewind(int milliseconds);

// Brings the machine to where it was after step position (history_position), by
// restoring the latest kept state at or before it and running forward with what was
// logged. The history after that point is forgotten. False, with the machine untouched,
// when the history does not reach back that far or not up to there.
bool history_replay_to(std::uint64_t position);

// The machine as it was before its last step. The replay is checked: run forward again
// it must give the present machine byte for byte; when it does not (a change the
// history missed), the machine stays as it is, a whole state is kept and the result is
// false.
bool history_step_back();

// Replays the history before the present, calling stops after every step with the
// number of that step (history_position after it; the machine's totals are counted only
// at the end of a run), and finds the last step before the present one after which it
// answered true. True with found set; false when it never did within the history.
// Either way the machine is as it was.
using HistoryStopTest = bool (*)(void* context, std::uint64_t step);
bool history_find_last_stop(HistoryStopTest stops, void* context, std::uint64_t& found);

// For the run loop and the I/O wiring.
void history_run_starting(bool paced);
void history_run_ended();
void history_tick_ended();
bool history_replaying();
// A tape access while recording (value: the byte read or written).
void history_tape_accessed(int value);
// The byte a replay reads from the tape: the one read when it was recorded.
int history_replayed_tape_read();
// A tape write during a replay: the tape is left alone, only its place moves on.
void history_replayed_tape_write();
