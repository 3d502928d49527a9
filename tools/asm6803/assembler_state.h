// The assembler's working state across one run: the files read, the pass under way, the
// location counter, the conditional stack and the choices that the second pass must
// repeat. Private to the assembler's sources.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/asm6803/assembler.h"
#include "tools/asm6803/expression.h"
#include "tools/asm6803/instruction_set.h"

// A value range of a field of the output, for "too wide" checks.
struct FieldRange {
    const char* name;
    std::int32_t min;
    std::int32_t max;
};

// INCLUDE files nest at most this deep below the main source; deeper is an error rather
// than a recursion that could overflow the stack.
inline constexpr int kMaxIncludeNesting = 64;

inline constexpr FieldRange kByteField{"a byte", -128, 255};
inline constexpr FieldRange kWordField{"a word", -32768, 65535};
inline constexpr FieldRange kImmediate8Field{"an 8-bit immediate", -128, 255};
inline constexpr FieldRange kImmediate16Field{"a 16-bit immediate", -32768, 65535};
inline constexpr FieldRange kDirectField{"a direct address", 0, 255};
inline constexpr FieldRange kIndexField{"an indexed offset", 0, 255};
inline constexpr FieldRange kExtendedField{"an extended address", -32768, 65535};

class Assembler {
  public:
    Assembler(const AssemblerOptions& options, const SourceReader& reader, Assembly& out);
    void run(const std::filesystem::path& main_source);

  private:
    struct SourceFile {
        std::string name;  // as shown in messages
        std::filesystem::path path;
        std::string text;
    };

    struct Conditional {
        bool parent_active;
        bool condition;
        bool in_else;
        int depth;  // include depth of the file that opened it
        int file_id;
        int line;
        int ordinal;
        bool active() const { return parent_active && (in_else ? !condition : condition); }
    };

    // An EQU whose value was not known when the first pass met it.
    struct PendingEqu {
        std::string name;  // qualified
        std::string expression;
        std::string scope;
        std::int32_t location;
    };

    // A first-pass value that had to be known at once (ORG, RMB, IF) but was not.
    struct EarlyValueMiss {
        int ordinal;
        int file_id;
        int line;
        std::string directive;
        std::string symbol;
        std::string scope;
    };

    // assembler.cpp: passes, files, lines, symbols, conditionals.
    void run_pass(int pass, int main_file);
    void resolve_pending_equs();
    void report_early_value_misses();
    int register_file(const std::filesystem::path& path, const std::string& name,
                      FileContents& read);
    int find_include(std::string_view name, std::string& searched, std::string& refusal);
    void assemble_file(int file_id);
    void assemble_line(std::string_view text);
    void conditional(const std::string& operation, std::string_view label,
                     std::string_view operand);
    bool active() const { return conditionals_.empty() || conditionals_.back().active(); }
    void define_symbol(std::string_view name, Value value, bool is_label);

    // directives.cpp
    void directive_equ(std::string_view label, std::string_view operand);
    void directive_org(std::string_view operand);
    void directive_fcb(std::string_view operand) { data_list(operand, 1, "FCB"); }
    void directive_fdb(std::string_view operand) { data_list(operand, 2, "FDB"); }
    void directive_fcc(std::string_view operand);
    void directive_rmb(std::string_view operand);
    void directive_include(std::string_view operand);
    void directive_assert(std::string_view operand);
    void directive_end(std::string_view operand);
    void data_list(std::string_view operand, int width, const char* directive);
    bool dispatch_directive(const std::string& operation, std::string_view operand);

    // instructions.cpp
    void instruction(const MnemonicForms& forms, std::string_view operand);

    // Shared helpers.
    EvalContext context() const { return {&out_.symbols, scope_, location_, pass_ == 2}; }
    // Evaluates a value that the first pass must know; reports and returns nothing when
    // it cannot. Only for the first pass: the second repeats its decision.
    std::optional<std::int32_t> early_value(const char* directive, std::string_view operand);
    // Records a first-pass choice, or returns the one recorded at the same place.
    std::int32_t decide(std::int32_t first_pass_choice);
    bool check_complete(std::string_view operand, std::size_t pos);
    bool fits(Value value, const FieldRange& field);
    void emit_byte(std::int32_t value);
    void emit_word(std::int32_t value);
    void error(std::string message);
    void error_at(int ordinal, int file_id, int line, std::string message);

    const AssemblerOptions& options_;
    const SourceReader& reader_;
    Assembly& out_;

    std::deque<SourceFile> files_;  // a deque: lines are read in place while includes add
    std::unordered_map<std::string, int> file_ids_;  // by the file's canonical path

    int pass_ = 1;
    std::int32_t location_ = 0;
    std::string scope_;
    int file_id_ = 0;
    int line_ = 0;
    int ordinal_ = 0;
    bool file_ended_ = false;      // END seen in the current file
    std::vector<int> open_files_;  // the include chain, outermost first
    std::vector<Conditional> conditionals_;

    std::vector<std::int32_t> decisions_;
    std::size_t next_decision_ = 0;
    std::vector<PendingEqu> pending_equs_;
    std::vector<EarlyValueMiss> early_misses_;

    // Running off the end of memory is said once: every line after it would repeat it.
    bool reported_beyond_ = false;
    // One report per line of each of these, however many bytes they concern.
    bool reported_outside_ = false;
    bool reported_overlap_ = false;
};
