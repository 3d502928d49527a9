#include "devices/tape.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "core/file_system.h"
#include "core/host.h"
#include "core/message_numbers.h"
#include "core/path_names.h"
#include "core/working_folder.h"

TapeImage tape;

namespace {

constexpr int kChooseMode = 1;

std::string tape_path() {
    return tape.folder + tape.file_name;
}

bool at_block_boundary() {
    return tape.position % kTapeBlockBytes == 0;
}

void refresh_counter() {
    refresh_tape_counter();
    update_status_bar();
}

// A zeroed buffer, or none when memory is short: nothing here may throw.
std::unique_ptr<std::uint8_t[]> allocate_zeroed(int size) {
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[size]());
}

void release_data() {
    tape.data.reset();
    tape.capacity = 0;
    tape.length = 0;
    tape.position = 0;
}

// Reads the whole file at path into a new buffer with room to grow. False when path is
// not a regular file (a folder, a FIFO, a device, a link that leads nowhere or round in
// a loop: none of them is opened, so nothing waits), cannot be read whole, is too long
// for a tape, or memory is short; the tape is then untouched.
bool read_k7_file(const std::string& path) {
    PathKind kind = PathKind::missing;
    std::FILE* file = open_regular_file(path, kind);
    if (file == nullptr) return false;
    std::uint64_t size = 0;
    bool fits = opened_file_size(file, size) &&
                size <= static_cast<std::uint64_t>(kTapeMaxCapacity - kTapeSlackBytes);
    std::unique_ptr<std::uint8_t[]> data;
    int length = static_cast<int>(fits ? size : 0);
    int capacity = length + kTapeSlackBytes;
    if (fits) data = allocate_zeroed(capacity);
    bool complete = data != nullptr &&
                    std::fread(data.get(), 1, static_cast<std::size_t>(length), file) == size;
    std::fclose(file);
    if (!complete) return false;

    tape.data = std::move(data);
    tape.capacity = capacity;
    tape.length = length;
    return true;
}

void refresh_all_views() {
    update_status_bar();
    refresh_tape_counter();
    refresh_tape_window();
    refresh_protect_box();
}

}  // namespace

int tape_read_byte() {
    if (!tape.loaded) return 0;
    if (tape.position == tape.length) {
        tape.position = tape.length + 1;
        post_warning(kTapeEndMessage);
    }
    if (tape.position > tape.length) return 0;
    int value = tape.data[tape.position];
    ++tape.position;
    if (at_block_boundary()) refresh_counter();
    return value;
}

void tape_write_byte(int value) {
    if (!tape.loaded) return;
    if (tape.write_protected) {
        post_warning(kTapeProtectedMessage);
        return;
    }
    tape_store_byte(value);
    if (at_block_boundary()) refresh_counter();
}

void tape_store_byte(int value) {
    if (tape.position >= tape.capacity) {
        // Doubling keeps a long save to a few reallocations.
        int capacity = std::max(tape.capacity, kTapeSlackBytes);
        while (capacity <= tape.position && capacity < kTapeMaxCapacity) {
            capacity = capacity > kTapeMaxCapacity / 2 ? kTapeMaxCapacity : capacity * 2;
        }
        if (capacity <= tape.position) return;  // the tape is at its largest size
        std::unique_ptr<std::uint8_t[]> grown = allocate_zeroed(capacity);
        if (grown == nullptr) return;  // out of memory: the byte is lost, the tape intact
        if (tape.data != nullptr) std::copy_n(tape.data.get(), tape.length, grown.get());
        tape.data = std::move(grown);
        tape.capacity = capacity;
    }
    tape.data[tape.position] = static_cast<std::uint8_t>(value);
    ++tape.position;
    tape.length = std::max(tape.length, tape.position);
    tape.dirty = 1;
}

bool tape_create_blank_file(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (file == nullptr) return false;
    return std::fclose(file) == 0;
}

void tape_set_path(const std::string& path) {
    SplitPath split = split_path(path);
    tape.folder = std::move(split.folder);
    tape.file_name = std::move(split.name);
}

void tape_seek(int position) {
    tape.position = std::clamp(position, 0, tape.length);
    refresh_counter();
}

int tape_save_back() {
    if (!tape.loaded || !tape.dirty) return 0;
    // A file the user may not write (read-only, or another user's) is refused here, not
    // replaced by the rename: the changes then stay in memory like any failed write.
    if (!replace_file(tape_path(), tape.data.get(), static_cast<std::size_t>(tape.length)).ok) {
        return -1;
    }
    tape.dirty = 0;
    return 0;
}

void tape_unload() {
    // A tape whose changes cannot be written stays mounted rather than being lost.
    if (tape_save_back() != 0) {
        post_warning(kTapeOpenErrorMessage);
        return;
    }
    tape.file_name.clear();
    tape.write_protected = 1;
    tape.loaded = 0;
    tape.dirty = 0;
    release_data();
    refresh_tape_counter();
    refresh_tape_window();
    update_status_bar();
}

void tape_load(int mode) {
    bool choose = mode == kChooseMode;
    if (tape_save_back() != 0 && !choose) {
        // Reading the file again would throw away the changes that could not be
        // written: keep them in memory, rewound, and try again at the next write-back.
        tape.position = 0;
        refresh_all_views();
        return;
    }
    if (choose) {
        if (!tape.file_name.empty()) {
            tape_unload();
            if (tape.loaded) return;  // its changes could not be written
        }
        std::string path = tape.folder;
        if (choose_file(kFileKindTape, path) != 0) return;
        tape_set_path(path);
        tape_create_blank_file(tape_path());
    } else if (tape.file_name.empty()) {
        return;
    }

    if (!read_k7_file(tape_path())) {
        release_data();
        tape.loaded = 0;
        tape.dirty = 0;
        tape.folder = working_folder;
        tape.file_name.clear();
        if (choose) post_warning(kTapeOpenErrorMessage);
        update_status_bar();
        return;
    }
    tape.dirty = 0;
    tape.loaded = 1;
    tape.position = 0;
    refresh_all_views();
}
