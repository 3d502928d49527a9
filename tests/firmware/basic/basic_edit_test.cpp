// Editing a program line by line: random lines of every length are stored, replaced by
// longer and shorter ones, inserted between others and removed, so that the rest of the
// program moves up and down by every distance, in blocks and single bytes. Afterwards
// LIST must show exactly the lines that a model of the edits holds, in order.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "basic_runner.h"

namespace {

constexpr int kListedPerRun = 12;  // lines one LIST shows with room to spare

std::string random_text(std::mt19937& generator) {
    static const std::string kCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
    std::uniform_int_distribution<int> length(0, 48);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(kCharacters.size()) - 1);
    std::string text;
    for (int n = length(generator); n > 0; --n) text += kCharacters[pick(generator)];
    return text;
}

std::string line_text(int number, const std::string& text) {
    return std::to_string(number) + " REM " + text;
}

class BasicEditTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(BasicEditTest, ListShowsTheLinesOfTheModelAfterRandomEdits) {
    std::mt19937 generator(GetParam());
    std::map<int, std::string> model;
    std::vector<std::string> typed;
    for (int number = 10; number <= 400; number += 10) {
        model[number] = random_text(generator);
        typed.push_back(line_text(number, model[number]));
    }
    std::uniform_int_distribution<int> kind(0, 2);
    std::uniform_int_distribution<int> any_number(1, 420);
    for (int i = 0; i < 80; ++i) {
        int number = any_number(generator);
        auto it = model.lower_bound(number);
        if (it == model.end()) it = model.begin();
        switch (kind(generator)) {
            case 0:  // replace a line
                it->second = random_text(generator);
                typed.push_back(line_text(it->first, it->second));
                break;
            case 1:  // remove one
                typed.push_back(std::to_string(it->first));
                model.erase(it);
                break;
            default:  // store one (new, or replacing one of the same number)
                model[number] = random_text(generator);
                typed.push_back(line_text(number, model[number]));
                break;
        }
    }
    std::vector<std::pair<int, std::string>> lines(model.begin(), model.end());
    for (std::size_t from = 0; from < lines.size(); from += kListedPerRun) {
        std::size_t to = std::min(lines.size(), from + kListedPerRun) - 1;
        std::string range =
            std::to_string(lines[from].first) + "-" + std::to_string(lines[to].first);
        ScratchFolder folder;
        BasicRun run =
            run_basic({"--stop-on-invalid", "--type-text", typed_text(typed), "--type-text",
                       typed_text({"CLS:LIST " + range}), "--until-prompt"},
                      folder);
        ASSERT_EQ(run.status, 0) << run.errors;
        std::vector<std::string> expected;
        for (std::size_t k = from; k <= to; ++k) {
            std::string text = line_text(lines[k].first, lines[k].second);
            while (!text.empty() && text.back() == ' ') text.pop_back();  // as the screen shows
            expected.push_back(text);
        }
        expected.push_back("OK");
        std::string expected_text, shown_text;
        for (const std::string& row : expected) expected_text += row + "\n";
        for (const std::string& row : visible_rows(run.screen)) shown_text += row + "\n";
        EXPECT_EQ(shown_text, expected_text) << "lines " << range;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BasicEditTest, ::testing::Values(1u, 2u, 3u));

}  // namespace
