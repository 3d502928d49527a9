/*
 * Prints the finished run's screen and figures, and saves its picture and transcript. The print
 * functions write to the stream they are given, while the writers turn a failed write into one
 * line for the caller to print.
 */
#include "tools/runner/runner_output.h"

#include "devices/picture_file.h"
#include "devices/screen_reader.h"
#include "devices/transcript.h"

void print_screen(std::FILE* out) {
    for (const std::string& row : screen_text_rows()) std::fprintf(out, "%s\n", row.c_str());
}

void print_stats(std::FILE* out, const RunResult& result) {
    // A run too short for the clock to measure shows 0 instead of dividing by zero. 50,000,000
    // cycles in 2 seconds show as 25.000.
    double mhz = result.host_seconds > 0
                     ? static_cast<double>(result.cycles) / result.host_seconds / 1e6
                     : 0.0;
    std::fprintf(out, "cycles: %llu\n", static_cast<unsigned long long>(result.cycles));
    std::fprintf(out, "instructions: %llu\n", static_cast<unsigned long long>(result.instructions));
    std::fprintf(out, "host_seconds: %.6f\n", result.host_seconds);
    std::fprintf(out, "emulated_mhz: %.3f\n", mhz);
}

bool write_screenshot(const std::string& path, std::string& error) {
    PictureWrite written = write_picture(path);
    if (written.ok) return true;
    error = "cannot write the screenshot '" + path + "': " + written.problem;
    return false;
}

bool write_transcript(const std::string& path, std::string& error) {
    // The file was chosen when run_machine started the transcript; path serves only the message.
    FileWrite written = transcript_stop();
    if (written.ok) return true;
    error =
        "cannot write the transcript '" + path + "': " + file_write_problem_description(written);
    return false;
}
