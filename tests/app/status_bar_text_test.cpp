/*
 * Checks the three texts of the status bar, which status_bar_texts builds from the global tape:
 * the model, the tape counter, and the tape's name with its protection.
 */
#include "app/status_bar_text.h"

#include <gtest/gtest.h>

#include "devices/tape.h"

namespace {

TEST(StatusBarTextTest, ShowsTheModelAndTheTapeWhenOneIsNamed) {
    struct Case {
        const char* name;
        int position, length, write_protected;
        const char* counter;
        const char* tape_text;
    };
    // Both counter numbers are whole blocks of 512 bytes: 1024 gives 2 and 5000 gives 9, the rest
    // being dropped. Four digits are a minimum, so 5120000 shows as 10000. Without a file name the
    // counter and tape texts stay empty, whatever the position.
    const Case cases[] = {
        {"", 1024, 5000, 1, "", ""},
        {"game.k7", 1024, 5000, 1, "0002/0009", "(R) game.k7"},
        {"game.k7", 1024, 5000, 0, "0002/0009", "(W) game.k7"},
        {"a.k7", 511, 512, 1, "0000/0001", "(R) a.k7"},
        {"a.k7", 0, 0, 0, "0000/0000", "(W) a.k7"},
        {"long.k7", 5120000, 5120512, 1, "10000/10001", "(R) long.k7"},
    };
    for (const Case& c : cases) {
        tape = TapeImage{};
        tape.file_name = c.name;
        tape.position = c.position;
        tape.length = c.length;
        tape.write_protected = c.write_protected;
        auto texts = status_bar_texts();
        EXPECT_EQ(texts[0], "Proteus III B");
        EXPECT_EQ(texts[1], c.counter) << c.name;
        EXPECT_EQ(texts[2], c.tape_text) << c.name;
    }
    // The tape is shared by the whole program, so the last row must not stay behind for other
    // tests.
    tape = TapeImage{};
}

}  // namespace
