/*
 * Joins the selected lines into one string; a line is taken whole or not at all.
 */
#include "debugger/clipboard_text.h"

std::string clipboard_text(const std::vector<std::string>& selected_lines) {
    std::string text;
    for (const std::string& line : selected_lines) {
        // The CR LF is not in this sum, so the text can reach 99,995 + 2 = 99,997 characters.
        if (text.size() + line.size() > kClipboardTextLimit) break;
        for (char c : line) text += c == '\t' ? ' ' : c;
        text += "\r\n";
    }
    return text;
}
