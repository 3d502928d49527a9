// The file-system calls on POSIX systems (Linux, the BSDs, macOS).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/file_system.h"

namespace {

constexpr int kTemporaryNameTries = 100;
constexpr mode_t kNewFileMode = 0666;      // less the umask, as any new file
constexpr mode_t kPrivateFileMode = 0600;  // until the old file's mode is copied
constexpr mode_t kPermissionBits = 07777;  // permissions with set-id and sticky bits
constexpr mode_t kAnyWriteBit = 0222;

PathKind kind_of_mode(mode_t mode) {
    if (S_ISREG(mode)) return PathKind::regular_file;
    if (S_ISDIR(mode)) return PathKind::directory;
    if (S_ISFIFO(mode)) return PathKind::fifo;
    if (S_ISCHR(mode)) return PathKind::character_device;
    if (S_ISBLK(mode)) return PathKind::block_device;
    return PathKind::other;
}

// Why a write-only, non-blocking open of a stream failed: a FIFO without a reader
// fails at once with ENXIO.
FileWriteProblem problem_of_failed_open(int error, PathKind kind) {
    if (error == ENXIO && kind == PathKind::fifo) return FileWriteProblem::no_reader;
    if (error == EACCES || error == EPERM || error == EROFS) return FileWriteProblem::read_only;
    return FileWriteProblem::cannot_write;
}

bool clear_non_blocking(int descriptor) {
    int flags = ::fcntl(descriptor, F_GETFL);
    return flags >= 0 && ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

bool write_all(int descriptor, const void* bytes, std::size_t size) {
    const char* next = static_cast<const char*>(bytes);
    while (size > 0) {
        ssize_t written = ::write(descriptor, next, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        next += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Writes into a pipe whose reader may have gone: the write then fails with EPIPE instead
// of the signal ending the program. The signal is blocked for this thread only, and one
// raised by the write is taken before the old mask returns.
bool write_all_without_sigpipe(int descriptor, const void* bytes, std::size_t size) {
    sigset_t pipe_signal;
    sigset_t old_mask;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    ::pthread_sigmask(SIG_BLOCK, &pipe_signal, &old_mask);
    bool already_pending = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    bool written = write_all(descriptor, bytes, size);
    if (!written && errno == EPIPE && !already_pending) {
        const timespec no_wait{0, 0};
        while (::sigtimedwait(&pipe_signal, nullptr, &no_wait) < 0 && errno == EINTR) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    return written;
}

// Makes the rename that just happened in folder last across a power cut. Best effort: a
// folder that cannot be opened or flushed leaves the rename done all the same.
void flush_folder_of(const std::string& file) {
    std::filesystem::path folder = std::filesystem::path(file).parent_path();
    if (folder.empty()) folder = ".";
    int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// Creates a file that did not exist beside target ("name.~N"), never following a link
// and never opening a file that is there already.
int create_temporary_beside(const std::string& target, mode_t mode, std::string& temporary) {
    for (int n = 0; n < kTemporaryNameTries; ++n) {
        temporary = target + ".~" + std::to_string(n);
        int descriptor =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (descriptor >= 0) return descriptor;
        if (errno != EEXIST) break;
    }
    temporary.clear();
    return -1;
}

// Gives the new file the old one's owner, group and permissions, as far as the process
// may: a user may not give a file away, but may keep a group they belong to. A set-id
// bit is kept only with the owner or group it refers to.
bool copy_ownership_and_mode(int descriptor, const struct stat& old) {
    bool owner_kept = ::fchown(descriptor, old.st_uid, old.st_gid) == 0;
    bool group_kept = owner_kept || ::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid) == 0;
    mode_t mode = old.st_mode & kPermissionBits;
    if (!owner_kept) mode &= ~S_ISUID;
    if (!group_kept) mode &= ~S_ISGID;
    return ::fchmod(descriptor, mode) == 0;
}

}  // namespace

PathKind path_kind(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return PathKind::missing;
    return kind_of_mode(info.st_mode);
}

bool file_identity(const std::string& path, FileIdentity& identity) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    identity.device = static_cast<std::uint64_t>(info.st_dev);
    identity.index = static_cast<std::uint64_t>(info.st_ino);
    return true;
}

std::FILE* open_regular_file(const std::string& path, PathKind& kind) {
    // Opening a device can act on it (some rewind a tape or start a timer), so only a
    // regular file is opened; the kind is checked again on what was opened, in case the
    // path changed in between, and O_NONBLOCK keeps even that open from waiting.
    kind = path_kind(path);
    if (kind != PathKind::regular_file) return nullptr;
    int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    struct stat info {};
    bool examined = ::fstat(descriptor, &info) == 0;
    if (examined) kind = kind_of_mode(info.st_mode);
    if (!examined || kind != PathKind::regular_file || !clear_non_blocking(descriptor)) {
        ::close(descriptor);
        return nullptr;
    }
    std::FILE* file = ::fdopen(descriptor, "rb");
    if (file == nullptr) ::close(descriptor);
    return file;
}

bool opened_file_size(std::FILE* file, std::uint64_t& size) {
    struct stat info {};
    if (::fstat(::fileno(file), &info) != 0 || info.st_size < 0) return false;
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

bool may_write_file(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    if ((info.st_mode & kAnyWriteBit) == 0) return false;
    // The effective identity is the one that opening the file would be judged by.
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

FileWrite prepare_replacement(const std::string& path, const void* bytes, std::size_t size,
                              PendingReplacement& pending) {
    pending = PendingReplacement{};
    FileWrite result;
    std::string target = path;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        std::error_code error;
        std::filesystem::path resolved = std::filesystem::canonical(path, error);
        if (error) {
            result.problem = FileWriteProblem::broken_link;
            return result;
        }
        target = resolved.string();
    }
    bool existed = ::stat(target.c_str(), &info) == 0;
    if (existed) {
        result.kind = kind_of_mode(info.st_mode);
        if (result.kind != PathKind::regular_file) {
            result.problem = FileWriteProblem::wrong_kind;
            return result;
        }
        if (!may_write_file(target)) {
            result.problem = FileWriteProblem::read_only;
            return result;
        }
    }

    std::string temporary;
    int descriptor =
        create_temporary_beside(target, existed ? kPrivateFileMode : kNewFileMode, temporary);
    if (descriptor < 0) {
        result.problem = FileWriteProblem::cannot_create;
        return result;
    }
    bool written = write_all(descriptor, bytes, size) &&
                   (!existed || copy_ownership_and_mode(descriptor, info)) &&
                   ::fsync(descriptor) == 0;
    written = ::close(descriptor) == 0 && written;
    if (!written) {
        ::unlink(temporary.c_str());
        result.problem = FileWriteProblem::cannot_write;
        return result;
    }
    pending.target = target;
    pending.temporary = temporary;
    pending.target_existed = existed;
    result.ok = true;
    return result;
}

bool commit_replacement(PendingReplacement& pending) {
    if (pending.temporary.empty()) return false;
    bool renamed = ::rename(pending.temporary.c_str(), pending.target.c_str()) == 0;
    if (renamed) {
        flush_folder_of(pending.target);
    } else {
        ::unlink(pending.temporary.c_str());
    }
    pending.temporary.clear();
    return renamed;
}

void abandon_replacement(PendingReplacement& pending) {
    if (!pending.temporary.empty()) ::unlink(pending.temporary.c_str());
    pending.temporary.clear();
}

FileWrite write_into_stream(const std::string& path, const void* bytes, std::size_t size) {
    FileWrite result;
    result.kind = path_kind(path);
    auto is_stream = [](PathKind kind) {
        return kind == PathKind::character_device || kind == PathKind::fifo;
    };
    if (!is_stream(result.kind)) {
        result.problem = FileWriteProblem::wrong_kind;
        return result;
    }
    // Without O_NONBLOCK, opening a FIFO waits for a reader, perhaps for ever; with it,
    // the open fails at once (ENXIO) when there is none.
    int descriptor = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        result.problem = problem_of_failed_open(errno, result.kind);
        return result;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !is_stream(kind_of_mode(info.st_mode))) {
        ::close(descriptor);
        result.problem = FileWriteProblem::wrong_kind;
        return result;
    }
    bool written =
        clear_non_blocking(descriptor) && write_all_without_sigpipe(descriptor, bytes, size);
    written = ::close(descriptor) == 0 && written;
    result.ok = written;
    if (!written) result.problem = FileWriteProblem::cannot_write;
    return result;
}

FileWrite open_output_stream(const std::string& path, OutputStream& stream) {
    stream = OutputStream{};
    PathKind kind = path_kind(path);
    if (kind == PathKind::fifo || kind == PathKind::character_device) {
        FileWrite result;
        result.kind = kind;
        int descriptor = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (descriptor < 0) {
            result.problem = problem_of_failed_open(errno, kind);
            return result;
        }
        struct stat info {};
        PathKind opened =
            ::fstat(descriptor, &info) == 0 ? kind_of_mode(info.st_mode) : PathKind::missing;
        if ((opened != PathKind::fifo && opened != PathKind::character_device) ||
            !clear_non_blocking(descriptor)) {
            ::close(descriptor);
            result.problem = FileWriteProblem::wrong_kind;
            return result;
        }
        stream.handle = descriptor;
        result.ok = true;
        return result;
    }
    FileWrite result = prepare_replacement(path, "", 0, stream.pending);
    if (!result.ok) return result;
    // The temporary file is this program's own, made a moment ago; a link put in its
    // place meanwhile is not followed.
    int descriptor =
        ::open(stream.pending.temporary.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        abandon_replacement(stream.pending);
        result.ok = false;
        result.problem = FileWriteProblem::cannot_write;
        return result;
    }
    stream.handle = descriptor;
    return result;
}

bool write_output_stream(OutputStream& stream, const void* bytes, std::size_t size) {
    if (stream.failed || stream.handle < 0) return false;
    if (!write_all_without_sigpipe(static_cast<int>(stream.handle), bytes, size)) {
        stream.failed = true;
    }
    return !stream.failed;
}

bool close_output_stream(OutputStream& stream) {
    if (stream.handle < 0) return false;
    int descriptor = static_cast<int>(stream.handle);
    stream.handle = -1;
    bool regular = !stream.pending.temporary.empty();
    bool ok = !stream.failed && (!regular || ::fsync(descriptor) == 0);
    ok = ::close(descriptor) == 0 && ok;
    if (!regular) return ok;
    if (!ok) {
        abandon_replacement(stream.pending);
        return false;
    }
    return commit_replacement(stream.pending);
}

void abandon_output_stream(OutputStream& stream) {
    if (stream.handle >= 0) ::close(static_cast<int>(stream.handle));
    stream.handle = -1;
    abandon_replacement(stream.pending);
}
