// The errors of one assembly, each tied to a source line. Both passes report into the
// same list: a message already given for a line is not repeated, and the list comes out
// in source order whichever pass found each error.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

struct Diagnostic {
    int ordinal = 0;  // position of the line in the stream of lines read by one pass
    std::string file;
    int line = 0;  // 0 when the error concerns the whole file
    std::string message;
};

// "file:line: message", or "file: message" without a line.
std::string format_diagnostic(const Diagnostic& diagnostic);

class Diagnostics {
  public:
    void report(int ordinal, const std::string& file, int line, std::string message);
    bool empty() const { return list_.empty(); }
    std::size_t size() const { return list_.size(); }
    // The errors in source order.
    std::vector<Diagnostic> sorted() const;

  private:
    std::vector<Diagnostic> list_;
    std::unordered_set<std::string> seen_;
};
