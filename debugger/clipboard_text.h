// The text that a double-click on a debugger list puts on the clipboard.
#pragma once

#include <string>
#include <vector>

// A line is taken only while the text before it and the line itself stay within this
// many characters; with its CR LF and the closing zero byte the text then always fits
// a clipboard block of 99,999 bytes.
inline constexpr std::size_t kClipboardTextLimit = 99995;

// The selected lines in list order, each with its tabs turned into single blanks and
// followed by CR LF. The first line that would take the text past the limit ends the
// copy: it and every later line are left out.
std::string clipboard_text(const std::vector<std::string>& selected_lines);
