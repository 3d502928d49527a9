// The box text for a presentation set-up step that failed: the step, then the name of
// the error code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr const char* kDisplayErrorCaption = "DirectDraw error";

// Error codes of the presentation layer that have a name.
inline constexpr std::uint32_t kDisplayErrorOutOfMemory = 0x8007000E;
inline constexpr std::uint32_t kDisplayErrorNoHardware = 0x88760233;  // no screen to draw on
inline constexpr std::uint32_t kDisplayErrorSurfaceLost = 0x887601C2;

// The name of code ("OUTOFMEMORY", ...), or "Fatal error" for a code without one.
std::string_view display_error_name(std::uint32_t code);

// "step\nNAME".
std::string display_error_text(std::uint32_t code, std::string_view step);
