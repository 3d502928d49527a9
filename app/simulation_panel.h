// The keyboard simulation window without the window: its controls and what they do to
// the simulation. The window shows the path and forwards its buttons here.
#pragma once

#include <string>
#include <string_view>

// The window's controls.
inline constexpr int kSimulationFileGroup = 750;
inline constexpr int kSimulationBrowseButton = 751;
inline constexpr int kSimulationPathBox = 752;
inline constexpr int kSimulationExplanation = 753;
inline constexpr int kSimulationEveryKeyButton = 754;
inline constexpr int kSimulationEveryLineButton = 755;
inline constexpr int kSimulationFileButton = 1;
inline constexpr int kSimulationQuitButton = 2;
inline constexpr int kSimulationClipboardButton = 4;
inline constexpr int kSimulationProgressLine = 756;
inline constexpr int kSimulationStopButton = 757;

// The longest path the path box takes.
inline constexpr int kSimulationPathLimit = 259;

// A window opens with a presentation after every line.
void simulation_panel_opened();

// The refresh choice of the two radio buttons: one key per presentation (754) or up to
// a line (755).
void choose_simulation_refresh(int control);

// Types the text file at path (the path box's text, kept as simulation_file_path).
// Bursts start even when nothing could be loaded: the first one then ends the typing.
void simulate_text_file(const std::string& path);

// Types clipboard text: its characters become code page 1252 bytes ('?' for those
// without one) and the text ends at its first NUL. Bursts start as for a file.
void simulate_clipboard_text(std::u16string_view text);

// The window closes: the typing stops at once and the rest of the text is dropped.
void simulation_panel_closed();

// Stop: the typing ends at once, the rest of the text is dropped; the window stays.
void stop_simulation_typing();

// How far the last typing came: the characters of its text read so far (line ends and
// skipped control bytes among them) and the text's length. Both 0 before any typing.
struct SimulationProgress {
    int typed = 0;
    int total = 0;
    bool typing = false;  // still under way
};

SimulationProgress simulation_progress();

// The progress line: "typed / total".
std::string simulation_progress_text(const SimulationProgress& progress);
