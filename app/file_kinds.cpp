#include "app/file_kinds.h"
#include "core/working_folder.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<int, FileKind>, 7> kFileKinds = {{
    {kFileKindTape,
     {"K7 Files (*.k7)|*.k7|All Files (*.*)|*.*|", "k7", StartName::from_caller, "",
      StartFolder::tape_folder, true, false}},
    {kFileKindScreenshot,
     {"Bitmap Files (*.bmp)|*.bmp|", "bmp", StartName::fixed, "quintel.bmp",
      StartFolder::working_folder, false, true}},
    {kFileKindText,
     {"Listings (*.txt)|*.txt|All Files (*.*)|*.*|", "txt", StartName::from_caller, "",
      StartFolder::platform, true, false}},
    {kFileKindBinary,
     {"Binary files (*.bin)|*.bin|All Files (*.*)|*.*|", "bin", StartName::empty, "",
      StartFolder::platform, true, false}},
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

const FileKind* file_kind(int kind) {
    for (const auto& [number, set_up] : kFileKinds) {
        if (number == kind) return &set_up;
    }
    return nullptr;
}

std::vector<std::string> filter_descriptions(std::string_view filter) {
    std::vector<std::string> descriptions;
    bool description = true;
    while (!filter.empty()) {
        std::size_t bar = filter.find('|');
        std::string_view piece = filter.substr(0, bar);
        if (description && !piece.empty()) descriptions.emplace_back(piece);
        description = !description;
        filter = bar == std::string_view::npos ? std::string_view{} : filter.substr(bar + 1);
    }
    return descriptions;
}
