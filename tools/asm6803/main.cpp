// asm6803: the command line around the assembler.
#include <iostream>
#include <string>
#include <vector>

#include "tools/asm6803/assembler.h"
#include "tools/asm6803/command_line.h"
#include "tools/asm6803/help_text.h"
#include "tools/asm6803/output_files.h"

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

    AssemblerOptions options;
    for (const std::string& dir : line->include_dirs) options.include_dirs.emplace_back(dir);
    options.window = line->window;
    Assembly assembly = assemble(line->source, options);

    if (!assembly.ok()) {
        std::vector<Diagnostic> errors = assembly.diagnostics.sorted();
        for (const Diagnostic& error : errors) std::cerr << format_diagnostic(error) << "\n";
        std::cerr << "asm6803: " << errors.size() << (errors.size() == 1 ? " error" : " errors")
                  << ", no image written\n";
        remove_stale_outputs({line->output, line->map});
        return 1;
    }

    std::vector<std::uint8_t> bytes = image_file_bytes(assembly.image, line->window);
    std::vector<OutputFile> outputs{{line->output, std::string(bytes.begin(), bytes.end())}};
    if (!line->map.empty()) outputs.push_back({line->map, map_text(assembly.symbols)});
    if (!write_outputs(outputs, problem)) {
        std::cerr << "asm6803: " << problem << "\n";
        remove_stale_outputs({line->output, line->map});
        return 1;
    }
    return 0;
}
