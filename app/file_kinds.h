// The kinds of file the program asks the user for, and how the chooser is set up for
// each: its filters, the extension added to a name typed without one, the name and
// folder it starts with, and whether a new name needs the user's confirmation
// (kCreateFileMessage).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/host.h"  // the kinds' numbers
#include "core/message_numbers.h"

enum class StartName {
    from_caller,  // the path the caller passes in
    fixed,        // FileKind::fixed_name
    empty,
};

enum class StartFolder {
    tape_folder,     // the folder of the last tape
    working_folder,  // the folder the program started in
    platform,        // the chooser's own choice
};

struct FileKind {
    // Pairs of description and pattern, each followed by "|".
    std::string_view filter;
    std::string_view default_extension;
    StartName start_name;
    std::string_view fixed_name;
    StartFolder start_folder;
    bool confirm_new_name;         // a name that does not exist needs the user's "yes"
    bool for_saving;               // existing and new names are taken without a question
    bool confirm_replace = false;  // saving: an existing name needs the user's "yes"
};

// The kind's set-up, or nullptr for a kind the program does not have.
const FileKind* file_kind(int kind);

// The extension a filter description names, "png" for "PNG Files (*.png)"; empty when
// it names no single extension ("All Files (*.*)").
std::string filter_extension(std::string_view description);

// The descriptions of a filter text, "K7 Files (*.k7)|*.k7|All Files (*.*)|*.*|" giving
// "K7 Files (*.k7)" and "All Files (*.*)"; each description names its patterns in
// parentheses.
std::vector<std::string> filter_descriptions(std::string_view filter);
