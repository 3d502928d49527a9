// asm6803: the command line around the assembler.
#include <iostream>
#include <string>
#include <vector>

#include "tools/asm6803/assembler.h"
#include "tools/asm6803/command_line.h"
#include "tools/asm6803/help_text.h"
#include "tools/asm6803/output_files.h"

// Returns 0 on success or help, 1 when the assembly or a write fails, and 2 for a bad command line
// or clashing outputs.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string problem;
    std::optional<CommandLine> line = parse_command_line(args, problem);
    if (!line) {
        std::cerr << "asm6803: " << problem << "\n"
                  << "try 'asm6803 --help'\n";
        return 2;
    }
    if (line->help) {
        std::cout << kHelpText;
        return 0;
    }

    // The order matters: the image is outputs[0] and the map, when asked for, outputs[1], and the
    // contents are filled in by these positions below. They stay empty until the assembly has
    // succeeded, as the checks need only the paths.
    std::vector<OutputFile> outputs{{"-o", line->output, {}}};
    if (!line->map.empty()) outputs.push_back({"--map", line->map, {}});
    // The source is known at once; the files it includes only once it is assembled.
    std::vector<std::string> inputs{line->source};
    // A clash with the source is found here, before any time goes into assembling.
    if (!outputs_are_distinct(outputs, inputs, problem)) {
        std::cerr << "asm6803: " << problem << "\n";
        return 2;
    }

    AssemblerOptions options;
    for (const std::string& dir : line->include_dirs) options.include_dirs.emplace_back(dir);
    options.window = line->window;
    Assembly assembly = assemble(line->source, options);

    for (const std::filesystem::path& path : assembly.file_paths) inputs.push_back(path.string());
    // The same check again, now with the included files. It comes before the test for assembly
    // errors, so an output that names an input gives status 2 even when the source has errors too.
    if (!outputs_are_distinct(outputs, inputs, problem)) {
        std::cerr << "asm6803: " << problem << "\n";
        return 2;
    }
    if (!assembly.ok()) {
        std::vector<Diagnostic> errors = assembly.diagnostics.sorted();
        for (const Diagnostic& error : errors) std::cerr << format_diagnostic(error) << "\n";
        std::cerr << "asm6803: " << errors.size() << (errors.size() == 1 ? " error" : " errors")
                  << ", no image written\n";
        return 1;
    }

    // The window goes to both assemble() and this call, so the file covers the same range the
    // assembler was given.
    std::vector<std::uint8_t> bytes = image_file_bytes(assembly.image, line->window);
    outputs[0].contents.assign(bytes.begin(), bytes.end());
    if (outputs.size() > 1) outputs[1].contents = map_text(assembly.symbols);
    if (!write_outputs(outputs, problem)) {
        std::cerr << "asm6803: " << problem << "\n";
        return 1;
    }
    return 0;
}
