/*
 * Cuts a line from left to right into label, operation and the rest, without judging whether any
 * of them is valid. 'loop: LDAA #5 ;n' gives 'loop', 'LDAA' and '#5 ;n'. The fields are views into
 * the line, so its text must outlive them.
 */
#include "tools/asm6803/source_line.h"

#include "tools/asm6803/text_scan.h"

LineFields split_line(std::string_view line) {
    LineFields fields;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // '*' opens a comment only in column 1; further on it may be an operator or the current
    // address.
    if (line.empty() || line.front() == '*' || line.front() == ';') return fields;

    std::size_t pos = 0;
    if (!is_blank(line.front())) {
        // Stopping at '=' lets 'A=5' split without blanks into 'A', '=' and '5'.
        while (pos < line.size() && !is_blank(line[pos]) && line[pos] != ';' && line[pos] != ':' &&
               line[pos] != '=') {
            ++pos;
        }
        fields.label = line.substr(0, pos);
        if (pos < line.size() && line[pos] == ':') ++pos;
    }
    skip_blanks(line, pos);
    // A label may stand alone on its line.
    if (pos >= line.size() || line[pos] == ';') return fields;

    std::size_t start = pos;
    if (line[pos] == '=') {
        ++pos;  // "name = value" and "name=value"
    } else {
        while (pos < line.size() && !is_blank(line[pos]) && line[pos] != ';') ++pos;
    }
    fields.operation = line.substr(start, pos - start);
    skip_blanks(line, pos);
    fields.operand = line.substr(pos);
    return fields;
}
