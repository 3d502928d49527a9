/*
 * Turns the argument list into a CommandLine in one pass from left to right, then checks the
 * result as a whole. The loop stores each option as it comes, with numbers going through
 * parse_number_argument. Rules that involve several options, such as a required output, are tested
 * only after the loop, so the order of the arguments is free. The first problem found sets error
 * and ends the parse.
 */
#include "tools/asm6803/command_line.h"

#include <cerrno>
#include <cstdlib>

std::optional<long> parse_number_argument(const std::string& text) {
    int base = 10;
    std::size_t skip = 0;
    // A lone "$" or "0x" fails the length test, stays decimal and is refused at the end of the
    // function, because strtol cannot read it to its end.
    if (text.size() > 1 && text[0] == '$') {
        base = 16;
        skip = 1;
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        skip = 2;
    }
    std::string digits = text.substr(skip);
    // strtol would skip a leading space and accept a sign, so they are refused here; the test
    // follows the prefix, so "$-10" fails too.
    if (digits.empty() || digits[0] == '-' || digits[0] == '+' || digits[0] == ' ') {
        return std::nullopt;
    }
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(digits.c_str(), &end, base);
    // errno catches a value too large for long, and *end catches trailing text such as "12k".
    if (errno != 0 || *end != '\0') return std::nullopt;
    return value;
}

std::optional<CommandLine> parse_command_line(const std::vector<std::string>& args,
                                              std::string& error) {
    CommandLine line;
    std::optional<long> origin;
    std::optional<long> size;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Options that take a value accept it as the next argument, or joined ("-Idir",
        // "--map=file").
        auto value_of = [&](const std::string& name, std::string& value) {
            if (arg == name) {
                if (i + 1 >= args.size()) {
                    error = name + " needs a value";
                    return false;
                }
                // The next argument is consumed whatever it looks like: "-o --map" makes "--map"
                // the output name.
                value = args[++i];
                return true;
            }
            // Short names are followed directly by the value, long ones by '=': "-Idir" is cut at
            // 2, "--map=file" at 5 + 1 = 6.
            value = arg.substr(name.size() + (name.size() > 2 ? 1 : 0));
            return true;
        };
        auto is_option = [&](const std::string& name) {
            if (arg == name) return true;
            if (name.size() == 2) return arg.rfind(name, 0) == 0;  // -Idir, -ofile
            return arg.rfind(name + "=", 0) == 0;
        };
        std::string value;
        if (arg == "-h" || arg == "--help") {
            line.help = true;
        } else if (is_option("-I")) {
            if (!value_of("-I", value)) return std::nullopt;
            line.include_dirs.push_back(value);
        } else if (is_option("-o")) {
            if (!value_of("-o", value)) return std::nullopt;
            line.output = value;
        } else if (is_option("--map")) {
            if (!value_of("--map", value)) return std::nullopt;
            line.map = value;
        } else if (is_option("--origin") || is_option("--size")) {
            bool is_origin = is_option("--origin");
            const std::string name = is_origin ? "--origin" : "--size";
            if (!value_of(name, value)) return std::nullopt;
            std::optional<long> number = parse_number_argument(value);
            if (!number) {
                error = name + " takes a number (decimal, 0x.. or $..), not '" + value + "'";
                return std::nullopt;
            }
            (is_origin ? origin : size) = number;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        } else if (line.source.empty()) {
            line.source = arg;
        } else {
            error = "only one source file may be given ('" + line.source + "', '" + arg + "')";
            return std::nullopt;
        }
    }
    // Help waives the checks below, but not an error already met in the loop.
    if (line.help) return line;
    if (line.source.empty()) {
        error = "no source file given";
        return std::nullopt;
    }
    if (line.output.empty()) {
        error = "no image file given (-o IMAGE.bin)";
        return std::nullopt;
    }
    if (origin.has_value() != size.has_value()) {
        error = "--origin and --size go together";
        return std::nullopt;
    }
    if (origin) {
        if (*origin < 0 || *origin >= kAddressSpace) {
            error = "--origin must lie in 0..0xFFFF";
            return std::nullopt;
        }
        // The sum is the address after the last byte: origin 0xF000 (61440) with size 4096 gives
        // 65536 and passes, 4097 does not.
        if (*size < 1 || *origin + *size > kAddressSpace) {
            error = "--size must be at least 1 and the image must end by 0xFFFF";
            return std::nullopt;
        }
        line.window = ImageWindow{static_cast<int>(*origin), static_cast<int>(*size)};
    }
    return line;
}
