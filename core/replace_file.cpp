#include "core/replace_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int kTemporaryNameTries = 100;

// Creates a file that did not exist beside target ("name.~N"), so that an unrelated
// file of the same name is never overwritten.
std::FILE* create_temporary_beside(const fs::path& target, fs::path& temporary) {
    for (int n = 0; n < kTemporaryNameTries; ++n) {
        temporary = target;
        temporary += ".~" + std::to_string(n);
        if (std::FILE* file = std::fopen(temporary.string().c_str(), "wbx")) return file;
    }
    return nullptr;
}

bool write_all(std::FILE* file, const std::uint8_t* bytes, std::size_t size) {
    if (size > 0 && std::fwrite(bytes, 1, size, file) != size) return false;
    return std::fflush(file) == 0;
}

}  // namespace

bool replace_file_contents(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
    std::error_code error;
    fs::path target(path);
    if (fs::is_symlink(target, error)) {
        fs::path resolved = fs::canonical(target, error);
        if (!error) target = resolved;
    }

    fs::path temporary;
    std::FILE* file = create_temporary_beside(target, temporary);
    if (file == nullptr) return false;
    bool written = write_all(file, bytes, size);
    written = std::fclose(file) == 0 && written;

    if (written) {
        // The new file keeps the permissions the user gave the old one.
        fs::file_status old_status = fs::status(target, error);
        if (!error && fs::exists(old_status)) {
            fs::permissions(temporary, old_status.permissions(), error);
        }
        fs::rename(temporary, target, error);
        written = !error;
    }
    if (!written) fs::remove(temporary, error);
    return written;
}
