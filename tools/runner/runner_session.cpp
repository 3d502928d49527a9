#include "tools/runner/runner_session.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "app/machine_states.h"
#include "app/message_catalogue.h"
#include "app/settings.h"
#include "board/key_port.h"
#include "board/machine_config.h"
#include "board/power.h"
#include "board/rom_images.h"
#include "board/run_loop.h"
#include "core/file_system.h"
#include "core/headless_host.h"
#include "core/host.h"
#include "core/machine.h"
#include "core/message_numbers.h"
#include "core/working_folder.h"
#include "devices/keyboard_simulation.h"
#include "devices/tape.h"
#include "devices/transcript.h"
#include "tools/runner/runner_debug.h"

namespace {

// After a tick the processor may stand on the second instruction of the key-wait loop;
// this many single steps are enough to bring a waiting firmware back to the loop's top.
constexpr int kKeyWaitProbeSteps = 8;

// A regular file that opens for reading. Nothing else is opened: a FIFO would wait for
// a writer, a device such as /dev/zero would be typed for ever.
bool file_readable(const std::string& path) {
    PathKind kind = PathKind::missing;
    std::FILE* file = open_regular_file(path, kind);
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

// Mounts the tape for the cold start to reopen, as if the settings file had named it.
void remember_tape(const RunnerOptions& options) {
    if (options.tape_path.empty()) return;
    if (options.tape_writable) tape_create_blank_file(options.tape_path);
    tape_set_path(options.tape_path);
    tape.write_protected = options.tape_writable ? 0 : 1;
}

class Session {
  public:
    Session(const RunnerOptions& options, const RunnerDebug& debug)
        : options_(options), debug_(debug) {}

    RunResult run();

  private:
    enum class Stop { none, bound, invalid, abandoned, breakpoint };

    std::uint64_t tick_budget() const {
        return static_cast<std::uint64_t>(kTickMilliseconds) * options_.speed_khz;
    }
    Stop check() const;
    Stop tick();
    Stop partial_tick(std::uint64_t cycles);
    Stop run_cycles_action(std::uint64_t cycles);
    Stop press(const std::string& keys);
    Stop type(const RunnerAction& action);
    Stop seek_tape(const RunnerAction& action);
    Stop wait_for_key_wait();
    bool at_key_wait();
    RunResult finish(Stop stop);

    const RunnerOptions& options_;
    const RunnerDebug& debug_;
    std::uint64_t clock_ = 0;  // emulated time of the run, in cycles
    std::uint64_t ticks_ = 0;
    std::uint64_t typing_ticks_ = 0;
    std::uint64_t start_cycles_ = 0;
    std::uint64_t start_instructions_ = 0;
    std::chrono::steady_clock::time_point start_time_;
};

Session::Stop Session::check() const {
    if (runner_broke(debug_)) return Stop::breakpoint;
    if (options_.stop_on_invalid &&
        std::find(headless_host.warnings.begin(), headless_host.warnings.end(),
                  kIllegalOpcodeMessage) != headless_host.warnings.end()) {
        return Stop::invalid;
    }
    if (clock_ >= options_.max_cycles) return Stop::bound;
    return Stop::none;
}

// One tick of the timer. A tick cut short by an undefined opcode still lasts its 78 ms:
// the next tick comes at its time, so the run's clock counts the whole budget.
Session::Stop Session::tick() {
    std::uint64_t before = machine.total_cycles;
    bool paused = is_paused() != 0;
    ++ticks_;
    if (simulation_state() == SimulationState::running) ++typing_ticks_;
    emulation_tick();
    std::uint64_t spent = machine.total_cycles - before;
    if (!paused && simulation_state() == SimulationState::idle) {
        spent = std::max(spent, tick_budget());
    }
    clock_ += spent;
    return check();
}

// The end of a --cycles action shorter than a tick.
Session::Stop Session::partial_tick(std::uint64_t cycles) {
    if (simulation_state() != SimulationState::idle || is_paused()) return tick();
    std::uint64_t before = machine.total_cycles;
    run_cycles(static_cast<int>(cycles));
    clock_ += std::max(machine.total_cycles - before, cycles);
    return check();
}

Session::Stop Session::run_cycles_action(std::uint64_t cycles) {
    std::uint64_t end = clock_ + cycles;
    while (clock_ < end) {
        std::uint64_t left = end - clock_;
        Stop stop = left >= tick_budget() ? tick() : partial_tick(left);
        if (stop != Stop::none) return stop;
    }
    return Stop::none;
}

// Keys as a user presses them: into the port as key_to_port leaves them, one per tick.
Session::Stop Session::press(const std::string& keys) {
    for (char key : keys) {
        put_key_in_port(static_cast<std::uint8_t>(key));
        if (Stop stop = tick(); stop != Stop::none) return stop;
    }
    return Stop::none;
}

bool Session::at_key_wait() {
    auto waiting = [] { return !key_waiting_in_port() && machine.cpu.pc == key_wait_address(); };
    for (int step = 0; step < kKeyWaitProbeSteps && !waiting(); ++step) {
        if (is_paused() || runner_broke(debug_)) return false;
        std::uint64_t before = machine.total_cycles;
        run_cycles(1);
        clock_ += machine.total_cycles - before;
    }
    return waiting();
}

Session::Stop Session::wait_for_key_wait() {
    if (key_wait_address() < 0) return Stop::none;  // nothing to wait for
    for (;;) {
        if (Stop stop = check(); stop != Stop::none) return stop;
        if (at_key_wait()) return Stop::none;
        // The probe's steps may have met a breakpoint.
        if (Stop stop = check(); stop != Stop::none) return stop;
        if (Stop stop = tick(); stop != Stop::none) return stop;
    }
}

Session::Stop Session::type(const RunnerAction& action) {
    if (Stop stop = wait_for_key_wait(); stop != Stop::none) return stop;
    if (action.kind == RunnerAction::Kind::type_file) {
        simulation_file_path = action.text;
        load_text_file();
    } else {
        load_clipboard_text(action.text);
    }
    start_simulation();
    while (simulation_state() != SimulationState::idle) {
        if (Stop stop = tick(); stop != Stop::none) return stop;
    }
    return keyboard_simulation.abandoned ? Stop::abandoned : Stop::none;
}

// The tape is wound as the tape unit's buttons wind it, when a user would press them:
// once the firmware has finished what it was doing (a CSAVE, say) and waits for a key.
Session::Stop Session::seek_tape(const RunnerAction& action) {
    if (Stop stop = wait_for_key_wait(); stop != Stop::none) return stop;
    tape_seek(action.tape_position == kTapeSeekEnd ? tape.length : action.tape_position);
    return Stop::none;
}

RunResult Session::run() {
    start_time_ = std::chrono::steady_clock::now();
    start_cycles_ = machine.total_cycles;
    start_instructions_ = machine.total_instructions;

    Stop stop = Stop::none;
    for (const RunnerAction& action : options_.actions) {
        switch (action.kind) {
            case RunnerAction::Kind::type_file:
            case RunnerAction::Kind::type_text: stop = type(action); break;
            case RunnerAction::Kind::press: stop = press(action.text); break;
            case RunnerAction::Kind::cycles: stop = run_cycles_action(action.cycles); break;
            case RunnerAction::Kind::tape_seek: stop = seek_tape(action); break;
        }
        if (stop != Stop::none) break;
    }
    bool ends_with_cycles =
        !options_.actions.empty() && options_.actions.back().kind == RunnerAction::Kind::cycles;
    if (stop == Stop::none && (options_.until_prompt || !ends_with_cycles)) {
        stop = wait_for_key_wait();
    }
    return finish(stop);
}

RunResult Session::finish(Stop stop) {
    RunResult result;
    result.ran = true;
    result.ticks = ticks_;
    result.typing_ticks = typing_ticks_;
    result.cycles = machine.total_cycles - start_cycles_;
    result.instructions = machine.total_instructions - start_instructions_;
    result.host_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_time_).count();
    char line[96];
    switch (stop) {
        case Stop::none: break;
        case Stop::bound:
            result.exit_status = kExitCycleBound;
            std::snprintf(line, sizeof line, "the cycle bound of %llu cycles was reached",
                          static_cast<unsigned long long>(options_.max_cycles));
            result.message = line;
            break;
        case Stop::abandoned:
            result.exit_status = kExitCycleBound;
            std::snprintf(line, sizeof line,
                          "typing abandoned: the firmware did not reach 0x%04x within %d cycles",
                          key_wait_address(), kSimulationWaitCycles);
            result.message = line;
            break;
        case Stop::breakpoint:
            result.exit_status = kExitBreak;
            result.message = break_message(debug_);
            break;
        case Stop::invalid: {
            int address = (machine.cpu.pc - 1) & 0xFFFF;
            std::snprintf(line, sizeof line, "undefined opcode 0x%02x at 0x%04x", bus_read(address),
                          address);
            result.exit_status = kExitInvalidOpcode;
            result.message = line;
            break;
        }
    }
    return result;
}

// The machine from a state file instead of a cold start, with its tape write protected
// unless the options let the machine write, or the options' tape in its place. The
// options take the state's speed, by which the run counts its ticks.
bool start_from_state(RunnerOptions& options, std::string& problem) {
    const std::string& path = options.load_state_path;
    StateFileReport report;
    if (!load_state_file(path, nullptr, &report)) {
        problem =
            report.other_firmware
                ? "the state " + path + " was made with other firmware than the one in force"
                : "cannot load the state " + path + ": " +
                      fill_message(message_text(report.message, kLanguageEnglish), report.detail);
        return false;
    }
    machine_config.stop_on_invalid_opcode = options.stop_on_invalid ? 1 : 0;
    options.speed_khz = machine_config.speed_khz;
    if (!options.tape_path.empty()) {
        tape_unload();
        remember_tape(options);
        tape_load(0);
        if (!tape.loaded) {
            problem = "cannot read the tape " + options.tape_path;
            return false;
        }
        return true;
    }
    const auto& warnings = headless_host.warnings;
    if (std::find(warnings.begin(), warnings.end(), kTapeOpenErrorMessage) != warnings.end()) {
        problem = "cannot read the tape that the state " + path + " names";
        return false;
    }
    tape.write_protected = options.tape_writable ? 0 : 1;
    return true;
}

}  // namespace

RunResult run_machine(const RunnerOptions& given) {
    for (const RunnerAction& action : given.actions) {
        if (action.kind == RunnerAction::Kind::type_file && !file_readable(action.text)) {
            return {kExitUsage, "cannot read the text file " + action.text};
        }
    }

    RunnerOptions options = given;
    power_on();
    machine_config = MachineConfig{};
    machine_config.basic_setting = options.basic_setting;
    machine_config.ram_setting = options.ram_setting;
    machine_config.speed_khz = options.speed_khz;
    machine_config.stop_on_invalid_opcode = options.stop_on_invalid ? 1 : 0;
    working_folder.clear();  // the current folder: its ROM image files are honoured
    headless_host_reset();
    keyboard_simulation.burst_limit = kBurstOneLine;

    // From the cold start on: the firmware's greeting is the transcript's first line.
    auto start_transcript = [&options](std::string& problem) {
        if (options.transcript_path.empty()) return true;
        FileWrite opened = transcript_start(options.transcript_path);
        if (!opened.ok) {
            problem = "cannot write the transcript '" + options.transcript_path +
                      "': " + file_write_problem_description(opened);
        }
        return opened.ok;
    };
    std::string problem;
    if (options.load_state_path.empty()) {
        remember_tape(options);
        if (!start_transcript(problem)) return {kExitUsage, problem};
        machine_cold_start();
        if (!options.tape_path.empty() && !tape.loaded) {
            transcript_abandon();
            return {kExitUsage, "cannot read the tape " + options.tape_path};
        }
    } else {
        if (!start_from_state(options, problem)) return {kExitUsage, problem};
        if (!start_transcript(problem)) return {kExitUsage, problem};
    }

    RunnerDebug debug;
    std::string error;
    if (!start_runner_debug(options, debug, error)) {
        transcript_abandon();
        return {kExitUsage, error};
    }
    RunResult result = Session(options, debug).run();
    result.dump_first = debug.dump_first;
    if (!finish_runner_debug(debug, error)) {
        if (result.exit_status == kExitDone) result.exit_status = kExitUsage;
        result.message = result.message.empty() ? error : result.message + "; " + error;
    }
    if (tape.loaded && tape.dirty && tape_save_back() != 0) {
        std::string tape_message = "cannot write the tape back to " + options.tape_path;
        if (result.exit_status == kExitDone) result.exit_status = kExitUsage;
        result.message =
            result.message.empty() ? tape_message : result.message + "; " + tape_message;
    }
    if (!options.save_state_path.empty() && !save_state_file(options.save_state_path).ok) {
        std::string state_message = "cannot write the state " + options.save_state_path;
        if (result.exit_status == kExitDone) result.exit_status = kExitUsage;
        result.message =
            result.message.empty() ? state_message : result.message + "; " + state_message;
    }
    return result;
}
