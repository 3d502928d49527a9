// The transcript: everything the machine prints, as UTF-8 text, one line per line the
// machine prints, so that a listing longer than the screen can be kept whole. It sees
// each code the terminal is asked to show (set_print_observer) and rebuilds the lines
// the way the screen shows them:
//
// - a character code (32..255) is the screen reader's text for it (character_text);
// - with the 14K BASIC, carriage return (13) goes back to the line's start and line feed
//   (10) ends the line, so the firmware's new line (13, 10) ends one line and what a
//   program prints after a lone 13 overwrites the line, as on the screen; a lone 10 ends
//   the line and the next one starts under the cursor's column;
// - back space (8) steps back one character, which stays until something overwrites it
//   (the line editor's rubout, 8 32 8, leaves a blank that trailing-space trimming
//   removes); 26 blanks the line's screen row; clear screen (12) ends a line that holds
//   anything and writes nothing of its own; the other control codes show nothing;
// - with the 8K firmware, which reaches a new row by printing spaces and sends no line
//   ends, every code takes one cell (a control code a blank one, 12 excepted) and a line
//   ends with its 64-cell row;
// - trailing spaces are removed; a line longer than the whole screen (1024 cells) is
//   broken there, so that a program printing without end does not make one endless
//   line.
//
// Each line goes to the file as soon as it ends, so the transcript takes no more memory
// than one line, however long it runs. A regular file is written through a temporary
// file beside it that takes its place when the transcript stops (its old contents stay
// whole until then); a device or a FIFO gets the lines as they come.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "devices/terminal.h"

// The longest line the transcript keeps before it breaks it: the whole screen.
inline constexpr int kTranscriptLongestLine = 1024;

struct TranscriptText {
    std::string finished;            // the lines ended so far, each followed by "\n"
    std::vector<std::uint8_t> line;  // the codes of the line being printed
    int column = 0;                  // where the next code goes in line
};

// One code printed into the text; cells_only is the 8K firmware's way (see above).
void transcript_print(TranscriptText& text, int code, bool cells_only);

// The text so far: the finished lines, then the line being printed when it holds
// anything but spaces, ended by "\n" too.
std::string transcript_contents(const TranscriptText& text);

struct Transcript {
    bool recording = false;
    std::string path;  // the file it goes to
    TranscriptText text;
    OutputStream file;
    PrintObserver previous_observer = nullptr;
};

extern Transcript transcript;

// Starts recording what the machine prints from now on into path, opened as
// open_output_stream opens it (a folder, a read-only file or a FIFO nobody reads is
// refused at once: nothing is recorded then). A transcript already recording is stopped
// first, its file kept.
FileWrite transcript_start(const std::string& path);

// Stops recording: the line being printed, if it holds anything, is written too, and
// the file is closed (a regular file then takes its new contents). Not ok when a write
// failed, or when no transcript was recording.
FileWrite transcript_stop();

// Stops recording and keeps nothing: a regular file keeps its old contents.
void transcript_abandon();
