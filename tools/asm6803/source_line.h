// Splits one source line into its fields: [label[:]] [operation [operand]] [comment].
// A label starts in column 1; the operation follows white space. The operand field is
// returned whole, comment included: only the parser of each operation knows where its
// operand ends (a ';' inside a string, or "A + B" with blanks, are part of it).
#pragma once

#include <string_view>

struct LineFields {
    std::string_view label;      // without its ':'; empty when the line has none
    std::string_view operation;  // as written; "=" for "name = value"
    std::string_view operand;    // from the first non-blank after the operation to the end
};

LineFields split_line(std::string_view line);
