/*
 * Turns the window's actions into changes of the shared keyboard_simulation state. Both text
 * sources are loaded first and then started, and the progress functions read the same state back
 * for display.
 */
#include "app/simulation_panel.h"

#include <algorithm>

#include "app/code_page_1252.h"
#include "devices/keyboard_simulation.h"

void simulation_panel_opened() {
    keyboard_simulation.burst_limit = kBurstOneLine;
}

// Any other control id leaves the burst limit as it is.
void choose_simulation_refresh(int control) {
    if (control == kSimulationEveryKeyButton) keyboard_simulation.burst_limit = kBurstOneKey;
    if (control == kSimulationEveryLineButton) keyboard_simulation.burst_limit = kBurstOneLine;
}

void simulate_text_file(const std::string& path) {
    simulation_file_path = path;
    load_text_file();
    start_simulation();
}

void simulate_clipboard_text(std::u16string_view text) {
    load_clipboard_text(utf16_to_cp1252(text));
    start_simulation();
}

void simulation_panel_closed() {
    stop_simulation();
}

void stop_simulation_typing() {
    // The read index stays where the typing came, for the progress line.
    int typed = keyboard_simulation.read_index;
    // The index is saved before this call and written back after it, so it survives whatever the
    // stop resets.
    stop_simulation();
    keyboard_simulation.read_index = typed;
}

SimulationProgress simulation_progress() {
    SimulationProgress progress;
    progress.total = keyboard_simulation.length;
    progress.typing = simulation_state() != SimulationState::idle;
    // Keeps the displayed count from exceeding the text's length.
    progress.typed = std::clamp(keyboard_simulation.read_index, 0, progress.total);
    return progress;
}

std::string simulation_progress_text(const SimulationProgress& progress) {
    return std::to_string(progress.typed) + " / " + std::to_string(progress.total);
}
