// Files given to the program rather than chosen in its windows, on the command line or
// dropped on the main window: a K7 file is mounted on the tape unit, a .bas or .txt file
// is typed into the machine by the keyboard simulation, a .zst file is a machine state
// to load.
#pragma once

#include <string>
#include <string_view>

enum class GivenFileKind { tape, text, state, other };

// By the extension, whatever its case: ".k7" a tape, ".bas" and ".txt" a text, ".zst" a
// machine state.
GivenFileKind given_file_kind(std::string_view path);

// Mounts the K7 file at path as the tape chooser mounts the file it is given: the tape in
// the unit is written back and unloaded first, then the file is read, rewound, and takes
// the write protection the unit gives a new tape. A missing file is created empty when
// create_missing (a new tape), never otherwise. False, with the K7 open error posted,
// when the file cannot be mounted: it is no regular file, cannot be read, or the tape in
// the unit could not be written back (that tape then stays).
bool mount_tape_file(const std::string& path, bool create_missing);

// Types the text file as the keyboard simulation window's file button does.
void type_text_file(const std::string& path);
