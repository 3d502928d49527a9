// Small helpers shared by the parsers of lines, operands and expressions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

inline void skip_blanks(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && is_blank(text[pos])) ++pos;
}

// An operand is complete at pos when nothing follows, or a comment does: either a ';'
// or any text after white space.
inline bool operand_complete_at(std::string_view text, std::size_t pos) {
    return pos >= text.size() || is_blank(text[pos]) || text[pos] == ';';
}

// True when the field has no operand at all (empty or only a comment).
inline bool operand_is_empty(std::string_view operand) {
    return operand.empty() || operand.front() == ';';
}

std::string to_upper(std::string_view text);

// "$1F" style text of a value for messages: "291 ($123)", or "-5" for negatives.
std::string describe_value(long long value);
