// The transcript menu command without its boxes: starting a transcript into the file
// the user chose, unless that file is one the program reads; stopping it, which writes
// the file; and what the box then says.
#pragma once

#include <string>
#include <vector>

#include "core/message_numbers.h"

// The box after the command: the file it names, a line of text under it (or none) and
// the caption.
struct TranscriptReport {
    std::string path;
    int text_message = -1;  // -1: the box shows only the path
    int caption_message = kTranscriptSavedMessage;
};

// The files the program reads while it runs: the settings files, the mounted tape, the
// text the keyboard simulation types, the debugger's symbol files and the ROM image
// files of the working folder. A transcript never replaces one of them.
std::vector<std::string> program_input_files();

// Starts the transcript into path. False, with the box's report, when path names a file
// the program reads or one it cannot write (a folder, a read-only file): nothing is
// recorded then.
bool start_transcript(const std::string& path, TranscriptReport& report);

// Stops the transcript and writes its file: the box names the file, with caption 91 when
// it was written and 92 (with text 94) when it could not be.
TranscriptReport stop_transcript();
