// The file-system calls on Windows. Paths arrive in UTF-8 and go to the wide-character
// calls, so that every file name the system allows can be reached.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "core/file_system.h"

namespace {

// Bounds the search for a free temporary name: suffixes run from .~0 to .~99.
constexpr int kTemporaryNameTries = 100;
// Lets other programs go on reading, writing, renaming or deleting a file while it is open here.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The first call only measures and the second fills the buffer. The length is given explicitly, so
// no terminator is counted in the result. Empty text returns early because the conversion call
// rejects a length of zero; a failed measurement also gives an empty string.
std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    int length =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) {
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                              length);
    }
    return text;
}

// The reverse of wide, with the same measure-then-fill pair of calls. It is needed where a path
// comes back from std::filesystem in wide characters.
std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                              length, nullptr, nullptr);
    }
    return result;
}

// Named pipes live in a namespace of their own. Opening one, even only to look at it,
// takes an instance from its server, so such a name is judged by its spelling alone.
bool is_pipe_name(const std::string& path) {
    if (path.size() < 9) return false;
    std::string prefix = path.substr(0, 9);
    for (char& c : prefix) {
        if (c == '/') c = '\\';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return prefix == "\\\\.\\pipe\\";
}

// A handle that allows nothing but looking at the file; it follows symbolic links and
// opens folders too. INVALID_HANDLE_VALUE when the path cannot be reached.
HANDLE open_to_examine(const std::string& path) {
    // An access of 0 asks for neither reading nor writing, so a file whose contents are denied can
    // often still be examined. Without FILE_FLAG_BACKUP_SEMANTICS folders would not open. The
    // caller closes the handle.
    return ::CreateFileW(wide(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Judges the open object rather than its name, so the answer cannot go stale while the handle is
// held. Disk handles need a second query, because files and folders share FILE_TYPE_DISK.
PathKind kind_of_handle(HANDLE handle) {
    switch (::GetFileType(handle)) {
        case FILE_TYPE_CHAR: return PathKind::character_device;
        case FILE_TYPE_PIPE: return PathKind::fifo;
        case FILE_TYPE_DISK: {
            BY_HANDLE_FILE_INFORMATION info{};
            if (!::GetFileInformationByHandle(handle, &info)) return PathKind::other;
            return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::directory
                                                                           : PathKind::regular_file;
        }
        default: return PathKind::other;
    }
}

// Repeats WriteFile until everything is taken, since one call may accept only part. A size of zero
// succeeds without any call.
bool write_all(HANDLE handle, const void* bytes, std::size_t size) {
    const char* next = static_cast<const char*>(bytes);
    while (size > 0) {
        // WriteFile counts in 32 bits, so large buffers go in pieces of at most 0x40000000 bytes:
        // 0x90000000 bytes take two full pieces and one of 0x10000000 when each is accepted whole.
        DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        // A call that succeeds but writes nothing counts as failure; otherwise the loop might
        // never end.
        if (!::WriteFile(handle, next, chunk, &written, nullptr) || written == 0) return false;
        next += written;
        size -= written;
    }
    return true;
}

// Creates a file that did not exist beside target ("name.~N").
HANDLE create_temporary_beside(const std::string& target, std::string& temporary) {
    // CREATE_NEW makes the test for existence and the creation one step, so a file that is already
    // there is never overwritten. If a.txt.~0 exists, a.txt.~1 is tried next.
    for (int n = 0; n < kTemporaryNameTries; ++n) {
        temporary = target + ".~" + std::to_string(n);
        HANDLE handle = ::CreateFileW(wide(temporary).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) return handle;
        // Only a taken name is worth another try; a denied or missing folder would fail the same
        // way for every number.
        if (::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    // An empty name means there is no temporary file, which is how the commit and abandon
    // functions read it too.
    temporary.clear();
    return INVALID_HANDLE_VALUE;
}

// Why a write open of a stream failed: a pipe without a server to take it is busy
// or not there.
FileWriteProblem problem_of_failed_open(DWORD error, PathKind kind) {
    // The two errors mean no_reader only for pipes; a device that reports them falls through to
    // cannot_write.
    if (kind == PathKind::fifo && (error == ERROR_PIPE_BUSY || error == ERROR_FILE_NOT_FOUND))
        return FileWriteProblem::no_reader;
    if (error == ERROR_ACCESS_DENIED) return FileWriteProblem::read_only;
    return FileWriteProblem::cannot_write;
}

}  // namespace

PathKind path_kind(const std::string& path) {
    // This must come before the open below, which would use up a pipe instance.
    if (is_pipe_name(path)) return PathKind::fifo;
    HANDLE handle = open_to_examine(path);
    // Every failed open ends here, so missing also covers a path that exists but cannot be
    // reached.
    if (handle == INVALID_HANDLE_VALUE) return PathKind::missing;
    PathKind kind = kind_of_handle(handle);
    ::CloseHandle(handle);
    return kind;
}

// Two paths that lead to the same file, through a hard or symbolic link for instance, give the
// same volume and index pair. On failure identity is left as it was.
bool file_identity(const std::string& path, FileIdentity& identity) {
    if (is_pipe_name(path)) return false;
    HANDLE handle = open_to_examine(path);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    bool known = ::GetFileInformationByHandle(handle, &info) != 0;
    ::CloseHandle(handle);
    if (!known) return false;
    identity.device = info.dwVolumeSerialNumber;
    // The high half is widened before the shift, as a 32-bit value cannot be shifted by 32. High 1
    // and low 2 give 0x100000002.
    identity.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

// On a null result kind tells why: another kind names what was found, while regular_file means
// that the opening itself failed.
std::FILE* open_regular_file(const std::string& path, PathKind& kind) {
    kind = path_kind(path);
    if (kind != PathKind::regular_file) return nullptr;
    HANDLE handle = ::CreateFileW(wide(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    // The name may have come to mean something else between the check and the open.
    kind = kind_of_handle(handle);  // again, on what was opened
    if (kind != PathKind::regular_file) {
        ::CloseHandle(handle);
        return nullptr;
    }
    // From here the descriptor owns the handle, and after _fdopen the stream owns both, so fclose
    // on the result releases everything. Each failure path closes just the outermost owner.
    int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        ::CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = ::_fdopen(descriptor, "rb");
    if (file == nullptr) ::_close(descriptor);  // closes the handle too
    return file;
}

// Asks the open file, not its path, and leaves the stream's position alone. size is set only on
// success.
bool opened_file_size(std::FILE* file, std::uint64_t& size) {
    HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file)));
    LARGE_INTEGER bytes{};
    if (handle == INVALID_HANDLE_VALUE || !::GetFileSizeEx(handle, &bytes) || bytes.QuadPart < 0) {
        return false;
    }
    size = static_cast<std::uint64_t>(bytes.QuadPart);
    return true;
}

bool may_write_file(const std::string& path) {
    DWORD attributes = ::GetFileAttributesW(wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    // The attributes settle the plain cases before a write open is tried.
    if ((attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) return false;
    // Opening for writing, without changing anything, is what asks the access list.
    HANDLE handle = ::CreateFileW(wide(path).c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(handle);
    return true;
}

// First half of a safe-save pair: the new contents go completely into a temporary file beside the
// target, which stays untouched until commit_replacement. After success the caller must call
// either that or abandon_replacement.
FileWrite prepare_replacement(const std::string& path, const void* bytes, std::size_t size,
                              PendingReplacement& pending) {
    // Forgets an earlier temporary name without deleting its file, so an earlier replacement must
    // be finished first.
    pending = PendingReplacement{};
    FileWrite result;
    std::string target = path;
    std::error_code error;
    std::filesystem::path named(wide(path));
    // The link is resolved so that the file it leads to is replaced and the link itself survives.
    // It also puts the temporary file in the real target's folder.
    if (std::filesystem::is_symlink(named, error)) {
        std::filesystem::path resolved = std::filesystem::canonical(named, error);
        if (error) {
            result.problem = FileWriteProblem::broken_link;
            return result;
        }
        target = utf8(resolved.wstring());
    }
    result.kind = path_kind(target);
    bool existed = result.kind != PathKind::missing;
    if (existed) {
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
    HANDLE handle = create_temporary_beside(target, temporary);
    if (handle == INVALID_HANDLE_VALUE) {
        result.problem = FileWriteProblem::cannot_create;
        return result;
    }
    // The flush comes before the later rename, so that the new name does not reach the disk ahead
    // of its contents.
    bool written = write_all(handle, bytes, size) && ::FlushFileBuffers(handle) != 0;
    // CloseHandle stands first so that it runs even when writing failed; the delete below needs
    // the handle closed.
    written = ::CloseHandle(handle) != 0 && written;
    if (!written) {
        ::DeleteFileW(wide(temporary).c_str());
        result.problem = FileWriteProblem::cannot_write;
        return result;
    }
    // pending is filled only now, so after any failure above a commit or abandon finds nothing to
    // do.
    pending.target = target;
    pending.temporary = temporary;
    pending.target_existed = existed;
    result.ok = true;
    return result;
}

// Uses up the pending replacement whatever the outcome: a second call returns false. The move does
// not ask to overwrite, so it fails if a target has appeared since the preparation.
bool commit_replacement(PendingReplacement& pending) {
    if (pending.temporary.empty()) return false;
    std::wstring target = wide(pending.target);
    std::wstring temporary = wide(pending.temporary);
    // ReplaceFile keeps the old file's attributes, access list and owner on the new
    // contents; a file that was not there is simply moved into place.
    bool renamed =
        pending.target_existed
            ? ::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
            : ::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
    if (!renamed) ::DeleteFileW(temporary.c_str());
    pending.temporary.clear();
    return renamed;
}

// Does nothing when no temporary is pending, so it may be called repeatedly or after a commit.
void abandon_replacement(PendingReplacement& pending) {
    if (!pending.temporary.empty()) ::DeleteFileW(wide(pending.temporary).c_str());
    pending.temporary.clear();
}

// Devices and pipes cannot be replaced by renaming, so the bytes go straight to them, and a
// failure midway may leave part of them delivered.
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
    // Opening the client end of a pipe never waits: with no free instance it fails.
    HANDLE handle =
        ::CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        result.problem = problem_of_failed_open(::GetLastError(), result.kind);
        return result;
    }
    // Checked again on the handle, so that a regular file put under this name meanwhile is not
    // overwritten in place.
    if (!is_stream(kind_of_handle(handle))) {
        ::CloseHandle(handle);
        result.problem = FileWriteProblem::wrong_kind;
        return result;
    }
    bool written = write_all(handle, bytes, size);
    written = ::CloseHandle(handle) != 0 && written;
    result.ok = written;
    if (!written) result.problem = FileWriteProblem::cannot_write;
    return result;
}

// Gives one interface to two ways of writing: a pipe or device is opened directly, while any other
// path gets a temporary file that replaces the target only in close_output_stream. The pending
// temporary name later tells the two apart.
FileWrite open_output_stream(const std::string& path, OutputStream& stream) {
    stream = OutputStream{};
    PathKind kind = path_kind(path);
    if (kind == PathKind::fifo || kind == PathKind::character_device) {
        FileWrite result;
        result.kind = kind;
        HANDLE handle =
            ::CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            result.problem = problem_of_failed_open(::GetLastError(), kind);
            return result;
        }
        PathKind opened = kind_of_handle(handle);
        if (opened != PathKind::fifo && opened != PathKind::character_device) {
            ::CloseHandle(handle);
            result.problem = FileWriteProblem::wrong_kind;
            return result;
        }
        stream.handle = reinterpret_cast<std::intptr_t>(handle);
        result.ok = true;
        return result;
    }
    // Writing zero bytes creates the empty temporary file and makes all the checks on the target
    // before any output is produced.
    FileWrite result = prepare_replacement(path, "", 0, stream.pending);
    if (!result.ok) return result;
    // prepare_replacement closed its handle, so the file is opened again, now for appending and
    // shared with nobody.
    HANDLE handle = ::CreateFileW(wide(stream.pending.temporary).c_str(), FILE_APPEND_DATA, 0,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        abandon_replacement(stream.pending);
        result.ok = false;
        result.problem = FileWriteProblem::cannot_write;
        return result;
    }
    stream.handle = reinterpret_cast<std::intptr_t>(handle);
    return result;
}

// A failure sticks: later writes are refused, and closing then discards the temporary file instead
// of committing incomplete output.
bool write_output_stream(OutputStream& stream, const void* bytes, std::size_t size) {
    if (stream.failed || stream.handle == -1) return false;
    if (!write_all(reinterpret_cast<HANDLE>(stream.handle), bytes, size)) stream.failed = true;
    return !stream.failed;
}

bool close_output_stream(OutputStream& stream) {
    if (stream.handle == -1) return false;
    HANDLE handle = reinterpret_cast<HANDLE>(stream.handle);
    // Cleared at once, so a second close returns false and does not touch the handle again.
    stream.handle = -1;
    bool regular = !stream.pending.temporary.empty();
    // Only the temporary file is flushed; on a pipe FlushFileBuffers would wait until the reader
    // had taken everything.
    bool ok = !stream.failed && (!regular || ::FlushFileBuffers(handle) != 0);
    ok = ::CloseHandle(handle) != 0 && ok;
    if (!regular) return ok;
    if (!ok) {
        abandon_replacement(stream.pending);
        return false;
    }
    // The commit has to follow CloseHandle, because the unshared handle would block the rename.
    return commit_replacement(stream.pending);
}

void abandon_output_stream(OutputStream& stream) {
    // Closed before the temporary file is deleted, since the open handle does not share deletion.
    if (stream.handle != -1) ::CloseHandle(reinterpret_cast<HANDLE>(stream.handle));
    stream.handle = -1;
    abandon_replacement(stream.pending);
}
