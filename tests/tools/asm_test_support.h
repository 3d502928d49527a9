// Helpers for the assembler tests: assembling snippets from files kept in memory, and
// running the asm6803 executable on real files in a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/asm6803/assembler.h"

// Source files by path, for INCLUDE without touching the disk; names in others stand for
// what is not a regular file (a folder, a FIFO, a device).
struct MemoryFiles {
    std::map<std::string, std::string> files;
    std::map<std::string, PathKind> others;

    SourceReader reader() const {
        return [this](const std::filesystem::path& path) {
            std::string name = path.lexically_normal().generic_string();
            FileContents contents;
            if (auto it = files.find(name); it != files.end()) {
                contents.ok = true;
                contents.kind = PathKind::regular_file;
                contents.bytes = it->second;
            } else if (auto other = others.find(name); other != others.end()) {
                contents.kind = other->second;
            }
            return contents;
        };
    }
};

inline Assembly assemble_files(const MemoryFiles& files, const std::string& main,
                               const AssemblerOptions& options = {}) {
    return assemble(main, options, files.reader());
}

// Assembles one source text, known to messages as "test.asm".
inline Assembly assemble_text(const std::string& source, const AssemblerOptions& options = {}) {
    MemoryFiles files;
    files.files["test.asm"] = source;
    return assemble_files(files, "test.asm", options);
}

inline std::vector<std::string> error_texts(const Assembly& assembly) {
    std::vector<std::string> texts;
    for (const Diagnostic& d : assembly.diagnostics.sorted()) texts.push_back(format_diagnostic(d));
    return texts;
}

inline std::string joined_errors(const Assembly& assembly) {
    std::string all;
    for (const std::string& text : error_texts(assembly)) all += text + "\n";
    return all;
}

// The assembled bytes from the lowest to the highest address (0xFF in gaps).
inline std::vector<int> assembled_bytes(const Assembly& assembly) {
    std::vector<int> bytes;
    if (assembly.image.empty()) return bytes;
    for (int a = assembly.image.lowest(); a <= assembly.image.highest(); ++a) {
        bytes.push_back(assembly.image.assembled(a) ? assembly.image.at(a) : 0xFF);
    }
    return bytes;
}

inline int symbol_value(const Assembly& assembly, const std::string& name) {
    const Symbol* symbol = assembly.symbols.find(name);
    return symbol && symbol->known ? symbol->value : -1;
}

// A scratch folder, removed with the test.
class ScratchFolder {
  public:
    ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "asm6803_" + std::to_string(getpid()) + "_" + info->test_suite_name() +
                           "_" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    void write(const std::string& name, const std::string& text) const {
        std::filesystem::path file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

  private:
    std::filesystem::path path_;
};

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

#ifdef ASM6803_PATH
struct RunResult {
    int status = -1;
    std::string errors;  // standard error
    std::string output;  // standard output
};

// Runs asm6803 with the arguments (each quoted) in folder; a run that hangs is ended
// after a while and fails its test.
inline RunResult run_asm6803(const std::vector<std::string>& args,
                             const std::filesystem::path& folder) {
    std::string command = "cd '" + folder.string() + "' && timeout 60 '" ASM6803_PATH "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    command +=
        " >'" + (folder / "stdout.txt").string() + "' 2>'" + (folder / "stderr.txt").string() + "'";
    int raw = std::system(command.c_str());
    RunResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.errors = read_file(folder / "stderr.txt");
    result.output = read_file(folder / "stdout.txt");
    return result;
}
#endif
