/*
 * Turns the argument list into a CommandLine and, as a separate step, checks the files it names.
 * Reader goes through the arguments once and hands each to take_file or take_option, which fill
 * the one line_ they share. A non-empty line_.error is the stop signal: the loop in read ends on
 * it and the action becomes bad. Parsing looks only at the text of the arguments;
 * check_desktop_files is what asks the file system, so it belongs after a parse that succeeded.
 */
#include "app/command_line.h"

#include <string_view>

#include "app/given_files.h"
#include "app/settings.h"
#include "board/machine_config.h"
#include "core/file_system.h"

namespace {

// The bounds are also written out in the --speed error and in the usage text, so a change here has
// to be made there too.
constexpr int kMinSpeed = 100;
constexpr int kMaxSpeed = 9999;
// The length of kMaxSpeed in digits. Refusing longer text first means the sum in speed_of cannot
// overflow an int.
constexpr int kMaxSpeedDigits = 4;

struct Choice {
    std::string_view word;
    int value;
};

// The words in these tables must be lower case, because choice_of lowers only what the user typed.
// Their order is the order in which an error message lists them.
constexpr Choice kBasicChoices[] = {{"14k", kBasic14K}, {"8k", kBasic8K}};
constexpr Choice kRamChoices[] = {{"16k", kRam16K}, {"32k", kRam32K}};
constexpr Choice kLanguageChoices[] = {{"fr", kLanguageFrench}, {"en", kLanguageEnglish}};
constexpr Choice kKeyboardChoices[] = {{"character", static_cast<int>(KeyboardMode::by_character)},
                                       {"position", static_cast<int>(KeyboardMode::by_position)}};

// Changes ASCII letters only, whatever the locale; other bytes pass through as they are.
std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

// Compares the whole word without regard to case: "14K" becomes "14k" and gives kBasic14K, while
// "14" matches nothing and gives nullopt. N is deduced, so a table can grow without a count to
// update.
template <std::size_t N>
std::optional<int> choice_of(const Choice (&choices)[N], std::string_view word) {
    std::string wanted = lower(word);
    for (const Choice& choice : choices) {
        if (choice.word == wanted) return choice.value;
    }
    return std::nullopt;
}

// Accepts plain digits only, so a sign, a blank or a unit is refused. "3500" builds up as 3, 35,
// 350, 3500 and passes; "99" is a number but below the range, and "10000" already fails on its
// length.
std::optional<int> speed_of(std::string_view text) {
    if (text.empty() || text.size() > kMaxSpeedDigits) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < kMinSpeed || value > kMaxSpeed) return std::nullopt;
    return value;
}

// Reads the arguments one at a time; the first problem stops it.
class Reader {
  public:
    // Only a reference is kept, so the argument vector must outlive the Reader.
    explicit Reader(const std::vector<std::string>& arguments) : arguments_(arguments) {}

    CommandLine read() {
        bool options_ended = false;
        // The loop header has no increment because next_ also moves inside value, when an option
        // takes the following argument as its value.
        for (next_ = 0; next_ < arguments_.size() && line_.error.empty();) {
            const std::string& argument = arguments_[next_++];
            // An empty argument and a lone "-" count as file names; having no known extension,
            // they end in take_file's error.
            if (options_ended || argument.empty() || argument[0] != '-' || argument == "-") {
                take_file(argument);
            } else if (argument == "--") {
                options_ended = true;
            } else if (argument == "--help" || argument == "-h") {
                // Returning at once skips the check after the loop, so "--tape-writable --help"
                // still shows the help. An earlier bad argument has already ended the loop and
                // wins.
                line_.action = CommandLineAction::help;
                return line_;
            } else if (argument == "--version") {
                line_.action = CommandLineAction::version;
                return line_;
            } else {
                take_option(argument);
            }
        }
        // Can be judged only after the loop, since the tape may come after the option, as in
        // "--tape-writable game.k7".
        if (line_.error.empty() && line_.options.tape_writable && line_.options.tape_path.empty()) {
            line_.error = "--tape-writable needs a tape (--tape FILE.k7 or a .k7 FILE)";
        }
        if (!line_.error.empty()) line_.action = CommandLineAction::bad;
        return line_;
    }

  private:
    // The value of an option: after "=" in the same argument, or the next argument.
    bool value(const std::string& name, const std::string& inline_value, bool has_inline,
               std::string& out) {
        // An inline value wins even when empty, so "--tape=" is an error and does not take the
        // next argument. A value from the next argument is taken as it stands, even if it begins
        // with a dash.
        if (has_inline) {
            out = inline_value;
        } else if (next_ < arguments_.size()) {
            out = arguments_[next_++];
        } else {
            line_.error = name + " needs a value";
            return false;
        }
        if (out.empty()) {
            line_.error = name + " needs a value";
            return false;
        }
        return true;
    }

    // On a match sets setting; otherwise leaves it alone and builds the error from the table, such
    // as "--ram: '64k' is not 16k or 32k".
    template <std::size_t N>
    void take_choice(const std::string& name, const std::string& text, const Choice (&choices)[N],
                     std::optional<int>& setting) {
        std::optional<int> chosen = choice_of(choices, text);
        if (!chosen) {
            std::string words;
            for (const Choice& choice : choices) {
                words += words.empty() ? "" : " or ";
                words += choice.word;
            }
            line_.error = name + ": '" + text + "' is not " + words;
            return;
        }
        setting = chosen;
    }

    void take_option(const std::string& argument) {
        // Splits at the first "=", so "--tape=a=b.k7" gives the value "a=b.k7". Without one,
        // equals is npos and substr takes the whole argument as the name.
        std::size_t equals = argument.find('=');
        bool has_inline = equals != std::string::npos;
        std::string name = argument.substr(0, equals);
        std::string inline_value = has_inline ? argument.substr(equals + 1) : std::string();
        DesktopOptions& options = line_.options;
        if (name == "--tape-writable") {
            if (has_inline) {
                line_.error = "--tape-writable takes no value";
                return;
            }
            options.tape_writable = true;
            return;
        }
        // Tested before value is called, so an unknown option is reported as unknown and not as
        // lacking a value. The last else below relies on this list: a name added here without its
        // own branch would be treated as --type.
        bool known = name == "--basic" || name == "--ram" || name == "--speed" ||
                     name == "--keyboard" || name == "--language" || name == "--tape" ||
                     name == "--type";
        if (!known) {
            line_.error = "unknown option '" + name + "'";
            return;
        }
        std::string text;
        if (!value(name, inline_value, has_inline, text)) return;
        if (name == "--basic") {
            take_choice(name, text, kBasicChoices, options.basic_setting);
        } else if (name == "--ram") {
            take_choice(name, text, kRamChoices, options.ram_setting);
        } else if (name == "--language") {
            take_choice(name, text, kLanguageChoices, options.language);
        } else if (name == "--keyboard") {
            // The table holds ints and the option an enum, so the choice goes through a temporary
            // and is converted only when a word matched.
            std::optional<int> mode;
            take_choice(name, text, kKeyboardChoices, mode);
            if (mode) options.keyboard = static_cast<KeyboardMode>(*mode);
        } else if (name == "--speed") {
            options.speed_khz = speed_of(text);
            if (!options.speed_khz) line_.error = "--speed: '" + text + "' is not 100..9999 (kHz)";
        } else if (name == "--tape") {
            set_once(options.tape_path, text, "tapes");
        } else {
            set_once(options.type_path, text, "files to type");
        }
    }

    // The same path given twice is accepted, a different one is an error. Paths are compared as
    // text, so "a.k7" and "./a.k7" count as two. The choice options and --speed differ: there the
    // last one given wins.
    void set_once(std::string& path, const std::string& text, const char* what) {
        if (!path.empty() && path != text) {
            line_.error = std::string("two ") + what + " given: '" + path + "' and '" + text + "'";
            return;
        }
        path = text;
    }

    // Bare files share set_once with --tape and --type, so "--tape a.k7 b.k7" is refused. A
    // machine state can be given only this way, as no option sets state_path.
    void take_file(const std::string& argument) {
        switch (given_file_kind(argument)) {
            case GivenFileKind::tape: set_once(line_.options.tape_path, argument, "tapes"); break;
            case GivenFileKind::text:
                set_once(line_.options.type_path, argument, "files to type");
                break;
            case GivenFileKind::state:
                set_once(line_.options.state_path, argument, "machine states");
                break;
            case GivenFileKind::other:
                line_.error = "'" + argument +
                              "' is neither a .k7 tape, a .bas or .txt text nor a .zst state";
                break;
        }
    }

    const std::vector<std::string>& arguments_;
    // Index of the first argument not yet consumed, moved by both read and value.
    std::size_t next_ = 0;
    CommandLine line_;
};

}  // namespace

CommandLine parse_desktop_command_line(const std::vector<std::string>& arguments) {
    return Reader(arguments).read();
}

const char* desktop_usage_text() {
    return R"(Usage: zelmorand [OPTION]... [FILE]

Starts the Proteus III emulator. The options hold for this run only: the settings
files keep what they had, unless a setting is changed in the settings window.

  --basic 14k|8k                 firmware
  --ram 16k|32k                  installed RAM
  --speed KHZ                    processor speed, 100..9999 kHz
  --keyboard character|position  keys type the character they show, or go by
                                 their place on a French AZERTY keyboard
  --language fr|en               language of the texts
  --tape FILE.k7                 mount a K7 tape image, write protected
  --tape-writable                let the machine write to the tape; a missing
                                 FILE becomes a blank tape, written back at exit
  --type FILE                    type a text file once the machine waits for a key
  --help                         show this text
  --version                      show the version

A FILE ending in .k7 is mounted as with --tape, one ending in .bas or .txt is typed
as with --type, one ending in .zst is a machine state the emulator starts from.

Exit status: 0, or 2 for bad options.
)";
}

std::string desktop_version_line(const std::string& version) {
    return "zelmorand " + version + "\n";
}

std::string check_desktop_files(const DesktopOptions& options) {
    if (!options.tape_path.empty()) {
        PathKind kind = path_kind(options.tape_path);
        // A missing tape passes both tests when it is writable.
        if (kind == PathKind::missing && !options.tape_writable) {
            return "--tape: '" + options.tape_path +
                   "' does not exist (with --tape-writable it becomes a blank tape)";
        }
        if (kind != PathKind::missing && kind != PathKind::regular_file) {
            return "--tape: '" + options.tape_path + "' is " + path_kind_description(kind);
        }
    }
    if (!options.state_path.empty()) {
        PathKind kind = path_kind(options.state_path);
        if (kind != PathKind::regular_file) {
            return "'" + options.state_path + "' is " +
                   (kind == PathKind::missing ? std::string("missing")
                                              : std::string(path_kind_description(kind)));
        }
    }
    if (!options.type_path.empty()) {
        PathKind kind = path_kind(options.type_path);
        if (kind != PathKind::regular_file) {
            return "--type: '" + options.type_path + "' is " +
                   (kind == PathKind::missing ? std::string("missing")
                                              : std::string(path_kind_description(kind)));
        }
        // Reached only when the text is a regular file. A write-protected tape may be the same
        // file as the text, since nothing will be written to it.
        if (!options.tape_path.empty() && options.tape_writable &&
            same_file(options.tape_path, options.type_path)) {
            return "the writable tape '" + options.tape_path + "' is the file to type";
        }
    }
    return {};
}
