// The 8K image and its fixed points: the keyboard simulation drives the processor to
// 0xC9CD and enters 0xC9C8 with a key, so the key routine must stand at the same
// addresses as in the 14K BASIC, and the runner finds the loop by its name.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace {

std::map<std::string, int> read_map(const std::string& path) {
    std::map<std::string, int> symbols;
    std::ifstream in(path);
    std::string name, value;
    while (in >> name >> value) symbols[name] = std::stoi(value.substr(1), nullptr, 16);
    return symbols;
}

TEST(Basic8kImageTest, KeyRoutineStandsAtTheFixedPointsOfBothBasics) {
    for (const char* image : {"basic8k", "basic14k"}) {
        std::map<std::string, int> symbols =
            read_map(std::string(ZELMORAND_FIRMWARE_DIR) + "/" + image + ".map");
        EXPECT_EQ(symbols["KEY_WAIT"], 0xC9CD) << image;
        EXPECT_EQ(symbols["KEY_READ"], 0xC9C8) << image;
    }
}

}  // namespace
