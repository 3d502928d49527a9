// The directives: symbols (EQU, =), placement (ORG, RMB), data (FCB, FDB, FCC), source
// structure (INCLUDE, END) and build checks (ASSERT).
#include <algorithm>
#include <string>

#include "tools/asm6803/assembler_state.h"
#include "tools/asm6803/text_scan.h"

namespace {

// The text between a quote at pos and the next one; pos moves past the closing quote.
// False when the closing quote is missing.
bool read_quoted(std::string_view text, std::size_t& pos, char quote, std::string_view& inside) {
    // The caller must have pos on the opening quote. There is no escape, so the text cannot hold
    // its own delimiter. For "AB" at pos 0, close is 3, inside is 2 characters long and pos
    // becomes 4. On failure pos and inside stay as they were.
    std::size_t close = text.find(quote, pos + 1);
    if (close == std::string_view::npos) return false;
    inside = text.substr(pos + 1, close - pos - 1);
    pos = close + 1;
    return true;
}

}  // namespace

bool Assembler::dispatch_directive(const std::string& operation, std::string_view operand) {
    using Handler = void (Assembler::*)(std::string_view);
    struct Directive {
        const char* name;
        Handler handler;
    };
    static constexpr Directive kDirectives[] = {
        {"FCB", &Assembler::directive_fcb},         {"FDB", &Assembler::directive_fdb},
        {"FCC", &Assembler::directive_fcc},         {"RMB", &Assembler::directive_rmb},
        {"INCLUDE", &Assembler::directive_include}, {"ASSERT", &Assembler::directive_assert},
        {"END", &Assembler::directive_end},
    };
    // The comparison is exact, case included. EQU and ORG have no entry in the table, so for them
    // the result is false, as for an unknown operation.
    for (const Directive& directive : kDirectives) {
        if (operation == directive.name) {
            (this->*directive.handler)(operand);
            return true;
        }
    }
    return false;
}

void Assembler::directive_equ(std::string_view label, std::string_view operand) {
    if (label.empty()) {
        error("EQU needs a name in column 1");
        return;
    }
    if (operand_is_empty(operand)) {
        error("EQU needs a value");
        // The name is still passed on, marked as having no value, even though the line is in
        // error.
        define_symbol(label, {0, false}, false);
        return;
    }
    std::size_t pos = 0;
    ExprResult result = evaluate_expression(operand, pos, context());
    // check_complete runs only after a successful parse, since after a syntax error pos does not
    // mark the end of an expression.
    bool complete = result.parsed && check_complete(operand, pos);
    if (!result.error.empty()) error(result.error);
    bool good = complete && result.error.empty();
    define_symbol(label, {result.value.number, good && result.value.known}, false);
    // A sound expression may still use a symbol defined further down, as in "A EQU B+1" before B.
    // It is queued with its own copy of the text and with the scope and location of this line,
    // which local names and '*' depend on.
    if (pass_ == 1 && good && !result.value.known) {
        pending_equs_.push_back({qualified_name(scope_, label), std::string(operand.substr(0, pos)),
                                 scope_, location_});
    }
}

void Assembler::directive_org(std::string_view operand) {
    std::int32_t address = location_;
    // Only pass 1 evaluates the operand; in pass 2 the new location rests on what decide()
    // returns. After an error the address offered is the current one, so a bad ORG asks for no
    // move.
    if (pass_ == 1) {
        if (std::optional<std::int32_t> value = early_value("ORG", operand)) {
            if (*value < 0 || *value >= kAddressSpace) {
                error("ORG address " + describe_value(*value) + " outside $0000-$FFFF");
            } else {
                address = *value;
            }
        }
    }
    location_ = decide(address);
}

void Assembler::directive_rmb(std::string_view operand) {
    std::int32_t count = 0;
    if (pass_ == 1) {
        if (std::optional<std::int32_t> value = early_value("RMB", operand)) {
            // Unlike an ORG address, a count may equal kAddressSpace: 65536 bytes fill the whole
            // memory. A refused count stays 0 and reserves nothing.
            if (*value < 0 || *value > kAddressSpace) {
                error("RMB count " + describe_value(*value) + " outside 0..65536");
            } else {
                count = *value;
            }
        }
    }
    location_ += decide(count);
    // A location equal to kAddressSpace is allowed, as it only means that memory is full: 16 bytes
    // from $FFF0 end at 65536 and pass, 17 do not. The flag keeps later RMB lines from repeating
    // the error.
    if (pass_ == 2 && location_ > kAddressSpace && !reported_beyond_) {
        error("RMB goes past the end of memory ($FFFF)");
        reported_beyond_ = true;
    }
}

// FCB and FDB: values separated by commas; FCB also takes "strings", one byte per
// character.
void Assembler::data_list(std::string_view operand, int width, const char* directive) {
    if (operand_is_empty(operand)) {
        error(std::string(directive) + " needs at least one value");
        return;
    }
    const FieldRange& field = width == 1 ? kByteField : kWordField;
    std::size_t pos = 0;
    while (true) {
        if (width == 1 && pos < operand.size() && operand[pos] == '"') {
            std::string_view text;
            if (!read_quoted(operand, pos, '"', text)) {
                error("unterminated string");
                return;
            }
            for (char c : text) emit_byte(static_cast<unsigned char>(c));
        } else {
            ExprResult result = evaluate_expression(operand, pos, context());
            // After a syntax error the next comma cannot be found reliably, so the rest of the
            // list is dropped; values already emitted stay.
            if (!result.parsed) {
                error(result.error);
                return;
            }
            // An error in the value alone does not stop the list: a byte or word is still emitted,
            // so the values after it keep their addresses.
            if (!result.error.empty()) error(result.error);
            Value value = result.value;
            // The range is tested only in pass 2, because in pass 1 the number may be a
            // placeholder for a later symbol. A value that already has an error is not tested
            // again.
            if (pass_ == 2 && result.error.empty() && !fits(value, field)) value.number = 0;
            if (width == 1) {
                // The mask turns a negative number into its byte: -1 becomes 255.
                emit_byte(value.number & 0xFF);
            } else {
                emit_word(value.number);
            }
        }
        // A copy looks past the blanks, so that without a comma pos still marks the end of the
        // last value for check_complete. After a comma another value is required: "1," ends in a
        // missing value error.
        std::size_t after = pos;
        skip_blanks(operand, after);
        if (after >= operand.size() || operand[after] != ',') break;
        pos = after + 1;
        skip_blanks(operand, pos);
    }
    check_complete(operand, pos);
}

// FCC "text", or the text between any other pair of delimiters: FCC /text/.
void Assembler::directive_fcc(std::string_view operand) {
    if (operand_is_empty(operand)) {
        error("FCC needs a text between delimiters, as in FCC \"TEXT\"");
        return;
    }
    std::size_t pos = 0;
    std::string_view text;
    // The first character of the operand serves as both delimiters, so a text holding double
    // quotes can be written between slashes.
    if (!read_quoted(operand, pos, operand.front(), text)) {
        error("unterminated string");
        return;
    }
    for (char c : text) emit_byte(static_cast<unsigned char>(c));
    check_complete(operand, pos);
}

void Assembler::directive_include(std::string_view operand) {
    std::size_t pos = 0;
    std::string_view name;
    if (operand_is_empty(operand) || operand.front() != '"') {
        error("INCLUDE needs a file name in double quotes, as in INCLUDE \"file.inc\"");
        return;
    }
    if (!read_quoted(operand, pos, '"', name)) {
        error("unterminated string");
        return;
    }
    if (!check_complete(operand, pos)) return;
    if (name.empty()) {
        error("INCLUDE needs a file name");
        return;
    }
    std::string searched;
    std::string refusal;
    int id = find_include(name, searched, refusal);
    if (id < 0) {
        // A refusal explains why no file was accepted, so it takes precedence over the list of
        // places searched.
        error(!refusal.empty() ? refusal
                               : "include file not found: '" + std::string(name) + "' (looked in " +
                                     searched + ")");
        return;
    }
    // Only files still open count, so including the same file twice in a row is no cycle. This
    // test comes before the nesting limit, so a file that includes itself is reported as a cycle.
    if (std::find(open_files_.begin(), open_files_.end(), id) != open_files_.end()) {
        error("include cycle: '" + files_[id].name + "' is already being assembled");
        return;
    }
    if (static_cast<int>(open_files_.size()) > kMaxIncludeNesting) {
        error("INCLUDE nested too deeply (more than " + std::to_string(kMaxIncludeNesting) +
              " levels)");
        return;
    }
    assemble_file(id);
}

// ASSERT expr[, "message"]: checked once every symbol has its value.
void Assembler::directive_assert(std::string_view operand) {
    if (pass_ != 2) return;
    if (operand_is_empty(operand)) {
        error("ASSERT needs an expression");
        return;
    }
    std::size_t pos = 0;
    ExprResult result = evaluate_expression(operand, pos, context());
    // This covers syntax errors and symbols without a value alike, so the condition below is never
    // judged on a placeholder.
    if (!result.error.empty()) {
        error(result.error);
        return;
    }
    // The text of the condition is taken before pos moves on to the message, because it stands in
    // when the message is absent or empty: "ASSERT 2-2" reports "assertion failed: 2-2".
    std::string_view condition = operand.substr(0, pos);
    std::string message;
    std::size_t after = pos;
    skip_blanks(operand, after);
    if (after < operand.size() && operand[after] == ',') {
        pos = after + 1;
        skip_blanks(operand, pos);
        std::string_view text;
        if (pos >= operand.size() || operand[pos] != '"') {
            error("ASSERT takes its message in double quotes, after a comma");
            return;
        }
        if (!read_quoted(operand, pos, '"', text)) {
            error("unterminated string");
            return;
        }
        message = text;
    }
    // A malformed line is not judged at all; otherwise any value other than 0 passes, negative
    // ones included.
    if (!check_complete(operand, pos)) return;
    if (result.value.number == 0) {
        error("assertion failed: " + (message.empty() ? std::string(condition) : message));
    }
}

// END closes the file it stands in: nothing after it is read.
void Assembler::directive_end(std::string_view) {
    // The operand is ignored, so text after END on its line raises no error here.
    file_ended_ = true;
}
