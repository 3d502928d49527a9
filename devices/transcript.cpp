/*
 * Turns the stream of printed codes into lines of text and writes each line out as it ends.
 * transcript_start installs record_print as the print observer; each code then goes through
 * transcript_print, which edits the line being built, and write_finished_lines moves ended lines
 * to the file. The line logic touches only the TranscriptText it is given, so it also works
 * without a file. Stopping and abandoning a recording both put the earlier observer back and reset
 * the shared transcript.
 */
#include "devices/transcript.h"

#include <algorithm>

#include "core/machine.h"
#include "devices/frame_buffer.h"
#include "devices/screen_reader.h"
#include "devices/terminal.h"

Transcript transcript;

namespace {

constexpr int kBackSpace = 8;
constexpr int kLineFeed = 10;
constexpr int kClearScreen = 12;
constexpr int kCarriageReturn = 13;
constexpr int kClearRow = 26;
constexpr int kFirstCharacter = 32;
constexpr std::uint8_t kSpace = ' ';

std::string line_text(const std::vector<std::uint8_t>& line) {
    std::size_t end = line.size();
    while (end > 0 && line[end - 1] == kSpace) --end;
    std::string text;
    for (std::size_t i = 0; i < end; ++i) text += character_text(line[i]);
    return text;
}

bool holds_text(const std::vector<std::uint8_t>& line) {
    return std::any_of(line.begin(), line.end(), [](std::uint8_t code) { return code != kSpace; });
}

void end_line(TranscriptText& text) {
    text.finished += line_text(text.line);
    text.finished += '\n';
    text.line.clear();
    text.column = 0;
}

// The column never passes the end of the line, so a code either overwrites one (after a back space
// or carriage return) or is appended. The length check comes first: code 1025 of an unbroken line
// ends the full line and lands at column 0 of the next.
void put(TranscriptText& text, std::uint8_t code) {
    if (text.column >= kTranscriptLongestLine) end_line(text);
    auto at = static_cast<std::size_t>(text.column);
    if (at < text.line.size()) {
        text.line[at] = code;
    } else {
        text.line.resize(at + 1, kSpace);
        text.line[at] = code;
    }
    ++text.column;
}

// The 8K firmware: every code takes the next cell of a 64-cell row.
void print_cell(TranscriptText& text, int code) {
    if (code == kClearScreen) {
        if (holds_text(text.line)) end_line(text);
        text.line.clear();
        text.column = 0;
        return;
    }
    put(text, code >= kFirstCharacter ? static_cast<std::uint8_t>(code) : kSpace);
    // Ending the line on the 64th code, not on the 65th, writes a full row at once and keeps the
    // column in 0..63.
    if (text.column == kTextColumns) end_line(text);
}

void blank_row(TranscriptText& text) {
    // The integer division rounds down to the row's first cell: column 70 gives 64, so cells 64 to
    // 127 are blanked, as far as the line reaches.
    std::size_t first = static_cast<std::size_t>(text.column / kTextColumns * kTextColumns);
    std::size_t last = std::min(text.line.size(), first + kTextColumns);
    for (std::size_t i = first; i < last; ++i) text.line[i] = kSpace;
}

// Lines go to the file as they end.
void write_finished_lines() {
    std::string& finished = transcript.text.finished;
    if (finished.empty()) return;
    write_output_stream(transcript.file, finished.data(), finished.size());
    finished.clear();
}

void record_print(int code) {
    transcript_print(transcript.text, code, machine.rom_map == kRomMap8K);
    write_finished_lines();
}

}  // namespace

void transcript_print(TranscriptText& text, int code, bool cells_only) {
    code &= 0xFF;
    if (cells_only) {
        print_cell(text, code);
        return;
    }
    if (code >= kFirstCharacter) {
        put(text, static_cast<std::uint8_t>(code));
        return;
    }
    switch (code) {
        case kCarriageReturn: text.column = 0; break;
        case kLineFeed: {
            // Read before end_line, which sets the column to 0. A line feed at column 70 starts
            // the next line with 70 % 64 = 6 spaces; right after a carriage return the next line
            // starts empty.
            int screen_column = text.column % kTextColumns;
            end_line(text);
            text.line.assign(static_cast<std::size_t>(screen_column), kSpace);
            text.column = screen_column;
            break;
        }
        case kBackSpace:
            if (text.column > 0) --text.column;
            break;
        case kClearScreen:
            if (holds_text(text.line)) end_line(text);
            text.line.clear();
            text.column = 0;
            break;
        case kClearRow: blank_row(text); break;
        default: break;
    }
}

std::string transcript_contents(const TranscriptText& text) {
    std::string contents = text.finished;
    if (holds_text(text.line)) {
        contents += line_text(text.line);
        contents += '\n';
    }
    return contents;
}

FileWrite transcript_start(const std::string& path) {
    if (transcript.recording) transcript_stop();
    OutputStream file;
    FileWrite opened = open_output_stream(path, file);
    if (!opened.ok) return opened;
    // Reached only once the file is open, so a refused path never installs the observer.
    transcript.previous_observer = set_print_observer(record_print);
    transcript.recording = true;
    transcript.path = path;
    transcript.text = TranscriptText{};
    transcript.file = file;
    return opened;
}

FileWrite transcript_stop() {
    FileWrite result;
    if (!transcript.recording) return result;
    // The line still being printed has had no line end to send it out, so it joins the finished
    // text here, before the stream closes.
    transcript.text.finished = transcript_contents(transcript.text);
    write_finished_lines();
    set_print_observer(transcript.previous_observer);
    result.ok = close_output_stream(transcript.file);
    if (!result.ok) result.problem = FileWriteProblem::cannot_write;
    transcript = Transcript{};
    return result;
}

void transcript_abandon() {
    if (transcript.recording) {
        set_print_observer(transcript.previous_observer);
        abandon_output_stream(transcript.file);
    }
    transcript = Transcript{};
}
