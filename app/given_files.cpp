/*
 * Sorts given paths by extension and passes them on to the tape unit or the keyboard simulation.
 * Mounting works through the shared tape object, whose loaded flag is how unloading and loading
 * report their outcome.
 */
#include "app/given_files.h"

#include <cctype>
#include <cstdio>

#include "app/simulation_panel.h"
#include "core/file_system.h"
#include "core/host.h"
#include "core/message_numbers.h"
#include "devices/tape.h"

namespace {

// The extension must be passed in lower case, as only the path's letters are lowered. A path that
// is nothing but the extension, such as ".k7", does not match.
bool ends_with_extension(std::string_view path, std::string_view extension) {
    if (path.size() <= extension.size()) return false;
    std::string_view end = path.substr(path.size() - extension.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(end[i])) != extension[i]) return false;
    }
    return true;
}

bool refuse() {
    post_warning(kTapeOpenErrorMessage);
    return false;
}

}  // namespace

GivenFileKind given_file_kind(std::string_view path) {
    if (ends_with_extension(path, ".k7")) return GivenFileKind::tape;
    if (ends_with_extension(path, ".bas") || ends_with_extension(path, ".txt")) {
        return GivenFileKind::text;
    }
    if (ends_with_extension(path, ".zst")) return GivenFileKind::state;
    return GivenFileKind::other;
}

bool mount_tape_file(const std::string& path, bool create_missing) {
    PathKind kind = path_kind(path);
    // Checked before the unit is touched, so a path that cannot be mounted leaves the present tape
    // in place.
    if (kind != PathKind::regular_file && !(kind == PathKind::missing && create_missing)) {
        return refuse();
    }
    if (!tape.file_name.empty()) {
        tape_unload();
        if (tape.loaded) return false;  // its changes could not be written: it stays
    }
    if (kind == PathKind::missing) {
        // "x": created only while nothing is there, so no file is ever emptied.
        if (std::FILE* file = std::fopen(path.c_str(), "wbx"); file != nullptr) std::fclose(file);
    }
    // The path is set before tape_load, which is not given one.
    tape_set_path(path);
    tape_load(0);
    if (!tape.loaded) return refuse();
    update_status_bar();
    return true;
}

void type_text_file(const std::string& path) {
    simulate_text_file(path);
}
