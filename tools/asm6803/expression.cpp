/*
 * Evaluates an expression while parsing it, without building a tree. Control descends from
 * parse_binary through parse_unary to parse_primary, which comes back to parse_binary for
 * parentheses, and apply computes each binary operator once both sides are read. All steps share
 * the caller's pos and one ExprResult. A syntax error clears parsed and stops the parse, while a
 * value error, such as a division by zero, only records a message and lets the parse run on to
 * find the end of the expression.
 */
#include "tools/asm6803/expression.h"

#include <cstdint>
#include <string>

#include "tools/asm6803/text_scan.h"

namespace {

enum class Op {
    none,
    log_or,
    log_and,
    bit_or,
    bit_xor,
    bit_and,
    eq,
    ne,
    lt,
    le,
    gt,
    ge,
    shl,
    shr,
    add,
    sub,
    mul,
    div
};

struct OpToken {
    Op op;
    int length;
    int level;  // higher binds tighter
};

// The binary operator at pos, if any; two-character operators are tried first so that
// "<<" is not read as "<".
OpToken match_binary(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return {Op::none, 0, 0};
    char c = text[pos];
    char n = pos + 1 < text.size() ? text[pos + 1] : '\0';
    switch (c) {
        case '|': return n == '|' ? OpToken{Op::log_or, 2, 1} : OpToken{Op::bit_or, 1, 3};
        case '&': return n == '&' ? OpToken{Op::log_and, 2, 2} : OpToken{Op::bit_and, 1, 5};
        case '^': return {Op::bit_xor, 1, 4};
        // A single '=' or '!' is no binary operator and ends the expression; evaluate_expression
        // then turns the '=' into an error.
        case '=': return n == '=' ? OpToken{Op::eq, 2, 6} : OpToken{Op::none, 0, 0};
        case '!': return n == '=' ? OpToken{Op::ne, 2, 6} : OpToken{Op::none, 0, 0};
        case '<':
            if (n == '<') return {Op::shl, 2, 8};
            if (n == '=') return {Op::le, 2, 7};
            return {Op::lt, 1, 7};
        case '>':
            if (n == '>') return {Op::shr, 2, 8};
            if (n == '=') return {Op::ge, 2, 7};
            return {Op::gt, 1, 7};
        case '+': return {Op::add, 1, 9};
        case '-': return {Op::sub, 1, 9};
        case '*': return {Op::mul, 1, 10};
        case '/': return {Op::div, 1, 10};
        default: return {Op::none, 0, 0};
    }
}

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Larger than any base in use, so the digit loop in parse_number stops on such a character.
    return 99;
}

class Parser {
  public:
    Parser(std::string_view text, std::size_t& pos, const EvalContext& context, ExprResult& result)
        : text_(text), pos_(pos), context_(context), result_(result) {}

    // Reads operators of min_level or higher and leaves weaker ones to the caller. In "2+3*4", '+'
    // has level 9, so its right side is read with minimum 10; '*' has level 10 and is taken there,
    // giving 2 + 12 = 14.
    Value parse_binary(int min_level) {
        Value left = parse_unary();
        while (result_.parsed) {
            std::size_t before = pos_;
            skip_blanks(text_, pos_);
            OpToken token = match_binary(text_, pos_);
            if (token.op == Op::none || token.level < min_level) {
                pos_ = before;  // the blanks belong to whatever follows the expression
                break;
            }
            pos_ += token.length;
            // One level higher makes equal operators group to the left: in "10-4-3" the right side
            // of the first '-' stops at 4, the loop goes on with 6, and the result is 3.
            Value right = parse_binary(token.level + 1);
            left = apply(token.op, left, right);
        }
        return left;
    }

  private:
    // Counts one level of nesting for the life of the object.
    class Nesting {
      public:
        // Tying the count to a scope lowers it again on every return path, early error returns
        // included.
        explicit Nesting(int& depth) : depth_(depth) { ++depth_; }
        ~Nesting() { --depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

      private:
        int& depth_;
    };

    bool too_deep() {
        // The caller has already counted its own level, so 256 open levels pass and the 257th
        // fails.
        if (depth_ <= kMaxExpressionNesting) return false;
        syntax_error("expression nested too deeply (more than " +
                     std::to_string(kMaxExpressionNesting) +
                     " levels of parentheses and unary operators)");
        return true;
    }

    Value parse_unary() {
        skip_blanks(text_, pos_);
        if (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c == '-' || c == '~' || c == '!' || c == '+') {
                ++pos_;
                Nesting level(depth_);
                if (too_deep()) return {0, false};
                // The operand is another unary expression, so signs can be stacked and bind
                // tighter than any binary operator: "!A==0" means (!A)==0. A '+' changes nothing
                // but still counts as a level.
                Value operand = parse_unary();
                // Only '-' can leave the 32-bit range, so it alone goes through a checked
                // function. The known flag of the operand is kept in all four cases.
                if (c == '-') operand = negate(operand);
                if (c == '~') operand.number = ~operand.number;
                if (c == '!') operand.number = operand.number == 0 ? 1 : 0;
                return operand;
            }
        }
        return parse_primary();
    }

    Value parse_primary() {
        // A ';' is treated like the end of the text, so the message speaks of a missing value
        // rather than an unexpected character.
        if (pos_ >= text_.size() || text_[pos_] == ';') {
            return syntax_error("bad expression: a value is missing");
        }
        char c = text_[pos_];
        if (c == '(') {
            ++pos_;
            Nesting level(depth_);
            if (too_deep()) return {0, false};
            // Level 1 admits every operator again inside the parentheses, whatever the level
            // outside.
            Value inner = parse_binary(1);
            if (!result_.parsed) return inner;
            skip_blanks(text_, pos_);
            if (pos_ >= text_.size() || text_[pos_] != ')') {
                return syntax_error("bad expression: ')' is missing");
            }
            ++pos_;
            return inner;
        }
        // Position decides the meaning of '*': here a value is expected, so it is the location,
        // while match_binary reads it as multiplication. "**2" is thus the location times 2.
        if (c == '*') {
            ++pos_;
            return {context_.location, true};
        }
        if (c == '$') return parse_number(1, 16, "hexadecimal");
        if (c == '%') return parse_number(1, 2, "binary");
        if (c >= '0' && c <= '9') return parse_number(0, 10, "decimal");
        if (c == '\'') return parse_character();
        if (is_symbol_start(c)) return parse_symbol();
        return syntax_error(std::string("bad expression: unexpected '") + c + "'");
    }

    Value parse_number(std::size_t prefix, int base, const char* kind) {
        std::size_t start = pos_;
        pos_ += prefix;
        std::uint64_t value = 0;
        std::size_t digits = 0;
        bool too_large = false;
        while (pos_ < text_.size() && digit_value(text_[pos_]) < base) {
            value = value * base + digit_value(text_[pos_]);
            // The flag stays set once the limit is passed, so a very long number is refused even
            // if the 64-bit accumulator wraps later.
            if (value > 0xFFFFFFFFu) too_large = true;
            ++pos_;
            ++digits;
        }
        // A number runs up to the next character that cannot be part of a name, so
        // "12AB", "$4G" and "0x41" are rejected whole rather than read in part.
        while (pos_ < text_.size() && is_symbol_char(text_[pos_])) {
            ++pos_;
            digits = 0;
        }
        std::string_view written = text_.substr(start, pos_ - start);
        // Zero digits means either a bare prefix such as "$" or a number with name characters
        // stuck to it, for which the loop above cleared the count.
        if (digits == 0) {
            return syntax_error("bad expression: '" + std::string(written) + "' is not a " + kind +
                                " number");
        }
        if (too_large) {
            return syntax_error("bad expression: " + std::string(written) +
                                " does not fit in 32 bits");
        }
        return {static_cast<std::int32_t>(static_cast<std::uint32_t>(value)), true};
    }

    // 'c' or 'c: the character's code; any character may stand between the quotes.
    Value parse_character() {
        ++pos_;
        if (pos_ >= text_.size()) {
            return syntax_error("unterminated character constant");
        }
        // Going through unsigned char keeps codes above 127 positive, 128 to 255, where a signed
        // char would make them negative.
        auto code = static_cast<unsigned char>(text_[pos_]);
        ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\'') ++pos_;
        return {code, true};
    }

    Value parse_symbol() {
        std::size_t start = pos_;
        while (pos_ < text_.size() && is_symbol_char(text_[pos_])) ++pos_;
        std::string_view name = text_.substr(start, pos_ - start);
        if (!is_symbol_name(name)) {
            return syntax_error("bad expression: '" + std::string(name) + "' is not a name");
        }
        // Without a symbol table every name counts as having no value.
        const Symbol* symbol =
            context_.symbols ? context_.symbols->find(context_.scope, name) : nullptr;
        if (symbol && symbol->known) return {symbol->value, true};
        // Recorded in every pass and without an error, so outside the final pass a caller can
        // still name the symbol that is missing.
        if (result_.first_unknown.empty()) result_.first_unknown = name;
        if (context_.final_pass) {
            if (symbol) {
                value_error("symbol '" + std::string(name) +
                            "' has no value (its definition failed or refers to itself)");
            } else if (is_local_name(name) && !context_.scope.empty()) {
                value_error("undefined symbol '" + std::string(name) + "' (local to " +
                            std::string(context_.scope) + ")");
            } else {
                value_error("undefined symbol '" + std::string(name) + "'");
            }
        }
        // The 0 is a placeholder; known being false is what marks it, and apply carries that mark
        // through to the result.
        return {0, false};
    }

    // Stores an exact result, or reports that it does not fit in 32 bits. Operands of
    // a first pass may be placeholders for later symbols: only known values count.
    void store(Value& r, std::int64_t exact, const std::string& operation) {
        // When the result does not fit, r keeps the 0 it was created with. 2147483647 + 1 is
        // computed in 64 bits as 2147483648, found too large and reported instead of wrapping.
        if (exact >= INT32_MIN && exact <= INT32_MAX) {
            r.number = static_cast<std::int32_t>(exact);
        } else if (r.known) {
            value_error("arithmetic overflow: " + operation + " does not fit in 32 bits (" +
                        std::to_string(INT32_MIN) + ".." + std::to_string(INT32_MAX) + ")");
        }
    }

    Value negate(Value operand) {
        Value r{0, operand.known};
        // Widening first matters for -2147483648, whose negation, 2147483648, exists only in 64
        // bits.
        store(r, -static_cast<std::int64_t>(operand.number),
              "-(" + std::to_string(operand.number) + ")");
        return r;
    }

    Value apply(Op op, Value a, Value b) {
        Value r{0, a.known && b.known};
        // The 64-bit copies hold every exact sum, difference and product of two 32-bit numbers;
        // the largest product is 2 to the power 62.
        std::int64_t x = a.number;
        std::int64_t y = b.number;
        auto shown = [&](const char* sign) {
            return std::to_string(a.number) + " " + sign + " " + std::to_string(b.number);
        };
        switch (op) {
            // Both sides have been evaluated by now, so nothing is short-circuited: "0 && 1/0"
            // still reports the division by zero.
            case Op::log_or: r.number = (x != 0 || y != 0) ? 1 : 0; break;
            case Op::log_and: r.number = (x != 0 && y != 0) ? 1 : 0; break;
            case Op::bit_or: r.number = a.number | b.number; break;
            case Op::bit_xor: r.number = a.number ^ b.number; break;
            case Op::bit_and: r.number = a.number & b.number; break;
            case Op::eq: r.number = x == y; break;
            case Op::ne: r.number = x != y; break;
            case Op::lt: r.number = x < y; break;
            case Op::le: r.number = x <= y; break;
            case Op::gt: r.number = x > y; break;
            case Op::ge: r.number = x >= y; break;
            case Op::add: store(r, x + y, shown("+")); break;
            case Op::sub: store(r, x - y, shown("-")); break;
            case Op::mul: store(r, x * y, shown("*")); break;
            case Op::shl:
            case Op::shr:
                if (y < 0 || y > 31) {
                    // An unknown count may be a mere placeholder, so no error is raised for it;
                    // the result stays 0.
                    if (r.known)
                        value_error("shift count " + std::to_string(y) + " out of range 0..31");
                    break;
                }
                if (op == Op::shl) {
                    // Multiplying by a power of two gives the exact result for negative numbers
                    // too, and with y at most 31 it fits in 64 bits for store to check.
                    store(r, x * (std::int64_t{1} << y), shown("<<"));
                } else {
                    r.number = a.number >> y;  // arithmetic: keeps the sign
                }
                break;
            case Op::div:
                if (y == 0) {
                    // In a first pass a divisor defined later arrives as 0 and unknown; it must
                    // not be reported, yet the division still has to be skipped.
                    if (r.known) value_error("division by zero");
                    break;
                }
                // The quotient is cut towards zero: -7 / 2 gives -3.
                store(r, x / y, shown("/"));  // only -2147483648 / -1 overflows
                break;
            case Op::none: break;
        }
        return r;
    }

    Value syntax_error(std::string message) {
        // The first syntax error wins, but it replaces a value error recorded earlier, because the
        // expression as a whole could not be read. The returned Value lets callers report and
        // return in one statement.
        if (result_.parsed) {
            result_.parsed = false;
            result_.error = std::move(message);
        }
        return {0, false};
    }

    void value_error(std::string message) {
        // Later value errors are often consequences of the first, so only the first is kept.
        if (result_.error.empty()) result_.error = std::move(message);
    }

    std::string_view text_;
    // This is the caller's own variable: it moves during the parse and after a syntax error stays
    // where reading stopped.
    std::size_t& pos_;
    const EvalContext& context_;
    ExprResult& result_;
    int depth_ = 0;  // parentheses and unary operators open around the current point
};

}  // namespace

ExprResult evaluate_expression(std::string_view text, std::size_t& pos,
                               const EvalContext& context) {
    ExprResult result;
    Parser parser(text, pos, context, result);
    result.value = parser.parse_binary(1);
    if (result.parsed) {
        // "A = 1" would otherwise end at A and take "= 1" for a comment.
        std::size_t after = pos;
        skip_blanks(text, after);
        if (after < text.size() && text[after] == '=') {
            result.parsed = false;
            result.error = "bad expression: '=' is not an operator (comparison is '==')";
        }
    }
    // A caller that looks only at known therefore never takes the number of a failed expression
    // for a real value.
    if (!result.error.empty()) result.value.known = false;
    return result;
}
