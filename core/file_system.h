// The file-system questions whose answers come from the operating system: what a path
// names, whether two paths name one file, reading without ever blocking, whether the
// user may write a file, and writing a whole file so that a failure never costs the old
// contents. Each system has its own implementation (file_system_posix.cpp,
// file_system_windows.cpp); file_system.cpp holds what they share. Paths are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

enum class PathKind {
    missing,  // nothing there, a link that leads nowhere, or a path that cannot be examined
    regular_file,
    directory,
    fifo,  // a named pipe
    character_device,
    block_device,
    other,  // a socket, or anything else that is neither a file nor a folder
};

// What path names, following symbolic links, without opening it.
PathKind path_kind(const std::string& path);

// The kind as a message says it: "a regular file", "a folder", "a FIFO", ...
const char* path_kind_description(PathKind kind);

// What tells one file from every other: device and inode number on POSIX, volume serial
// number and file index on Windows.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;
};

// False when path cannot be examined (missing, or a folder on the way is closed).
bool file_identity(const std::string& path, FileIdentity& identity);

// True when both paths name one existing file, however they reach it: the same spelling,
// other spellings, symbolic links or hard links.
bool same_file(const std::string& a, const std::string& b);

// Opens path for reading ("rb") when it names a regular file; null otherwise. Anything
// else is refused before it is opened, and the open itself never waits, so a FIFO or a
// device named in place of a file never blocks the program. kind tells what path named:
// regular_file with null means the file exists but may not be read.
std::FILE* open_regular_file(const std::string& path, PathKind& kind);

// The size of the file that file is open on (as open_regular_file opened it), asked of
// the open file rather than of a path that may name another file by now. False when the
// system cannot tell.
bool opened_file_size(std::FILE* file, std::uint64_t& size);

struct FileContents {
    bool ok = false;                    // bytes hold the whole file
    PathKind kind = PathKind::missing;  // what the path named
    bool too_large = false;             // a regular file longer than the limit given
    std::string bytes;
};

// Reads a whole regular file of at most max_bytes bytes, as open_regular_file opens it.
FileContents read_regular_file(const std::string& path, std::size_t max_bytes);

// Whether the user may write the existing file at path: the system grants it
// (permissions, access lists, a read-only disk) and the file is not marked read-only for
// everyone. A file of mode 0444 counts as read-only even for the administrator, who the
// system alone would let write anything.
bool may_write_file(const std::string& path);

enum class FileWriteProblem {
    none,
    wrong_kind,     // the path names something this write may not touch (see kind)
    read_only,      // the user may not write the file
    broken_link,    // a symbolic link that leads nowhere
    no_reader,      // a FIFO that no program reads
    cannot_create,  // no temporary file can be made beside the file
    cannot_write,   // the data could not all be written (a full disk, a closed pipe)
    cannot_rename,  // the new file could not take the old one's place
};

struct FileWrite {
    bool ok = false;
    FileWriteProblem problem = FileWriteProblem::none;
    PathKind kind = PathKind::missing;  // what the path named before the write
};

// Why a write failed, to follow "cannot write 'FILE': ", as in "it is a folder".
std::string file_write_problem_description(const FileWrite& write);

// A replacement under way: the new contents are in a temporary file beside the target,
// which is not touched until commit_replacement.
struct PendingReplacement {
    std::string target;     // the file to replace, symbolic links resolved
    std::string temporary;  // empty once committed or abandoned
    bool target_existed = false;
};

// First half of a safe write: checks that path names a regular file the user may write,
// or nothing, and writes the bytes to a new temporary file beside it, flushed to the
// disk, with the old file's permissions (and its owner and group where the process may
// set them). A folder, a device or a FIFO is never replaced; a symbolic link is followed,
// and the file it leads to is replaced, the link staying as it is. On failure nothing is
// left behind. A file with several hard links is replaced under this one name only: its
// other names keep the old contents.
FileWrite prepare_replacement(const std::string& path, const void* bytes, std::size_t size,
                              PendingReplacement& pending);
// Second half: the temporary file takes the target's place in one step. False when it
// could not; the target is then as it was and the temporary file is gone.
bool commit_replacement(PendingReplacement& pending);
// Removes the temporary file of a replacement that will not be committed.
void abandon_replacement(PendingReplacement& pending);

// Both halves at once: path holds exactly the bytes afterwards, or is as it was.
FileWrite replace_file(const std::string& path, const void* bytes, std::size_t size);

// Writes the bytes into the character device or FIFO that path names (/dev/null,
// /dev/stdout on a pipe, a FIFO that a program reads), without creating, truncating or
// replacing anything. Opening never waits: a FIFO that no program reads is refused
// (no_reader). Anything that is not a device or a FIFO is refused (wrong_kind).
FileWrite write_into_stream(const std::string& path, const void* bytes, std::size_t size);

// Writes a whole output that the user named: into a character device or a FIFO as
// write_into_stream does, never replacing it; anything else as replace_file does, so a
// folder, a socket or a read-only file is refused and a replaced file keeps its mode.
FileWrite write_output_file(const std::string& path, const void* bytes, std::size_t size);

// Whether path can take an output, asked before the output is made: ok for a character
// device, a FIFO, a regular file the user may write or a new name in an existing folder;
// otherwise the problem write_output_file would meet. Nothing is opened or created.
FileWrite check_output_file(const std::string& path);

// True when both paths name one file, or, for names not taken yet, one place: what an
// output is compared with, so that it never replaces an input or another output.
bool name_one_place(const std::string& a, const std::string& b);
// A file written piece by piece, for an output too long to hold in memory (a trace of
// every instruction): into a device or FIFO as the pieces come, or into a temporary file
// beside a regular file (or beside nothing) that takes its place when the stream is
// closed, so that the old contents stay whole until then. The same rules as
// prepare_replacement and write_into_stream decide what may be written: a folder or a
// block device is refused, a FIFO without a reader is refused at once, and nothing waits.
struct OutputStream {
    PendingReplacement pending;  // for a regular file: the temporary being written
    std::intptr_t handle = -1;   // the open descriptor (a HANDLE on Windows); -1 when closed
    bool failed = false;         // a write failed: closing reports it
};

FileWrite open_output_stream(const std::string& path, OutputStream& stream);
// False once a write has failed; later writes do nothing.
bool write_output_stream(OutputStream& stream, const void* bytes, std::size_t size);
// Closes the stream; a regular file then holds what was written. False when any write,
// the flush or the replacement failed (a regular file then keeps its old contents).
bool close_output_stream(OutputStream& stream);
// Closes the stream without keeping it: a regular file keeps its old contents.
void abandon_output_stream(OutputStream& stream);
