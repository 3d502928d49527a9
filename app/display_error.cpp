/*
 * Turns a presentation error code into the text of an error box by looking its name up in a fixed
 * table and putting it under the step that failed.
 */
#include "app/display_error.h"

#include <array>
#include <utility>

namespace {

// The size is written by hand: raise it with each new entry. A size too large would leave entries
// with code 0 and an empty name, which a lookup of 0 would then find.
constexpr std::array<std::pair<std::uint32_t, std::string_view>, 31> kDisplayErrorNames = {{
    {0x80004001, "UNSUPPORTED"},      {0x8007000E, "OUTOFMEMORY"},
    {0x80070057, "INVALIDPARAMS"},    {0x8876005F, "INCOMPATIBLEPRIMARY"},
    {0x88760064, "INVALIDCAPS"},      {0x8876006E, "INVALIDCLIPLIST"},
    {0x88760082, "INVALIDOBJECT"},    {0x88760091, "INVALIDPIXELFORMAT"},
    {0x88760096, "INVALIDRECT"},      {0x887600B4, "NOALPHAHW"},
    {0x887600CD, "NOCLIPLIST"},       {0x887600D4, "NOCOOPERATIVELEVELSET"},
    {0x887600E1, "NOEXCLUSIVEMODE"},  {0x887600E6, "NOFLIPHW"},
    {0x887600FA, "NOMIRRORHW"},       {0x88760104, "NOOVERLAYHW"},
    {0x88760118, "NORASTEROPHW"},     {0x88760122, "NOROTATIONHW"},
    {0x88760136, "NOSTRETCHHW"},      {0x88760154, "NOZBUFFERHW"},
    {0x8876017C, "OUTOFVIDEOMEMORY"}, {0x887601AE, "SURFACEBUSY"},
    {0x887601C2, "SURFACELOST"},      {0x8876021C, "WASSTILLDRAWING"},
    {0x88760233, "NODIRECTDRAWHW"},   {0x88760234, "PSURFACEEXISTS"},
    {0x88760235, "NOEMULATION"},      {0x8876023F, "NOBLTHW"},
    {0x88760240, "NODDROPSHW"},       {0x8876024E, "UNSUPPORTEDMODE"},
    {0x8876024F, "NOMIPMAPHW"},
}};

}  // namespace

// The view returned points at a string literal, so it stays valid for the whole run.
std::string_view display_error_name(std::uint32_t code) {
    for (const auto& [known, name] : kDisplayErrorNames) {
        if (known == code) return name;
    }
    return "Fatal error";
}

// Step "Create" with code 0x887601C2 gives "Create", a line feed, then "SURFACELOST".
std::string display_error_text(std::uint32_t code, std::string_view step) {
    std::string text(step);
    text += '\n';
    text += display_error_name(code);
    return text;
}
