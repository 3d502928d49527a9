/*
 * Starts and stops the transcript and fills in the report that the box shows. A chosen path is
 * first compared with the program's input files, so transcript_start runs only for a path that
 * matches none of them; the outcome then picks the messages.
 */
#include "app/transcript_commands.h"

#include "app/extra_settings.h"
#include "app/settings_file.h"
#include "board/rom_images.h"
#include "core/file_system.h"
#include "core/working_folder.h"
#include "devices/keyboard_simulation.h"
#include "devices/tape.h"
#include "devices/transcript.h"

std::vector<std::string> program_input_files() {
    std::vector<std::string> inputs = {settings_file_path(), extra_settings_path()};
    if (!tape.file_name.empty()) inputs.push_back(tape.folder + tape.file_name);
    if (!simulation_file_path.empty()) inputs.push_back(simulation_file_path);
    for (const std::string& symbols : extra_settings.symbol_files) inputs.push_back(symbols);
    for (RomId id : {RomId::basic14k, RomId::basic8k, RomId::monitor}) {
        inputs.push_back(working_folder + std::string(rom_image(id).file_name));
    }
    return inputs;
}

bool start_transcript(const std::string& path, TranscriptReport& report) {
    // Set up as a failure, so the two early returns have only their text to add; success changes
    // the caption and leaves the text at -1.
    report = {path, -1, kTranscriptErrorMessage};
    for (const std::string& input : program_input_files()) {
        if (name_one_place(path, input)) {
            report.text_message = kTranscriptNamesAnInputMessage;
            return false;
        }
    }
    if (!transcript_start(path).ok) {
        report.text_message = kTranscriptCannotWriteMessage;
        return false;
    }
    report.caption_message = kTranscriptSavedMessage;
    return true;
}

TranscriptReport stop_transcript() {
    // The path is copied before transcript_stop runs, and the report starts as a success that a
    // failed write turns into an error.
    TranscriptReport report{transcript.path, -1, kTranscriptSavedMessage};
    if (!transcript_stop().ok) {
        report.text_message = kTranscriptCannotWriteMessage;
        report.caption_message = kTranscriptErrorMessage;
    }
    return report;
}
