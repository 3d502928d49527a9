/*
 * Runs the runner program through the shell in a scratch folder and hands back its exit status,
 * screen lines and error text. The other functions prepare what it is given: they turn case files
 * or random words into an argument list, in which typing, waits and key presses stand in the order
 * they are to happen. Typed lines pass through typed_text, which writes the end of a line as an
 * escape for the runner to decode.
 */
#include "basic_runner.h"

#include <cctype>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The argument in single quotes for the shell.
std::string quoted(const std::string& arg) {
    std::string q(1, '\'');
    for (char c : arg) {
        if (c == '\'') {
            // Nothing can be escaped inside single quotes, so the quoted part is closed, an
            // escaped quote added and a new part opened: it's becomes 'it'\''s'.
            q.append("'\\''");
        } else {
            q.push_back(c);
        }
    }
    q.push_back('\'');
    return q;
}

std::vector<std::string> read_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // Files with CR LF line ends must compare equal to those with LF alone.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The words of a "#!" line after the marker: the keyword and the rest of the line.
std::pair<std::string, std::string> directive(const std::string& line) {
    // Position 2 is just past the "#!". A line with nothing more gives two empty strings; "#!
    // cycles 500" gives "cycles" and "500".
    std::size_t from = line.find_first_not_of(' ', 2);
    std::string rest = from == std::string::npos ? std::string() : line.substr(from);
    std::size_t space = rest.find(' ');
    if (space == std::string::npos) return {rest, ""};
    return {rest.substr(0, space), rest.substr(space + 1)};
}

}  // namespace

// The command changes to the scratch folder first, so relative file names in args refer to it. A
// --basic in args comes after the 14k given here, which is how the accuracy test asks for the 8k.
// A run still going after 600 seconds is ended by timeout, which shows as a nonzero status.
BasicRun run_basic(const std::vector<std::string>& args, const ScratchFolder& folder) {
    std::string command = "cd " + quoted(folder.folder());
    command.append(" && timeout 600 ").append(quoted(ZELMORAND_RUN_PATH)).append(" --basic 14k");
    for (const std::string& arg : args) command.append(" ").append(quoted(arg));
    command.append(" --screen >").append(quoted(folder.file("screen.txt")));
    command.append(" 2>").append(quoted(folder.file("errors.txt")));
    int raw = std::system(command.c_str());
    BasicRun run;
    // std::system returns a wait status, not the exit code itself. -1 stands for a shell that did
    // not exit normally.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.screen = read_lines(folder.file("screen.txt"));
    Bytes errors = folder.read("errors.txt");
    run.errors.assign(errors.begin(), errors.end());
    return run;
}

std::string typed_text(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        // Adds a backslash and an n, not a line feed: the runner decodes the pair to the carriage
        // return that enters the line.
        text += line + "\\n";
    }
    return text;
}

std::vector<std::string> visible_rows(const std::vector<std::string>& screen) {
    std::vector<std::string> rows = screen;
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}

std::vector<BasicCase> load_cases(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".bas") names.push_back(entry.path().stem().string());
    }
    // A directory is listed in no particular order, so sorting keeps the order of the cases the
    // same from run to run.
    std::sort(names.begin(), names.end());
    std::vector<BasicCase> cases;
    for (const std::string& name : names) {
        BasicCase c;
        c.name = name;
        std::vector<std::string> typing;
        // Lines gathered so far become one --type-text. It must run before a directive adds its
        // own arguments, or a key press would come ahead of the typing it follows in the file.
        auto flush = [&] {
            if (typing.empty()) return;
            c.args.push_back("--type-text");
            c.args.push_back(typed_text(typing));
            typing.clear();
        };
        for (const std::string& line : read_lines(folder + "/" + name + ".bas")) {
            if (line.rfind("#!", 0) != 0) {
                typing.push_back(line);
                continue;
            }
            flush();
            auto [word, value] = directive(line);
            // Settings for the whole run go to the front, wherever they stand in the file, while
            // cycles and press are appended to keep their place between the typed texts.
            if (word == "ram") c.args.insert(c.args.begin(), {"--ram", value});
            if (word == "max") c.args.insert(c.args.begin(), {"--max-cycles", value});
            if (word == "cycles") c.args.insert(c.args.end(), {"--cycles", value});
            if (word == "press") c.args.insert(c.args.end(), {"--press", value});
            if (word == "8k") c.in_8k_language = true;
            // "wait": nothing more than the end of the typing before it
        }
        flush();
        c.args.push_back("--until-prompt");
        // A missing .screen file reads as no lines, and the empty result makes the case's test
        // fail by name.
        c.expected = visible_rows(read_lines(folder + "/" + name + ".screen"));
        cases.push_back(c);
    }
    return cases;
}

std::string random_line(std::mt19937& generator, const std::vector<std::string>& words,
                        bool numbered, int max_words, std::size_t max_length) {
    std::uniform_int_distribution<int> word(0, static_cast<int>(words.size()) - 1);
    std::uniform_int_distribution<int> count(1, max_words);
    std::uniform_int_distribution<int> number(100, 999);
    std::string line = numbered ? std::to_string(number(generator)) + " " : "";
    int n = count(generator);
    // The length is checked before a word is added, so the line may pass max_length by its last
    // word.
    for (int i = 0; i < n && line.size() < max_length; ++i) {
        std::string w = words[word(generator)];
        bool blank = line.find_first_not_of(' ') == std::string::npos;
        std::size_t first = w.find_first_not_of(' ');
        if (!numbered && blank && first != std::string::npos &&
            std::isdigit(static_cast<unsigned char>(w[first]))) {
            w = "PRINT " + w;
        }
        line += w;
    }
    return line;
}

// The first wait lets the line start its work, Escape breaks off whatever is still running, and
// the second wait gives the BASIC time to react before the next line is typed.
void type_and_stop(std::vector<std::string>& args, const std::string& line) {
    args.insert(args.end(), {"--type-text", typed_text({line}), "--cycles", "20000", "--press",
                             "\\e", "--cycles", "2000"});
}
