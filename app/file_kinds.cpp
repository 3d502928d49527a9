/*
 * Holds the file chooser's set-up for each kind of file and takes filter texts apart. file_kind
 * finds a set-up by its number; filter_descriptions splits that set-up's filter into descriptions,
 * and filter_extension reads the extension out of one such description.
 */
#include "app/file_kinds.h"
#include "core/working_folder.h"

#include <array>
#include <utility>

namespace {

// The flags at the end of an entry are confirm_new_name, for_saving and confirm_replace. Only the
// transcript gives the third; elsewhere it keeps its default, false.
constexpr std::array<std::pair<int, FileKind>, 10> kFileKinds = {{
    {kFileKindTape,
     {"K7 Files (*.k7)|*.k7|All Files (*.*)|*.*|", "k7", StartName::from_caller, "",
      StartFolder::tape_folder, true, false}},
    {kFileKindScreenshot,
     {"Bitmap Files (*.bmp)|*.bmp|PNG Files (*.png)|*.png|", "bmp", StartName::fixed, "quintel.bmp",
      StartFolder::working_folder, false, true}},
    {kFileKindText,
     {"Listings (*.txt)|*.txt|All Files (*.*)|*.*|", "txt", StartName::from_caller, "",
      StartFolder::platform, true, false}},
    {kFileKindBinary,
     {"Binary files (*.bin)|*.bin|All Files (*.*)|*.*|", "bin", StartName::empty, "",
      StartFolder::platform, true, false}},
    {kFileKindTranscript,
     {"Text Files (*.txt)|*.txt|All Files (*.*)|*.*|", "txt", StartName::fixed, "transcript.txt",
      StartFolder::working_folder, false, true, true}},
    {kFileKindStateSave,
     {"ZELMORAND states (*.zst)|*.zst|All Files (*.*)|*.*|", "zst", StartName::fixed,
      "zelmorand.zst", StartFolder::working_folder, false, true}},
    {kFileKindStateLoad,
     {"ZELMORAND states (*.zst)|*.zst|All Files (*.*)|*.*|", "zst", StartName::empty, "",
      StartFolder::working_folder, false, false}},
    {kFileKindSymbolMap,
     {"Symbol maps (*.map)|*.map|All Files (*.*)|*.*|", "map", StartName::empty, "",
      StartFolder::platform, false, false}},
    {kFileKindTrace,
     {"Traces (*.txt)|*.txt|All Files (*.*)|*.*|", "txt", StartName::empty, "",
      StartFolder::working_folder, false, true}},
    {kFileKindBinarySave,
     {"Binary files (*.bin)|*.bin|All Files (*.*)|*.*|", "bin", StartName::empty, "",
      StartFolder::platform, false, true}},
}};

}  // namespace

// The loop binds by reference, so the pointer returned leads into the static table and stays
// valid; binding a copy would leave it dangling.
const FileKind* file_kind(int kind) {
    for (const auto& [number, set_up] : kFileKinds) {
        if (number == kind) return &set_up;
    }
    return nullptr;
}

std::string filter_extension(std::string_view description) {
    constexpr std::string_view kStart = "(*.";
    // Searches from the end, so parentheses earlier in the description do no harm.
    std::size_t start = description.rfind(kStart);
    if (start == std::string_view::npos) return {};
    std::string_view rest = description.substr(start + kStart.size());
    std::size_t end = rest.find(')');
    if (end == std::string_view::npos) return {};
    std::string_view extension = rest.substr(0, end);
    // "PNG Files (*.png)" leaves "png". "All Files (*.*)" leaves "*" and a list such as
    // "(*.jpg;*.png)" leaves "jpg;*.png"; both are refused.
    if (extension.empty() || extension.find_first_of("*?;. ") != std::string_view::npos) return {};
    return std::string(extension);
}

std::vector<std::string> filter_descriptions(std::string_view filter) {
    std::vector<std::string> descriptions;
    bool description = true;
    while (!filter.empty()) {
        std::size_t bar = filter.find('|');
        std::string_view piece = filter.substr(0, bar);
        if (description && !piece.empty()) descriptions.emplace_back(piece);
        // Flips after empty pieces too, so descriptions and patterns stay in step. After a closing
        // "|" the rest is empty and the loop ends.
        description = !description;
        filter = bar == std::string_view::npos ? std::string_view{} : filter.substr(bar + 1);
    }
    return descriptions;
}
