#include "tools/asm6803/output_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

std::string map_text(const SymbolTable& symbols) {
    std::vector<std::pair<std::string_view, std::int32_t>> entries;
    for (const auto& [name, symbol] : symbols.all()) {
        if (!symbol.known || symbol.value < -32768 || symbol.value > 65535) continue;
        entries.emplace_back(name, symbol.value);
    }
    std::sort(entries.begin(), entries.end());
    std::string text;
    for (const auto& [name, value] : entries) {
        char hex[8];
        std::snprintf(hex, sizeof hex, " $%04X\n", static_cast<unsigned>(value) & 0xFFFF);
        text += name;
        text += hex;
    }
    return text;
}

namespace {

std::string temporary_name(const std::string& path) {
    static std::mt19937 generator{std::random_device{}()};
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(generator()));
    return path + suffix;
}

bool write_whole(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

bool write_outputs(const std::vector<OutputFile>& files, std::string& error) {
    std::vector<std::string> temporaries;
    auto discard = [&] {
        std::error_code ignored;
        for (const std::string& temporary : temporaries) fs::remove(temporary, ignored);
    };
    for (const OutputFile& file : files) {
        std::string temporary = temporary_name(file.path);
        temporaries.push_back(temporary);
        if (!write_whole(temporary, file.contents)) {
            error = "cannot write '" + file.path + "'";
            discard();
            return false;
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::error_code ec;
        fs::rename(temporaries[i], files[i].path, ec);
        if (ec) {
            error = "cannot write '" + files[i].path + "': " + ec.message();
            discard();
            return false;
        }
    }
    return true;
}

void remove_stale_outputs(const std::vector<std::string>& paths) {
    std::error_code ignored;
    for (const std::string& path : paths) {
        if (!path.empty()) fs::remove(path, ignored);
    }
}
