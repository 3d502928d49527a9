/*
 * Turns the command line into a RunnerOptions in one pass from left to right. Each option takes
 * its values from a shared ArgumentReader, and small parsers check them and word the message.
 * Actions are appended to one list, so typing, key presses, cycles and tape moves keep their
 * order. Options unknown to the main chain go to the debugger's parser, and only when that
 * declines too are they an error. Rules that join several options are checked after the pass, and
 * files and labels are left for later steps.
 */
#include "tools/runner/runner_options.h"

#include <charconv>
#include <limits>
#include <string_view>

namespace {

constexpr int kMinSpeedKhz = 100;
constexpr int kMaxSpeedKhz = 9999;
// The most cycles one --cycles or --max-cycles may ask for: over three years of emulated
// time at the highest speed, and far enough below 2^64 that the run's clock, a bound
// plus an action plus a tick, can never wrap.
constexpr std::uint64_t kMaxRunCycles = 1'000'000'000'000'000;
// The furthest --tape-seek position: a tape's positions are ints.
constexpr std::uint64_t kMaxTapePosition = std::numeric_limits<int>::max();
constexpr std::uint64_t kMemorySize = 0x10000;  // the most a --dump shows
constexpr char kReturn = 13;
constexpr char kEscape = 27;

// The whole text must be digits. from_chars takes no leading blank or plus sign, nor a minus for
// an unsigned type; "12k" fails because the end is not reached, and a number beyond 64 bits fails
// through the result code.
bool parse_count(std::string_view text, std::uint64_t& value) {
    if (text.empty()) return false;
    auto [end, result] = std::from_chars(text.data(), text.data() + text.size(), value);
    return result == std::errc() && end == text.data() + text.size();
}

// The value 0 to 15, or -1 for any other character, which callers test as negative.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A cursor over argv that the main parser and the debugger's parser share, so a value taken by one
// is not seen again by the other. Its views point into argv and stay good while argv does.
class ArgumentReader {
  public:
    ArgumentReader(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

    bool done() const { return next_ >= argc_; }
    // Call only while done() is false; there is no check here.
    std::string_view take() { return argv_[next_++]; }
    // The value after option; false with a message when it is missing.
    bool value(std::string_view option, std::string& out, std::string& error) {
        if (done()) {
            error = "option " + std::string(option) + " needs a value";
            return false;
        }
        // The next argument is taken whatever it looks like: "--tape --stats" names a tape file
        // "--stats".
        out = take();
        return true;
    }

  private:
    int argc_;
    const char* const* argv_;
    // Starts past argv[0], the program's name.
    int next_ = 1;
};

bool parse_choice(std::string_view option, const std::string& value, std::string_view first,
                  std::string_view second, int& out, std::string& error) {
    // first selects setting 1, second setting 0
    if (value == first) {
        out = 1;
    } else if (value == second) {
        out = 0;
    } else {
        error = std::string(option) + " takes " + std::string(first) + " or " +
                std::string(second) + ", not '" + value + "'";
        return false;
    }
    return true;
}

bool parse_cycles_value(std::string_view option, const std::string& value, std::uint64_t& out,
                        std::string& error) {
    // Both ends are allowed. A number that is too large has already been stored in out when this
    // fails, so callers must drop the result on false.
    if (parse_count(value, out) && out <= kMaxRunCycles) return true;
    error = std::string(option) + " takes a number of cycles from 0 to " +
            std::to_string(kMaxRunCycles) + ", not '" + value + "'";
    return false;
}

bool parse_tape_position(const std::string& value, int& position, std::string& error) {
    std::uint64_t offset = 0;
    if (value == "end") {
        // The marker is negative, so it cannot be confused with a position, which starts at 0.
        position = kTapeSeekEnd;
    } else if (parse_count(value, offset) && offset <= kMaxTapePosition) {
        // The bound just tested is the largest int, so the cast loses nothing.
        position = static_cast<int>(offset);
    } else {
        error = "--tape-seek takes a byte position from 0 to " + std::to_string(kMaxTapePosition) +
                " or 'end', not '" + value + "'";
        return false;
    }
    return true;
}

// The access of a --watch: what follows its last ':'.
bool parse_watch(const std::string& value, RunnerWatch& watch, std::string& error) {
    // "2000-2010:rw" splits into the range "2000-2010" and the access "rw", which sets both flags.
    // The range stays text, because its labels can be looked up only once the symbols are loaded.
    std::size_t colon = value.rfind(':');
    // Without a colon the access is empty, neither flag is set, and the watch is refused below.
    std::string access = colon == std::string::npos ? std::string() : value.substr(colon + 1);
    watch.range = colon == std::string::npos ? value : value.substr(0, colon);
    watch.read = access == "r" || access == "rw";
    watch.write = access == "w" || access == "rw";
    // Holds the rule that start_runner_debug builds on: an accepted watch has a range and at least
    // one access. ":r" and "COUNT:wr" are both refused.
    if (watch.range.empty() || (!watch.read && !watch.write)) {
        error = "--watch takes ADDR[-ADDR]:r|w|rw, not '" + value + "'";
        return false;
    }
    return true;
}

// A --dump length: decimal, or hexadecimal after "$" or "0x"; 1 to 65536.
bool parse_length(const std::string& value, std::uint64_t& length) {
    // "$100" and "0x100" both give 256, while "100" gives 100.
    std::string_view digits = value;
    int base = 10;
    if (digits.starts_with("$")) {
        // The prefix has to go, since from_chars does not accept one even in base 16.
        digits.remove_prefix(1);
        base = 16;
    } else if (digits.starts_with("0x") || digits.starts_with("0X")) {
        digits.remove_prefix(2);
        base = 16;
    }
    // Catches an empty length as well as a bare "$" or "0x".
    if (digits.empty()) return false;
    auto [end, result] =
        std::from_chars(digits.data(), digits.data() + digits.size(), length, base);
    return result == std::errc() && end == digits.data() + digits.size() && length >= 1 &&
           length <= kMemorySize;
}

// The debugger's options; false with a message on bad usage, and handled = false for an
// option that is none of them.
bool parse_debug_option(std::string_view option, ArgumentReader& args, RunnerDebugOptions& debug,
                        bool& handled, std::string& error) {
    // Set ahead of the tests, so that only the final else clears it. The caller must look at the
    // return value first: false means bad usage, and handled matters only after true.
    handled = true;
    std::string value;
    if (option == "--symbols" || option == "--break" || option == "--trace") {
        if (!args.value(option, value, error)) return false;
        // An empty trace path would read as no trace at all, so it is refused here.
        if (value.empty()) {
            error = std::string(option) + " needs a value";
            return false;
        }
        // Symbol maps and breaks add up when repeated; a second --trace replaces the first.
        if (option == "--symbols") debug.symbol_files.push_back(value);
        if (option == "--break") debug.breaks.push_back(value);
        if (option == "--trace") debug.trace_path = value;
    } else if (option == "--watch") {
        RunnerWatch watch;
        if (!args.value(option, value, error) || !parse_watch(value, watch, error)) return false;
        debug.watches.push_back(watch);
    } else if (option == "--registers") {
        debug.registers = true;
    } else if (option == "--dump") {
        std::string length;
        // --dump takes two arguments, and the || stops at the first that is missing, with the
        // message already set.
        if (!args.value(option, value, error) || !args.value(option, length, error)) return false;
        // An empty address is refused because an empty dump_address stands for no dump. The length
        // is written straight into the options, and the range it passed keeps print_dump's offsets
        // within an int.
        if (value.empty() || !parse_length(length, debug.dump_length)) {
            error = "--dump takes ADDR LEN (LEN 1 to 65536), not '" + value + " " + length + "'";
            return false;
        }
        debug.dump_address = value;
    } else {
        handled = false;
    }
    return true;
}

}  // namespace

bool decode_runner_text(const std::string& text, std::string& decoded, std::string& error) {
    decoded.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            decoded += text[i];
            continue;
        }
        // Steps onto the character after the backslash, and must do so before the switch reads it.
        if (++i == text.size()) {
            error = "text ends with a lone backslash";
            return false;
        }
        switch (text[i]) {
            case 'n': decoded += kReturn; break;
            case 'e': decoded += kEscape; break;
            case '\\': decoded += '\\'; break;
            case 'x': {
                // The bounds tests turn a missing digit into -1, so "\x4" at the end of the text
                // fails like "\xZZ".
                int high = i + 1 < text.size() ? hex_digit(text[i + 1]) : -1;
                int low = i + 2 < text.size() ? hex_digit(text[i + 2]) : -1;
                if (high < 0 || low < 0) {
                    error = "\\x needs two hexadecimal digits";
                    return false;
                }
                // For "\x1B" high is 1 and low is 11, which gives 27. Codes from 128 up may be
                // negative as a char; Session::press casts them back to a byte.
                decoded += static_cast<char>(high * 16 + low);
                // Skips the two digits; the loop's own step then passes the 'x'.
                i += 2;
                break;
            }
            default: error = std::string("unknown escape \\") + text[i]; return false;
        }
    }
    return true;
}

bool parse_runner_options(int argc, const char* const* argv, RunnerOptions& options,
                          std::string& error) {
    ArgumentReader args(argc, argv);
    std::string value;
    while (!args.done()) {
        // A view into argv, not into value, so it stays intact when value is overwritten below.
        std::string_view option = args.take();
        if (option == "--help" || option == "-h") {
            // The pass goes on, so later arguments are still checked.
            options.help = true;
        } else if (option == "--basic") {
            if (!args.value(option, value, error) ||
                !parse_choice(option, value, "14k", "8k", options.basic_setting, error)) {
                return false;
            }
        } else if (option == "--ram") {
            if (!args.value(option, value, error) ||
                !parse_choice(option, value, "32k", "16k", options.ram_setting, error)) {
                return false;
            }
        } else if (option == "--speed") {
            if (!args.value(option, value, error)) return false;
            // Read as 64 bits and tested against the range before it is narrowed to int, so a huge
            // number cannot wrap into an accepted speed.
            std::uint64_t speed = 0;
            if (!parse_count(value, speed) || speed < kMinSpeedKhz || speed > kMaxSpeedKhz) {
                error = "--speed takes 100..9999 kHz, not '" + value + "'";
                return false;
            }
            options.speed_khz = static_cast<int>(speed);
        } else if (option == "--tape") {
            if (!args.value(option, value, error)) return false;
            // An empty path means no tape in RunnerOptions, so it cannot be allowed to come from
            // the command line.
            if (value.empty()) {
                error = "--tape needs a file name";
                return false;
            }
            options.tape_path = value;
        } else if (option == "--tape-writable") {
            options.tape_writable = true;
        } else if (option == "--type") {
            if (!args.value(option, value, error)) return false;
            // Whether the file can be read is tested by run_machine, before the machine is powered
            // on.
            options.actions.push_back({RunnerAction::Kind::type_file, value});
        } else if (option == "--type-text" || option == "--press") {
            if (!args.value(option, value, error)) return false;
            RunnerAction action{
                option == "--press" ? RunnerAction::Kind::press : RunnerAction::Kind::type_text,
                {}};
            // Both options share one decoder, so "\n" is the Return key in either. It does not
            // know which option it serves, so the name is put before its message here.
            if (!decode_runner_text(value, action.text, error)) {
                error = std::string(option) + ": " + error;
                return false;
            }
            options.actions.push_back(std::move(action));
        } else if (option == "--cycles") {
            // The number is parsed into the action itself, which joins the list only once it is
            // valid.
            RunnerAction action{RunnerAction::Kind::cycles, {}};
            if (!args.value(option, value, error) ||
                !parse_cycles_value(option, value, action.cycles, error)) {
                return false;
            }
            options.actions.push_back(std::move(action));
        } else if (option == "--until-prompt") {
            options.until_prompt = true;
        } else if (option == "--max-cycles") {
            if (!args.value(option, value, error) ||
                !parse_cycles_value(option, value, options.max_cycles, error)) {
                return false;
            }
        } else if (option == "--screen") {
            options.screen = true;
        } else if (option == "--screenshot") {
            if (!args.value(option, value, error)) return false;
            if (value.empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
            options.screenshot_path = value;
        } else if (option == "--transcript") {
            if (!args.value(option, value, error)) return false;
            if (value.empty()) {
                error = "--transcript needs a file name";
                return false;
            }
            options.transcript_path = value;
        } else if (option == "--tape-seek") {
            RunnerAction action{RunnerAction::Kind::tape_seek, {}};
            if (!args.value(option, value, error) ||
                !parse_tape_position(value, action.tape_position, error)) {
                return false;
            }
            options.actions.push_back(std::move(action));
        } else if (option == "--stats") {
            options.stats = true;
        } else if (option == "--stop-on-invalid") {
            options.stop_on_invalid = true;
        } else if (option == "--load-state" || option == "--save-state") {
            if (!args.value(option, value, error)) return false;
            if (value.empty()) {
                error = std::string(option) + " needs a file name";
                return false;
            }
            (option == "--load-state" ? options.load_state_path : options.save_state_path) = value;
        } else {
            bool handled = false;
            // Passes the same reader on, so the debugger's options can take their own values.
            if (!parse_debug_option(option, args, options.debug, handled, error)) return false;
            if (!handled) {
                error = "unknown option '" + std::string(option) + "' (see --help)";
                return false;
            }
        }
    }
    // Checked after the pass so that the order does not matter: --tape-writable may come before
    // --tape. A loaded state is enough, since it may bring its own tape.
    if (options.tape_writable && options.tape_path.empty() && options.load_state_path.empty()) {
        error = "--tape-writable needs --tape FILE or --load-state FILE";
        return false;
    }
    // Compares the spelling only. check_runner_outputs later catches two different names for one
    // file.
    if (!options.save_state_path.empty() && options.save_state_path == options.load_state_path) {
        error = "--save-state may not name the state that --load-state reads";
        return false;
    }
    // Winding needs a tape named on the command line; one that comes with a loaded state does not
    // count here.
    for (const RunnerAction& action : options.actions) {
        if (action.kind == RunnerAction::Kind::tape_seek && options.tape_path.empty()) {
            error = "--tape-seek needs --tape FILE";
            return false;
        }
    }
    return true;
}
