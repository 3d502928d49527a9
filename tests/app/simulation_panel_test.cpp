// The keyboard simulation window's commands: the refresh choice, typing a file or the
// clipboard's text, and closing.
#include <gtest/gtest.h>

#include <string>

#include "app/simulation_panel.h"
#include "board/machine_config.h"
#include "board/run_loop.h"
#include "core/headless_host.h"
#include "devices/keyboard_simulation.h"
#include "tests/support/emulation_reset.h"
#include "tests/support/scratch_folder.h"

namespace {

class SimulationPanelTest : public ::testing::Test {
  protected:
    // The simulation state and the file path are globals that outlive a test, so both ends of the
    // fixture clear them.
    void SetUp() override {
        reset_emulation();
        simulation_file_path.clear();
    }
    void TearDown() override {
        stop_simulation();
        simulation_file_path.clear();
    }

    // The loaded text, up to its NUL.
    static std::string loaded_text() {
        // Reading stops at the first NUL, so the loaded text must have one. No text and an empty
        // text both come back as an empty string; tests that need to tell them apart look at the
        // pointer itself.
        const std::uint8_t* text = keyboard_simulation.text.get();
        if (text == nullptr) return {};
        return reinterpret_cast<const char*>(text);
    }

    ScratchFolder scratch;
};

TEST_F(SimulationPanelTest, OpeningPresentsAfterEveryLine) {
    // Starts from the other value, so the check fails if opening leaves the limit alone.
    keyboard_simulation.burst_limit = kBurstOneKey;
    simulation_panel_opened();
    EXPECT_EQ(keyboard_simulation.burst_limit, kBurstOneLine);
}

struct RefreshCase {
    int control;
    int before;
    int after;
};

class RefreshChoice : public SimulationPanelTest,
                      public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(RefreshChoice, SetsTheBurstLimit) {
    keyboard_simulation.burst_limit = GetParam().before;
    choose_simulation_refresh(GetParam().control);
    EXPECT_EQ(keyboard_simulation.burst_limit, GetParam().after);
}

// The first two rows switch the limit, and the third picks the choice already in force. The last
// two pass controls that are no refresh choice and must leave the limit as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefreshChoice,
    ::testing::Values(RefreshCase{kSimulationEveryKeyButton, kBurstOneLine, kBurstOneKey},
                      RefreshCase{kSimulationEveryLineButton, kBurstOneKey, kBurstOneLine},
                      RefreshCase{kSimulationEveryKeyButton, kBurstOneKey, kBurstOneKey},
                      RefreshCase{kSimulationFileButton, kBurstOneKey, kBurstOneKey},
                      RefreshCase{kSimulationPathBox, kBurstOneLine, kBurstOneLine}));

TEST_F(SimulationPanelTest, AFileIsTypedFromItsBeginning) {
    scratch.write_text("list.txt", "10 PRINT\r\n");
    simulate_text_file(scratch.file("list.txt"));
    EXPECT_EQ(simulation_file_path, scratch.file("list.txt"));
    // The carriage return and the line feed are both kept as they are in the file.
    EXPECT_EQ(loaded_text(), "10 PRINT\r\n");
    EXPECT_EQ(keyboard_simulation.read_index, 0);
    EXPECT_EQ(simulation_state(), SimulationState::running);
}

TEST_F(SimulationPanelTest, AMissingFileStartsBurstsThatEndAtOnce) {
    simulate_text_file(scratch.file("missing.txt"));
    EXPECT_EQ(simulation_file_path, scratch.file("missing.txt"));
    EXPECT_EQ(keyboard_simulation.text, nullptr);
    // A failed load still starts the simulation. It is the first burst that finds no text and goes
    // back to idle, without presenting a frame.
    EXPECT_EQ(simulation_state(), SimulationState::running);
    simulation_burst();
    EXPECT_EQ(simulation_state(), SimulationState::idle);
    EXPECT_EQ(headless_host.frames_presented, 0);
    EXPECT_TRUE(headless_host.warnings.empty()) << "no message for a file that cannot be read";
}

struct ClipboardCase {
    const char* name;
    std::u16string text;
    const char* loaded;  // nullptr: nothing loaded
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ClipboardCase. A failure then shows the row's name instead of the raw object.
void PrintTo(const ClipboardCase& c, std::ostream* os) {
    *os << c.name;
}

class ClipboardText : public SimulationPanelTest,
                      public ::testing::WithParamInterface<ClipboardCase> {};

TEST_P(ClipboardText, IsTypedAsCodePageBytes) {
    const ClipboardCase& c = GetParam();
    simulate_clipboard_text(c.text);
    // Holds for the rows that load nothing too: an empty clipboard starts the simulation just as a
    // missing file does.
    EXPECT_EQ(simulation_state(), SimulationState::running);
    if (c.loaded == nullptr) {
        EXPECT_EQ(keyboard_simulation.text, nullptr);
    } else {
        EXPECT_EQ(loaded_text(), c.loaded);
    }
}

const ClipboardCase kClipboardCases[] = {
    {"plain ASCII with its line ends", u"10 A=1\n20 END\n", "10 A=1\n20 END\n"},
    {"accents and signs of the code page", u"PRINT \"\u00e9\u20ac\"", "PRINT \"\xe9\x80\""},
    {"characters without a byte", u"A\u4e2d\U0001F600B", "A??B"},
    {"a NUL ends the text", std::u16string(u"AB\0CD", 5), "AB"},
    {"an empty clipboard loads nothing", u"", nullptr},
    {"a NUL first loads nothing", std::u16string(u"\0AB", 3), nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cases, ClipboardText, ::testing::ValuesIn(kClipboardCases));

TEST_F(SimulationPanelTest, ANewLoadReplacesARunningText) {
    simulate_clipboard_text(u"FIRST TEXT");
    // Pretends that four characters were already typed. A new load must put the index back to 0,
    // or SECOND would be typed from its fifth character.
    keyboard_simulation.read_index = 4;
    simulate_clipboard_text(u"SECOND");
    EXPECT_EQ(loaded_text(), "SECOND");
    EXPECT_EQ(keyboard_simulation.read_index, 0);

    simulate_text_file(scratch.file("missing.txt"));
    EXPECT_EQ(keyboard_simulation.text, nullptr) << "a failed load still drops the old text";
}

TEST_F(SimulationPanelTest, ClosingStopsAndDropsTheText) {
    simulate_clipboard_text(u"10 PRINT\n");
    // Closing must do both: end the run and free the text, even when nothing of it has been typed.
    simulation_panel_closed();
    EXPECT_EQ(simulation_state(), SimulationState::idle);
    EXPECT_EQ(keyboard_simulation.text, nullptr);
}

}  // namespace
