/*
 * Builds the text of the symbol map, checks that outputs clash neither with inputs nor with each
 * other, and puts the outputs on disk. write_outputs() does not repeat the clash check, so
 * outputs_are_distinct() has to come first, as in main(). Writing goes through temporary files,
 * then streams, then renames, which puts the steps that are hard to undo last.
 */
#include "tools/asm6803/output_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/file_system.h"

namespace fs = std::filesystem;

std::string map_text(const SymbolTable& symbols) {
    // The names are views of the table's own keys, so symbols must not change while entries is in
    // use.
    std::vector<std::pair<std::string_view, std::int32_t>> entries;
    for (const auto& [name, symbol] : symbols.all()) {
        if (!symbol.known || symbol.value < -32768 || symbol.value > 65535) continue;
        entries.emplace_back(name, symbol.value);
    }
    // Names compare byte by byte: capitals come before small letters, and '.' before digits and
    // letters, so 'LOOP.a' comes after 'LOOP' and before 'LOOP1'.
    std::sort(entries.begin(), entries.end());
    std::string text;
    for (const auto& [name, value] : entries) {
        char hex[8];
        // The mask keeps negatives to four digits: -1 prints as $FFFF and -32768 as $8000. The
        // line is then 7 characters, which with the closing zero just fills the buffer.
        std::snprintf(hex, sizeof hex, " $%04X\n", static_cast<unsigned>(value) & 0xFFFF);
        text += name;
        text += hex;
    }
    return text;
}

namespace {

// These kinds are written into directly. Any other kind, a folder or block device included, goes
// to prepare_replacement().
bool is_stream(PathKind kind) {
    return kind == PathKind::character_device || kind == PathKind::fifo;
}

std::string cannot_write(const OutputFile& file, const FileWrite& write) {
    return "cannot write '" + file.path + "': " + file_write_problem_description(write);
}

}  // namespace

bool outputs_are_distinct(const std::vector<OutputFile>& outputs,
                          const std::vector<std::string>& inputs, std::string& error) {
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        for (const std::string& input : inputs) {
            if (name_one_place(outputs[i].path, input)) {
                error = outputs[i].option + " names '" + outputs[i].path +
                        "', a file this assembly reads; nothing written";
                return false;
            }
        }
        // Starting at i + 1 compares each pair of outputs once and never an output with itself.
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            if (name_one_place(outputs[i].path, outputs[j].path)) {
                error = outputs[i].option + " and " + outputs[j].option + " name the same file '" +
                        outputs[j].path + "'; nothing written";
                return false;
            }
        }
    }
    return true;
}

// Stops at the first failure, with the message in error.
bool write_outputs(const std::vector<OutputFile>& outputs, std::string& error) {
    // Ties a pending replacement to its output for messages; file points into outputs, which
    // outlives this call.
    struct Planned {
        const OutputFile* file;
        PendingReplacement pending;
    };
    std::vector<Planned> replacements;
    std::vector<const OutputFile*> streams;
    auto abandon_all = [&] {
        for (Planned& planned : replacements) abandon_replacement(planned.pending);
    };

    // Every regular output is written beside its place before any is renamed, so that a
    // refusal or a full disk leaves every old file as it was.
    for (const OutputFile& file : outputs) {
        if (is_stream(path_kind(file.path))) {
            // Streams are put off until the regular files are prepared, since bytes sent to a
            // device or a FIFO cannot be taken back.
            streams.push_back(&file);
            continue;
        }
        Planned planned{&file, {}};
        FileWrite prepared = prepare_replacement(file.path, file.contents.data(),
                                                 file.contents.size(), planned.pending);
        if (!prepared.ok) {
            error = cannot_write(file, prepared);
            abandon_all();
            return false;
        }
        replacements.push_back(std::move(planned));
    }
    // Nothing has been renamed yet, so a stream that fails here still leaves the old files in
    // place.
    for (const OutputFile* file : streams) {
        FileWrite written =
            write_into_stream(file->path, file->contents.data(), file->contents.size());
        if (!written.ok) {
            error = cannot_write(*file, written);
            abandon_all();
            return false;
        }
    }
    for (std::size_t i = 0; i < replacements.size(); ++i) {
        if (commit_replacement(replacements[i].pending)) continue;
        FileWrite failed;
        // commit_replacement() only says yes or no, so the reason is filled in here to reuse the
        // common message.
        failed.problem = FileWriteProblem::cannot_rename;
        error = cannot_write(*replacements[i].file, failed);
        for (std::size_t later = i + 1; later < replacements.size(); ++later) {
            abandon_replacement(replacements[later].pending);
        }
        // Undoes earlier renames where the name was free before. If the second of two outputs
        // fails, the first is removed when it was new, and keeps its new contents when it replaced
        // a file.
        for (std::size_t done = 0; done < i; ++done) {
            if (replacements[done].pending.target_existed) continue;  // not ours to remove
            std::error_code ignored;
            // The error_code form does not throw, so a failed removal cannot hide the rename error
            // being reported.
            fs::remove(replacements[done].pending.target, ignored);
        }
        return false;
    }
    return true;
}
