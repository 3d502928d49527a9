/*
 * Runs the two passes over the source and keeps them in step. The main file's lines go through
 * assemble_line once per pass, and EQUs that had to wait are settled in between. The first pass
 * defines symbols and records each choice that affects addresses; the second replays those choices
 * and puts the bytes in the image. assemble_file saves and restores the current file and line, so
 * another file can be read in the middle of one. Errors are collected under an ordinal that counts
 * lines in reading order, and the work goes on after them.
 */
#include "tools/asm6803/assembler.h"

#include <cstdio>
#include <system_error>
#include <unordered_map>

#include "tools/asm6803/assembler_state.h"
#include "tools/asm6803/source_line.h"
#include "tools/asm6803/text_scan.h"

namespace fs = std::filesystem;

FileContents read_source_file(const fs::path& path) {
    return read_regular_file(path.string(), kMaxSourceBytes);
}

namespace {

// Why a file that was named could not be read, to follow "cannot read ...: ".
std::string unreadable_reason(const FileContents& read) {
    // Size is asked first, because the kind alone cannot tell a file that is too long from one
    // that may not be read.
    if (read.too_large) {
        return "it is larger than " + std::to_string(kMaxSourceBytes / (1024 * 1024)) + " MB";
    }
    switch (read.kind) {
        case PathKind::missing: return "there is no such file";
        case PathKind::regular_file: return "it may not be read";
        default: return std::string("it is ") + path_kind_description(read.kind);
    }
}

}  // namespace

Assembly assemble(const fs::path& source, const AssemblerOptions& options,
                  const SourceReader& reader) {
    Assembly out;
    Assembler assembler(options, reader, out);
    assembler.run(source);
    return out;
}

// Keeps references and copies nothing, so the options, the reader and the result must all outlive
// the assembler.
Assembler::Assembler(const AssemblerOptions& options, const SourceReader& reader, Assembly& out)
    : options_(options), reader_(reader), out_(out) {}

void Assembler::run(const fs::path& main_source) {
    FileContents read;
    int main_file = register_file(main_source, main_source.string(), read);
    if (main_file < 0) {
        // Reported directly, since error_at looks the file's name up in files_, which is still
        // empty here.
        out_.diagnostics.report(0, main_source.string(), 0,
                                "cannot read the source file: " + unreadable_reason(read));
        return;
    }
    run_pass(1, main_file);
    // The order matters: EQUs can be settled only when every label has an address, and a missed
    // value can be explained only when the symbol table is complete. The second pass runs even
    // after errors, so that its own are reported too.
    resolve_pending_equs();
    report_early_value_misses();
    run_pass(2, main_file);
}

void Assembler::run_pass(int pass, int main_file) {
    pass_ = pass;
    // Everything that depends on the position in the source starts afresh, so that both passes
    // count lines and addresses alike. The files read, the symbols and decisions_ are kept; only
    // the index into the decisions goes back to the start.
    location_ = 0;
    scope_.clear();
    ordinal_ = 0;
    next_decision_ = 0;
    conditionals_.clear();
    open_files_.clear();
    reported_beyond_ = false;
    assemble_file(main_file);
}

// EQUs that named later symbols get their values once the first pass has seen every
// label. Each waits for the first symbol it still lacks; when that is another waiting
// EQU, that one is settled first. The work list replaces a recursion as deep as the
// longest chain, and every EQU is taken up once, so a chain of any length costs time in
// proportion to its length. An EQU that waits on itself, through any chain, stays
// without a value; the second pass reports it.
void Assembler::resolve_pending_equs() {
    enum class State { waiting, in_progress, done };
    // The keys are views of the names inside pending_equs_, so that vector must not change while
    // the map is in use.
    std::unordered_map<std::string_view, std::size_t> index_of;
    for (std::size_t i = 0; i < pending_equs_.size(); ++i) {
        index_of.emplace(pending_equs_[i].name, i);  // the first of duplicates counts
    }
    std::vector<State> state(pending_equs_.size(), State::waiting);
    std::vector<std::size_t> work;
    for (std::size_t start = 0; start < pending_equs_.size(); ++start) {
        if (state[start] != State::waiting) continue;
        state[start] = State::in_progress;
        work.push_back(start);
        while (!work.empty()) {
            std::size_t current = work.back();
            const PendingEqu& pending = pending_equs_[current];
            Symbol* symbol = out_.symbols.find_mutable(pending.name);
            if (!symbol || symbol->known) {
                state[current] = State::done;
                work.pop_back();
                continue;
            }
            // The expression is evaluated with the scope and location of its own line, as the
            // assembler's present ones belong to the end of the pass.
            EvalContext context{&out_.symbols, pending.scope, pending.location, false};
            std::size_t pos = 0;
            ExprResult result = evaluate_expression(pending.expression, pos, context);
            if (result.parsed && result.error.empty() && result.value.known) {
                symbol->value = result.value.number;
                symbol->known = true;
                state[current] = State::done;
                work.pop_back();
                continue;
            }
            // Settle the symbol it lacks first, when that is an EQU not yet taken up.
            auto lacked = index_of.end();
            // Take A EQU B+1 and B EQU L, with the label L at $0100 further on. A lacks B, so B
            // goes on top of the work list and gets 256; A is then evaluated again and gets 257.
            // The name is qualified with the scope of the waiting EQU, as the keys of the map are.
            if (result.parsed && result.error.empty() && !result.first_unknown.empty()) {
                lacked = index_of.find(qualified_name(pending.scope, result.first_unknown));
            }
            // Only an EQU still waiting is pushed, which is what ends a loop. With A EQU B and B
            // EQU A, B finds A in progress and is closed without a value; A then finds B done and
            // is closed too.
            if (lacked != index_of.end() && state[lacked->second] == State::waiting) {
                state[lacked->second] = State::in_progress;
                work.push_back(lacked->second);
                continue;
            }
            state[current] = State::done;  // undefined, failed, or part of a loop
            work.pop_back();
        }
    }
}

void Assembler::report_early_value_misses() {
    // Each miss is reported under the ordinal, file and line saved when it happened, not under the
    // place where the pass ended.
    for (const EarlyValueMiss& miss : early_misses_) {
        std::string message;
        if (out_.symbols.find(miss.scope, miss.symbol)) {
            message = miss.directive + " needs a value known at this point, but '" + miss.symbol +
                      "' gets its value further on";
        } else {
            message = "undefined symbol '" + miss.symbol + "'";
        }
        error_at(miss.ordinal, miss.file_id, miss.line, std::move(message));
    }
}

// Returns the file's id, reading it the first time; -1 when it cannot be read, with
// what the reader found in read.
int Assembler::register_file(const fs::path& path, const std::string& name, FileContents& read) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(path, ec);
    // One file reached by two spellings of its path must get one id. It is then read once, and the
    // second pass works on the same text even if the file changes on disk meanwhile. When no
    // canonical path can be had, the absolute path with its dots resolved stands in.
    std::string identity =
        ec ? fs::absolute(path, ec).lexically_normal().string() : canonical.string();
    auto it = file_ids_.find(identity);
    if (it != file_ids_.end()) return it->second;
    read = reader_(path);
    if (!read.ok) return -1;
    // The id is the index in files_, file_names and file_paths alike, so the three must grow
    // together.
    int id = static_cast<int>(files_.size());
    files_.push_back({name, path, std::move(read.bytes)});
    file_ids_.emplace(identity, id);
    out_.file_names.push_back(name);
    out_.file_paths.push_back(path);
    return id;
}

// Looks an included name up in the including file's folder, then in each -I folder. The
// first place that holds something of that name decides: a folder or a FIFO found there
// is reported, not passed over for a file further down the search.
int Assembler::find_include(std::string_view name, std::string& searched, std::string& refusal) {
    fs::path wanted{std::string(name)};
    std::vector<fs::path> candidates;
    if (wanted.is_absolute()) {
        candidates.push_back(wanted);
    } else {
        candidates.push_back(files_[file_id_].path.parent_path() / wanted);
        for (const fs::path& dir : options_.include_dirs) candidates.push_back(dir / wanted);
    }
    for (const fs::path& candidate : candidates) {
        FileContents read;
        int id = register_file(candidate, candidate.string(), read);
        if (id >= 0) return id;
        if (read.kind != PathKind::missing) {
            refusal = "cannot include '" + std::string(name) + "' (" + candidate.string() +
                      "): " + unreadable_reason(read);
            return -1;
        }
        // The folders tried are gathered for the caller's message. A result of -1 with refusal
        // left as it was means that no candidate exists.
        if (!searched.empty()) searched += ", ";
        fs::path folder = candidate.parent_path();
        searched += folder.empty() ? std::string(".") : folder.string();
    }
    return -1;
}

void Assembler::assemble_file(int file_id) {
    int saved_file = file_id_;
    int saved_line = line_;
    open_files_.push_back(file_id);
    int depth = static_cast<int>(open_files_.size());
    file_id_ = file_id;
    file_ended_ = false;

    // The view stays valid while an include adds to files_, because a deque does not move its
    // elements when it grows at the end.
    std::string_view text = files_[file_id].text;
    std::size_t start = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") start = 3;  // a UTF-8 mark left by some editors
    int line = 0;
    while (start < text.size() && !file_ended_) {
        // CR LF, LF and CR alone all end a line, whichever system wrote the file.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::size_t next = end + 1;
        // CR LF counts as one line end. In "A\r\nB" the CR is at 1, so the next line starts at 3;
        // starting at 2 would add an empty line and put every later line number out.
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++next;
        line_ = ++line;
        ++ordinal_;
        assemble_line(text.substr(start, end - start));
        start = next;
    }

    ++ordinal_;  // what is reported at the end of a file comes after its last line
    // An IF must be closed in the file that opened it. Those of an including file have a smaller
    // depth and stay on the stack.
    while (!conditionals_.empty() && conditionals_.back().depth == depth) {
        const Conditional& open = conditionals_.back();
        error_at(ordinal_, open.file_id, open.line, "IF without ENDIF");
        conditionals_.pop_back();
    }
    open_files_.pop_back();
    file_id_ = saved_file;
    line_ = saved_line;
    // END stops only the file it stands in, so the including file goes on.
    file_ended_ = false;
}

void Assembler::assemble_line(std::string_view text) {
    reported_outside_ = reported_overlap_ = false;
    LineFields fields = split_line(text);
    if (fields.label.empty() && fields.operation.empty()) return;
    std::string operation = to_upper(fields.operation);

    // These come before the active() test, since ELSE and ENDIF must be seen inside a skipped part
    // to end it.
    if (operation == "IF" || operation == "ELSE" || operation == "ENDIF") {
        conditional(operation, fields.label, fields.operand);
        return;
    }
    if (!active()) return;

    std::string_view label = fields.label;
    if (!label.empty() && !is_symbol_name(label)) {
        error("bad label '" + std::string(label) +
              "': a name starts with a letter, '_' or '.' and goes on with letters, digits, "
              "'_' and '.'");
        // Only the label is dropped; the rest of the line is still assembled, so later addresses
        // keep their places.
        label = {};
    }
    if (operation == "EQU" || operation == "=") {
        directive_equ(label, fields.operand);
        return;
    }
    if (operation == "ORG") {
        directive_org(fields.operand);  // a label on an ORG line names the new address
        if (!label.empty()) define_symbol(label, {location_, true}, true);
        return;
    }
    // Defined before anything is emitted, so the label names the address of the line's first byte.
    if (!label.empty()) define_symbol(label, {location_, true}, true);
    if (operation.empty()) return;
    if (dispatch_directive(operation, fields.operand)) return;
    if (const MnemonicForms* forms = find_mnemonic(operation)) {
        instruction(*forms, fields.operand);
        return;
    }
    error("unknown mnemonic '" + std::string(fields.operation) + "'");
}

void Assembler::conditional(const std::string& operation, std::string_view label,
                            std::string_view operand) {
    int depth = static_cast<int>(open_files_.size());
    bool opened_here = !conditionals_.empty() && conditionals_.back().depth == depth;
    if (operation == "IF") {
        // An IF inside a skipped part is pushed as well, so that its ENDIF finds it, but its
        // operand is not evaluated and no decision is recorded. Both passes skip the same parts,
        // so the decisions stay in step.
        bool parent = active();
        bool condition = false;
        if (parent) {
            if (!label.empty()) error("a label cannot stand on an IF line");
            std::optional<std::int32_t> value;
            if (pass_ == 1) value = early_value("IF", operand);
            condition = decide(value.value_or(0) != 0) != 0;
        }
        conditionals_.push_back({parent, condition, false, depth, file_id_, line_, ordinal_});
        return;
    }
    // Inside the IF, active() tells about the branch just ending, so whether this line counts is
    // taken from what surrounds the IF.
    bool parent = opened_here ? conditionals_.back().parent_active : active();
    if (parent && !label.empty()) error("a label cannot stand on an " + operation + " line");
    if (!opened_here) {
        error(operation + " without IF");
        return;
    }
    Conditional& open = conditionals_.back();
    if (operation == "ENDIF") {
        conditionals_.pop_back();
    } else if (open.in_else) {
        error("second ELSE for the IF of line " + std::to_string(open.line));
    } else {
        open.in_else = true;
    }
}

void Assembler::define_symbol(std::string_view name, Value value, bool is_label) {
    // The name is qualified before the scope changes, so a label is never placed in the scope it
    // opens itself. Local labels and names that are not labels leave the scope alone.
    std::string qualified = qualified_name(scope_, name);
    if (is_label && !is_local_name(name)) scope_ = std::string(name);
    auto [symbol, inserted] = out_.symbols.insert(qualified);
    // A symbol left by the first pass is expected in the second; only one already defined in the
    // same pass is a duplicate. The first definition then keeps its value.
    if (!inserted && symbol->pass == pass_) {
        error("duplicate symbol '" + std::string(name) + "' (first defined at " +
              out_.file_names[symbol->file_id] + ":" + std::to_string(symbol->line) + ")");
        return;
    }
    if (inserted) {
        symbol->file_id = file_id_;
        symbol->line = line_;
    } else if (is_label && symbol->known && symbol->value != value.number) {
        // Both passes take the same decisions, so a label cannot move; if one does, the
        // image would be wrong, so say so rather than write it.
        error("internal error: label '" + std::string(name) + "' moved between passes");
    }
    symbol->value = value.number;
    symbol->known = value.known;
    symbol->label = is_label;
    symbol->pass = pass_;
}

std::optional<std::int32_t> Assembler::early_value(const char* directive,
                                                   std::string_view operand) {
    if (operand_is_empty(operand)) {
        error(std::string(directive) + " needs a value");
        return std::nullopt;
    }
    std::size_t pos = 0;
    ExprResult result = evaluate_expression(operand, pos, context());
    if (!result.error.empty()) {
        error(result.error);
        return std::nullopt;
    }
    if (!check_complete(operand, pos)) return std::nullopt;
    if (!result.value.known) {
        // Whether the symbol comes later or not at all cannot be told yet, so the miss is noted
        // and reported after the pass.
        early_misses_.push_back(
            {ordinal_, file_id_, line_, directive, result.first_unknown, scope_});
        return std::nullopt;
    }
    return result.value.number;
}

std::int32_t Assembler::decide(std::int32_t first_pass_choice) {
    // A symbol unknown in the first pass may have a value in the second, so evaluating again could
    // choose otherwise and move every later address. Choices of 1 and then 0 are stored as {1, 0}
    // and handed back in that order, whatever the second pass offers. Both passes must therefore
    // call this equally often and in the same order.
    if (pass_ == 1) {
        decisions_.push_back(first_pass_choice);
        return first_pass_choice;
    }
    if (next_decision_ >= decisions_.size()) return first_pass_choice;  // cannot happen
    return decisions_[next_decision_++];
}

bool Assembler::check_complete(std::string_view operand, std::size_t pos) {
    if (operand_complete_at(operand, pos)) return true;
    std::string_view rest = operand.substr(pos);
    std::size_t blank = rest.find_first_of(" \t;");
    error("unexpected '" + std::string(rest.substr(0, blank)) + "' after the operand");
    return false;
}

bool Assembler::fits(Value value, const FieldRange& field) {
    // A value not yet known passes, as there is nothing to compare. The limits are inclusive: a
    // byte of -128 to 255 takes both -1 and 255, and refuses 256.
    if (!value.known || (value.number >= field.min && value.number <= field.max)) return true;
    error("value " + describe_value(value.number) + " too wide for " + field.name + " (" +
          std::to_string(field.min) + ".." + std::to_string(field.max) + ")");
    return false;
}

void Assembler::emit_byte(std::int32_t value) {
    if (pass_ == 2) {
        char where[8];
        if (location_ >= kAddressSpace) {
            if (!reported_beyond_) error("code goes past the end of memory ($FFFF)");
            reported_beyond_ = true;
        } else {
            // A byte outside the window is reported but still offered to the image below; the
            // window only adds an error.
            if (options_.window && !options_.window->contains(location_) && !reported_outside_) {
                const ImageWindow& w = *options_.window;
                char range[40];
                std::snprintf(range, sizeof range, "$%04X-$%04X", w.origin, w.origin + w.size - 1);
                std::snprintf(where, sizeof where, "$%04X", location_);
                error(std::string("image overflows ") + range + ": byte assembled at " + where);
                reported_outside_ = true;
            }
            if (!out_.image.put(location_, static_cast<std::uint8_t>(value)) &&
                !reported_overlap_) {
                std::snprintf(where, sizeof where, "$%04X", location_);
                error(std::string("overlapping code at ") + where +
                      ": a different byte was already assembled there");
                reported_overlap_ = true;
            }
        }
    }
    // The location advances in both passes and after every error, or labels would differ between
    // the passes.
    ++location_;
}

void Assembler::emit_word(std::int32_t value) {
    // The high byte goes first, as the 6803 expects: $1234 gives $12 and $34, and -2 gives $FF and
    // $FE.
    emit_byte((value >> 8) & 0xFF);
    emit_byte(value & 0xFF);
}

void Assembler::error(std::string message) {
    error_at(ordinal_, file_id_, line_, std::move(message));
}

void Assembler::error_at(int ordinal, int file_id, int line, std::string message) {
    // The file id must be one that register_file gave out, since it indexes files_ unchecked.
    out_.diagnostics.report(ordinal, files_[file_id].name, line, std::move(message));
}
