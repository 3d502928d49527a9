// The command line of zelmorand-run: machine choices, the actions in the order given,
// how the run ends and what it prints.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RunnerAction {
    enum class Kind {
        type_file,  // --type FILE: the keyboard simulation types the file
        type_text,  // --type-text TEXT: it types the text (escapes decoded)
        press,      // --press TEXT: one key into the port per tick, no waiting
        cycles,     // --cycles N: run N cycles
        tape_seek,  // --tape-seek POS|end: wind the tape, once the firmware waits for a key
    };
    Kind kind;
    std::string text;          // file name, or decoded text
    std::uint64_t cycles = 0;  // for Kind::cycles
    int tape_position = 0;     // for Kind::tape_seek: a byte offset, or kTapeSeekEnd
};

// --tape-seek end: after the last byte on the tape.
inline constexpr int kTapeSeekEnd = -1;
// A watchpoint of --watch ADDR[-ADDR]:r|w|rw; the addresses are read once the symbols
// are known, at the start of the run.
struct RunnerWatch {
    std::string range;  // "ADDR" or "ADDR-ADDR", labels allowed
    bool read = false;
    bool write = false;
};

// What the debugger options ask: symbols, where the run breaks, the trace and what is
// printed at the end.
struct RunnerDebugOptions {
    std::vector<std::string> symbol_files;  // --symbols FILE.map, in order
    std::vector<std::string> breaks;        // --break ADDR|LABEL
    std::vector<RunnerWatch> watches;       // --watch
    std::string trace_path;                 // --trace FILE
    bool registers = false;                 // --registers
    std::string dump_address;               // --dump ADDR LEN: empty for none
    std::uint64_t dump_length = 0;
};

struct RunnerOptions {
    int basic_setting = 1;  // 0 = 8K BASIC and monitor, 1 = 14K BASIC
    int ram_setting = 1;    // 0 = 16K, 1 = 32K
    int speed_khz = 1000;
    std::string tape_path;  // empty = no tape
    bool tape_writable = false;
    std::vector<RunnerAction> actions;
    // Ends the run once all text is typed and the firmware waits for a key. Also the
    // ending when the actions do not end with --cycles.
    bool until_prompt = false;
    std::uint64_t max_cycles = 1'000'000'000;
    bool screen = false;
    std::string screenshot_path;
    std::string transcript_path;  // empty = no transcript
    bool stats = false;
    bool stop_on_invalid = false;
    // Machine states: the run starts from one instead of a cold start (the state brings
    // its RAM, firmware and speed), and one is saved once the run has ended.
    std::string load_state_path;
    std::string save_state_path;
    bool help = false;
    RunnerDebugOptions debug;
};

// Parses argv[1..argc-1]. Returns false with a one-line message in error on bad usage.
bool parse_runner_options(int argc, const char* const* argv, RunnerOptions& options,
                          std::string& error);

// Decodes a TEXT argument: "\n" Return (13), "\e" Escape (27), "\xHH" any code, "\\" a
// backslash; every other byte stands for itself. False with a message on a bad escape.
bool decode_runner_text(const std::string& text, std::string& decoded, std::string& error);

// The text of --help.
extern const char* const kRunnerUsage;
