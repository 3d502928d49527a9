// Expressions of operands and directives: numbers ($hex, %binary, 'c' characters,
// decimal), symbols, '*' for the current address, unary - ~ !, and the binary
// operators of C with their priorities (* / + - << >> < <= > >= == != & ^ | && ||).
// Arithmetic is 32-bit signed: a result outside -2147483648..2147483647 is an error,
// never wrapped. Numbers up to $FFFFFFFF are read as their 32 bits ($FFFFFFFF is -1).
// Comparisons give 1 or 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/asm6803/symbols.h"

// Parentheses and unary operators nest at most this deep; deeper is an error rather than
// a recursion that could overflow the stack.
inline constexpr int kMaxExpressionNesting = 256;

struct Value {
    std::int32_t number = 0;
    bool known = true;  // false when it uses a symbol that has no value yet
};

struct EvalContext {
    const SymbolTable* symbols = nullptr;
    std::string_view scope;     // last global label, for local names
    std::int32_t location = 0;  // value of '*'
    bool final_pass = false;    // a symbol without a value is then an error
};

struct ExprResult {
    Value value;
    bool parsed = true;         // false after a syntax error
    std::string error;          // empty when all went well
    std::string first_unknown;  // first symbol that had no value yet, as written
};

// Parses and evaluates the expression that starts at pos, leaving pos just after it
// (before any white space that follows it).
ExprResult evaluate_expression(std::string_view text, std::size_t& pos, const EvalContext& context);
