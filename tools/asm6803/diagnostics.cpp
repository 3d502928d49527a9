/*
 * Gathers error messages, using their formatted text to recognise repeats.
 */
#include "tools/asm6803/diagnostics.h"

#include <algorithm>

std::string format_diagnostic(const Diagnostic& diagnostic) {
    std::string text = diagnostic.file;
    if (diagnostic.line > 0) {
        text += ':';
        text += std::to_string(diagnostic.line);
    }
    text += ": ";
    text += diagnostic.message;
    return text;
}

void Diagnostics::report(int ordinal, const std::string& file, int line, std::string message) {
    Diagnostic diagnostic{ordinal, file, line, std::move(message)};
    // The ordinal is not part of the key, so a repeat keeps the ordinal of its first report.
    if (!seen_.insert(format_diagnostic(diagnostic)).second) return;
    list_.push_back(std::move(diagnostic));
}

std::vector<Diagnostic> Diagnostics::sorted() const {
    std::vector<Diagnostic> result = list_;
    // A stable sort keeps errors with equal ordinals in the order they were reported.
    std::stable_sort(result.begin(), result.end(), [](const Diagnostic& a, const Diagnostic& b) {
        return a.ordinal < b.ordinal;
    });
    return result;
}
