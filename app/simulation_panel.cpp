#include "app/simulation_panel.h"

#include "app/code_page_1252.h"
#include "devices/keyboard_simulation.h"

void simulation_panel_opened() {
    keyboard_simulation.burst_limit = kBurstOneLine;
}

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
