// The cassette: a K7 image file held in memory while it is mounted, read and written a
// byte at a time through 0x8009 as the tape passes the head.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// A K7 file is the raw bytes the machine wrote, no header. While mounted, the whole
// file lives in data; bytes past length (up to capacity) are zero.
struct TapeImage {
    std::unique_ptr<std::uint8_t[]> data;  // capacity bytes, or none
    int capacity = 0;
    int length = 0;    // bytes of tape content
    int position = 0;  // next byte read or written, 0 .. length + 1
    int dirty = 0;     // modified since loaded or last written back
    int write_protected = 1;
    int loaded = 0;
    std::string file_name;  // without folder; empty = no tape
    std::string folder;     // ends with a separator (or is empty: the current folder)
};

extern TapeImage tape;

// The tape counter counts blocks of this many bytes.
inline constexpr int kTapeBlockBytes = 512;
// Room added to a file's size when it is loaded, so that a save rarely reallocates.
inline constexpr int kTapeSlackBytes = 4096;
// The largest buffer a tape may have: position runs to length + 1, which must stay
// inside a signed 32-bit number. A K7 file longer than kTapeMaxCapacity - kTapeSlackBytes
// is refused as if it could not be read.
inline constexpr int kTapeMaxCapacity = 0x7FFFFFFE;

// The machine's read of 0x8009: the next byte, or 0 with no tape or past the end (the
// first read past the end warns once).
int tape_read_byte();
// The machine's write of 0x8009: stored unless there is no tape or it is protected.
void tape_write_byte(int value);
// Stores a byte at the position, growing the buffer when full. A byte that cannot be
// stored (no memory, the tape at its largest size) is dropped; the tape stays as it was.
void tape_store_byte(int value);
// A new name makes a blank tape: the file is created only when nothing of that name
// exists, so that a file that merely cannot be read is never emptied. True when it was
// created.
bool tape_create_blank_file(const std::string& path);
// Names the tape's file (folder and name from path); nothing is read.
void tape_set_path(const std::string& path);
// Moves the tape; the position is clamped to 0 .. length.
void tape_seek(int position);
// mode 1: write back, unload, ask the user for a file (a new name makes a blank tape);
// mode 0: write back and reopen the remembered folder + file_name, rewound.
void tape_load(int mode);
// Writes back, then forgets the tape and protects the next one.
void tape_unload();
// Writes a modified tape back to its file, through a temporary file in the same folder
// that replaces the file only once every byte is written, with the file's mode (and its
// owner and group where the process may set them). Returns 0 when the file is up to
// date (or there is nothing to write), -1 when it could not be written: the file is one
// the user may not write, no longer a regular file, or the new one could not be written
// whole. The tape then stays dirty, the file untouched, and a later call tries again. A
// file with other hard links is replaced under the tape's name only: the other names
// keep the old contents, as a failure half-way must never cost the file.
int tape_save_back();
