/*
 * Builds the status texts from the shared tape state; shifting right by 9 divides by 512, so
 * position 1024 shows as 0002.
 */
#include "app/status_bar_text.h"

#include <cstdio>

#include "devices/tape.h"

std::array<std::string, 3> status_bar_texts() {
    std::array<std::string, 3> texts = {"Proteus III B", "", ""};
    if (tape.file_name.empty()) return texts;
    char counter[24];
    std::snprintf(counter, sizeof counter, "%04d/%04d", tape.position >> 9, tape.length >> 9);
    texts[1] = counter;
    texts[2] = (tape.write_protected ? "(R) " : "(W) ") + tape.file_name;
    return texts;
}
