// The parts of the file-system module that are the same on every system, built on the
// calls that each system implements in its own file.
#include "core/file_system.h"

#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Paths are UTF-8 on every system; std::filesystem takes a narrow string in the
// system's own code page on Windows, so the UTF-8 goes in as such.
fs::path utf8_path(const std::string& path) {
    return fs::path(std::u8string(path.begin(), path.end()));
}

// Block devices are left out on purpose: write_output_file then passes them to replace_file, which
// refuses them as the wrong kind.
bool is_stream(PathKind kind) {
    return kind == PathKind::character_device || kind == PathKind::fifo;
}

}  // namespace

const char* path_kind_description(PathKind kind) {
    switch (kind) {
        case PathKind::missing: return "missing";
        case PathKind::regular_file: return "a regular file";
        case PathKind::directory: return "a folder";
        case PathKind::fifo: return "a FIFO";
        case PathKind::character_device: return "a character device";
        case PathKind::block_device: return "a block device";
        case PathKind::other: return "neither a file nor a folder";
    }
    // Reached only by a value outside the enumerators, so the caller still gets a usable string.
    return "neither a file nor a folder";
}

bool same_file(const std::string& a, const std::string& b) {
    FileIdentity first;
    FileIdentity second;
    // The identities are compared only after both lookups succeed. Two missing paths therefore
    // never count as one file, although their default identities are equal.
    return file_identity(a, first) && file_identity(b, second) && first.device == second.device &&
           first.index == second.index;
}

FileContents read_regular_file(const std::string& path, std::size_t max_bytes) {
    FileContents contents;
    // The kind is filled in even when the open fails, so the early return still tells the caller
    // what the path named.
    std::FILE* file = open_regular_file(path, contents.kind);
    if (file == nullptr) return contents;
    // Read in blocks rather than trusting the size the file claims: it may grow or
    // shrink while it is read.
    constexpr std::size_t kBlockBytes = 65536;
    bool failed = false;
    for (;;) {
        std::size_t have = contents.bytes.size();
        // Cannot wrap below zero: the loop ends as soon as more than max_bytes bytes are held.
        std::size_t room = max_bytes - have;
        // With max_bytes 10, the first pass asks for 11 bytes. A file of 10 gives a short read and
        // is accepted; a file of 11 fills the request and is too large.
        std::size_t want = room < kBlockBytes ? room + 1 : kBlockBytes;  // +1 sees past the limit
        contents.bytes.resize(have + want);
        std::size_t got = std::fread(contents.bytes.data() + have, 1, want, file);
        // Drops the part of the block that fread did not fill, so the size counts only bytes
        // really read.
        contents.bytes.resize(have + got);
        if (contents.bytes.size() > max_bytes) {
            contents.too_large = true;
            break;
        }
        // A short read means the end of the file or an error, and only ferror tells them apart. A
        // file that exactly fills a block needs one more pass, which reads nothing.
        if (got < want) {
            failed = std::ferror(file) != 0;
            break;
        }
    }
    std::fclose(file);
    contents.ok = !failed && !contents.too_large;
    // Callers never see part of a file: the bytes are emptied on a read error as well as past the
    // limit.
    if (!contents.ok) contents.bytes.clear();
    return contents;
}

FileWrite replace_file(const std::string& path, const void* bytes, std::size_t size) {
    PendingReplacement pending;
    FileWrite write = prepare_replacement(path, bytes, size, pending);
    if (!write.ok) return write;
    if (!commit_replacement(pending)) {
        // The first half left ok true, so it must be taken back here; kind keeps what the path
        // named before the write.
        write.ok = false;
        write.problem = FileWriteProblem::cannot_rename;
    }
    return write;
}

std::string file_write_problem_description(const FileWrite& write) {
    switch (write.problem) {
        case FileWriteProblem::none: return "no problem";
        case FileWriteProblem::wrong_kind:
            return std::string("it is ") + path_kind_description(write.kind);
        case FileWriteProblem::read_only: return "it is read-only";
        case FileWriteProblem::broken_link: return "it is a symbolic link that leads nowhere";
        case FileWriteProblem::no_reader: return "no program reads from the FIFO";
        case FileWriteProblem::cannot_create:
            return "no new file can be made in its folder (missing or read-only)";
        case FileWriteProblem::cannot_write: return "the data could not all be written";
        case FileWriteProblem::cannot_rename: return "the new file could not take its place";
    }
    return "unknown problem";
}

FileWrite write_output_file(const std::string& path, const void* bytes, std::size_t size) {
    // A missing path is not a stream, so it goes to replace_file, which creates it.
    if (is_stream(path_kind(path))) return write_into_stream(path, bytes, size);
    return replace_file(path, bytes, size);
}

FileWrite check_output_file(const std::string& path) {
    FileWrite check;
    check.kind = path_kind(path);
    switch (check.kind) {
        case PathKind::fifo:
        case PathKind::character_device: check.ok = true; break;
        case PathKind::regular_file:
            check.ok = may_write_file(path);
            if (!check.ok) check.problem = FileWriteProblem::read_only;
            break;
        // path_kind follows links, so a link that leads nowhere also arrives here; symlink_status
        // looks at the link itself and separates it from a free name.
        case PathKind::missing: {
            std::error_code error;
            fs::path named = utf8_path(path);
            if (fs::is_symlink(fs::symlink_status(named, error))) {
                check.problem = FileWriteProblem::broken_link;
                break;
            }
            fs::path folder = named.parent_path();
            // A bare name such as "out.txt" has an empty parent path, which is_directory would
            // reject; it means the current folder.
            if (folder.empty()) folder = ".";
            check.ok = fs::is_directory(folder, error);
            if (!check.ok) check.problem = FileWriteProblem::cannot_create;
            break;
        }
        default: check.problem = FileWriteProblem::wrong_kind; break;
    }
    return check;
}

bool name_one_place(const std::string& a, const std::string& b) {
    // Catches hard links, whose resolved paths differ although the file is the same.
    if (same_file(a, b)) return true;
    std::error_code first_error;
    std::error_code second_error;
    // Resolves the part of the path that exists and tidies the rest as text, so "new.txt" and
    // "./new.txt" compare equal before either exists.
    fs::path first = fs::weakly_canonical(fs::absolute(utf8_path(a), first_error), first_error);
    fs::path second = fs::weakly_canonical(fs::absolute(utf8_path(b), second_error), second_error);
    return !first_error && !second_error && first == second;
}
