/*
 * Finds clashes between the files a run would write and those it would read, before the machine
 * starts. The options are flattened into two lists of paths, each paired with the name that
 * messages use for it. Every output is then held against the inputs and the later outputs, and
 * checked for writing. The first problem found ends the check with its message.
 */
#include "tools/runner/runner_files.h"

#include <vector>

#include "board/rom_images.h"
#include "core/file_system.h"
#include "devices/picture_file.h"

namespace {

struct NamedFile {
    std::string option;  // as messages name it
    std::string path;
};

// What the run reads: the texts it types, the tape (read, and written back when
// writable), the state it starts from, the symbol maps, and the ROM image files of the
// current folder that replace the built-in ones.
std::vector<NamedFile> run_inputs(const RunnerOptions& options) {
    std::vector<NamedFile> inputs;
    for (const RunnerAction& action : options.actions) {
        // Only --type names a file; the text of the other actions is keys, or empty.
        if (action.kind == RunnerAction::Kind::type_file) inputs.push_back({"--type", action.text});
    }
    if (!options.tape_path.empty()) inputs.push_back({"--tape", options.tape_path});
    if (!options.load_state_path.empty()) {
        inputs.push_back({"--load-state", options.load_state_path});
    }
    for (const std::string& map : options.debug.symbol_files) inputs.push_back({"--symbols", map});
    // All three images count when present, whichever BASIC the options choose. Their names are
    // relative, so they are looked up in the current folder.
    for (RomId id : {RomId::basic14k, RomId::basic8k, RomId::monitor}) {
        std::string name(rom_image(id).file_name);
        if (path_kind(name) != PathKind::missing) inputs.push_back({"the ROM image", name});
    }
    return inputs;
}

bool output_is_writable(const NamedFile& output, std::string& error) {
    FileWrite check = check_output_file(output.path);
    if (!check.ok) {
        error = "cannot write '" + output.path + "': " + file_write_problem_description(check);
        return false;
    }
    return true;
}

}  // namespace

bool check_runner_outputs(const RunnerOptions& options, std::string& error) {
    std::vector<NamedFile> outputs;
    if (!options.screenshot_path.empty())
        outputs.push_back({"--screenshot", options.screenshot_path});
    if (!options.transcript_path.empty())
        outputs.push_back({"--transcript", options.transcript_path});
    if (!options.debug.trace_path.empty()) outputs.push_back({"--trace", options.debug.trace_path});
    if (!options.save_state_path.empty())
        outputs.push_back({"--save-state", options.save_state_path});
    // --load-state and a read-only tape are in this list too, so no output can overwrite them.
    std::vector<NamedFile> inputs = run_inputs(options);

    for (std::size_t i = 0; i < outputs.size(); ++i) {
        for (const NamedFile& input : inputs) {
            // Clashes are looked for before the write check, so a shared name is reported as such.
            if (name_one_place(outputs[i].path, input.path)) {
                error = outputs[i].option + " names '" + outputs[i].path + "', which " +
                        input.option + " reads; nothing run";
                return false;
            }
        }
        // Starting at i + 1 compares each pair once and never an output with itself.
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            if (name_one_place(outputs[i].path, outputs[j].path)) {
                error = outputs[i].option + " and " + outputs[j].option + " name the same file '" +
                        outputs[j].path + "'; nothing run";
                return false;
            }
        }
        if (!output_is_writable(outputs[i], error)) return false;
    }
    // The format follows from the file name, so a PNG that this build cannot make is refused now
    // and not after a long run.
    if (!options.screenshot_path.empty() &&
        picture_format_of(options.screenshot_path) == PictureFormat::png &&
        !png_pictures_available()) {
        error = "cannot write '" + options.screenshot_path +
                "': this build cannot write PNG pictures (write a .bmp name)";
        return false;
    }
    return true;
}
