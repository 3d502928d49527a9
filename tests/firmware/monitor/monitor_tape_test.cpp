// Memory blocks on tape through the monitor's S and L, with K7 images in a scratch
// folder: the record written (type M, start, length, sum), a block saved in one run and
// loaded in another, records passed by name with their FOUND lines, a block the 14K
// BASIC's CSAVEM wrote, and the errors: a bad sum, an empty tape, BREAK in the search.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "basic8k_run.h"
#include "basic_k7.h"

namespace {

class MonitorTapeTest : public ::testing::Test {
  protected:
    // Types lines (in the monitor after CLS and MON) with the tape mounted; returns the
    // visible rows.
    std::vector<std::string> monitor(const std::vector<std::string>& lines, bool writable,
                                     const std::vector<std::string>& extra = {}) {
        std::vector<std::string> all = {"CLS", "MON"};
        all.insert(all.end(), lines.begin(), lines.end());
        std::vector<std::string> args = {"--tape", folder.file("tape.k7")};
        if (writable) args.push_back("--tape-writable");
        args.insert(args.end(), {"--stop-on-invalid", "--type-text", typed_text(all)});
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back("--until-prompt");
        BasicRun r = run_8k(args, folder);
        EXPECT_EQ(r.status, 0) << r.errors;
        return visible_rows(r.screen);
    }
    // The rows from the first one typed after MON (the register row skipped).
    static std::vector<std::string> after_entry(const std::vector<std::string>& rows) {
        return rows.size() < 3 ? rows : std::vector<std::string>(rows.begin() + 3, rows.end());
    }
    ScratchFolder folder;
};

TEST_F(MonitorTapeTest, SaveWritesARecordOfTypeM) {
    monitor({"M 3000 01 02 03 FF", "S 3000 3003 blockname"}, true);
    Bytes tape = folder.read("tape.k7");
    TapeRecord r = record_at(tape, 0);
    EXPECT_EQ(r.name, "BLOCK");  // cut to 5, upper case
    EXPECT_EQ(r.type, 'M');
    EXPECT_EQ(r.start, 0x3000);
    EXPECT_EQ(r.bytes, (Bytes{1, 2, 3, 0xFF}));
    EXPECT_EQ(r.sum, (1 + 2 + 3 + 0xFF) % 256);
    EXPECT_EQ(r.end, tape.size());
}

TEST_F(MonitorTapeTest, BlockSavedThenLoadedByNameInAnotherRun) {
    monitor({"M 3000 41 42", "S 3000 3001 ONE", "M 3000 43 44 45", "S 3000 3002 TWO", "M 3000 5A",
             "S 3000 3000"},
            true);
    std::vector<std::string> rows = after_entry(monitor({"L TWO", "M 3000", "L", "M 3000"}, false));
    std::vector<std::string> expected = {"*L TWO",
                                         "FOUND ONE",
                                         "FOUND TWO",
                                         "*M 3000",
                                         "3000 43 44 45 00 00 00 00 00 CDE.....",
                                         "*L",
                                         "FOUND",  // the record without a name
                                         "*M 3000",
                                         "3000 5A 44 45 00 00 00 00 00 ZDE.....",
                                         "*"};
    EXPECT_EQ(rows_text(rows), rows_text(expected));
}

TEST_F(MonitorTapeTest, LoadsABlockThatThe14kBasicSaved) {
    std::vector<std::string> args = {
        "--basic",         "14k",
        "--tape",          folder.file("tape.k7"),
        "--tape-writable", "--stop-on-invalid",
        "--type-text",     typed_text({"POKE 12288,77:POKE 12289,78:CSAVEM \"MN\",12288,12289"}),
        "--until-prompt"};
    ASSERT_EQ(run_basic(args, folder).status, 0);
    std::vector<std::string> rows = after_entry(monitor({"L MN", "M 3000"}, false));
    std::vector<std::string> expected = {"*L MN", "FOUND MN", "*M 3000",
                                         "3000 4D 4E 00 00 00 00 00 00 MN......", "*"};
    EXPECT_EQ(rows_text(rows), rows_text(expected));
}

TEST_F(MonitorTapeTest, BadSumEmptyTapeAndBreakAreErrorsThatKeepThePrompt) {
    monitor({"M 3000 11", "S 3000 3000 X"}, true);
    Bytes tape = folder.read("tape.k7");
    tape.back() ^= 0x0F;  // the sum
    folder.write("tape.k7", tape);
    std::vector<std::string> rows = after_entry(monitor({"L X"}, false));
    std::vector<std::string> expected = {"*L X", "FOUND X", "?TAPE ERROR", "*"};
    EXPECT_EQ(rows_text(rows), rows_text(expected));

    folder.write("tape.k7", Bytes{});
    rows = after_entry(monitor({"L X", "B"}, false));
    expected = {"*L X", "?TAPE ERROR", "*B", "OK"};
    EXPECT_EQ(rows_text(rows), rows_text(expected));

    // an empty tape reads 0 for ever: BREAK ends the search before its 65536 zeros
    rows = after_entry(monitor({"L X"}, false, {"--cycles", "200000", "--press", "\\e"}));
    expected = {"*L X", "?BREAK", "*"};
    EXPECT_EQ(rows_text(rows), rows_text(expected));
}

}  // namespace
