// zelmorand-run: the emulated machine without a window, for scripts and tests.
#include <cstdio>
#include <string>

#include "devices/transcript.h"
#include "tools/runner/runner_debug.h"
#include "tools/runner/runner_files.h"
#include "tools/runner/runner_options.h"
#include "tools/runner/runner_output.h"
#include "tools/runner/runner_session.h"

namespace {

// Handing the status back lets main print the message and leave in one statement.
int fail(const std::string& message, int status) {
    std::fprintf(stderr, "zelmorand-run: %s\n", message.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    RunnerOptions options;
    std::string error;
    if (!parse_runner_options(argc, argv, options, error)) return fail(error, kExitUsage);
    // Parsing has already gone through the whole command line, so a bad option beside --help still
    // ends as a usage error.
    if (options.help) {
        std::fputs(kRunnerUsage, stdout);
        return kExitDone;
    }

    if (!check_runner_outputs(options, error)) return fail(error, kExitUsage);

    RunResult result = run_machine(options);
    // A run that failed in its setup has no end state to show, so nothing below prints or writes
    // for it.
    if (!result.ran) return fail(result.message, kExitUsage);

    if (options.screen) print_screen(stdout);
    if (options.debug.registers) print_registers(stdout);
    // dump_first stays -1 unless --dump was given.
    if (result.dump_first >= 0) print_dump(stdout, result.dump_first, options.debug.dump_length);
    if (!options.screenshot_path.empty() && !write_screenshot(options.screenshot_path, error)) {
        // A failed write replaces only a successful status: a run that hit a breakpoint still
        // reports the breakpoint.
        if (result.exit_status == kExitDone) result.exit_status = kExitUsage;
        std::fprintf(stderr, "zelmorand-run: %s\n", error.c_str());
    }
    if (!options.transcript_path.empty() && !write_transcript(options.transcript_path, error)) {
        if (result.exit_status == kExitDone) result.exit_status = kExitUsage;
        std::fprintf(stderr, "zelmorand-run: %s\n", error.c_str());
    }
    // Statistics go to stderr, which leaves stdout to the screen, the registers and the dump.
    if (options.stats) print_stats(stderr, result);
    if (!result.message.empty())
        std::fprintf(stderr, "zelmorand-run: %s\n", result.message.c_str());
    return result.exit_status;
}
