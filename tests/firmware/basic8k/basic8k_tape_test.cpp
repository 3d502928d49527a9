// CSAVE and CLOAD of the 8K BASIC through K7 images in a scratch folder: the record on
// tape, a program saved in one run and loaded in another, records passed by name, and
// the errors: a bad sum, an empty tape. The 14K BASIC writes the same records, so a
// program saved by one BASIC loads in the other.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "basic8k_run.h"
#include "basic_k7.h"

namespace {

constexpr int kProgramStart = 0x0500;  // where both BASICs keep the program text

class Basic8kTapeTest : public ::testing::Test {
  protected:
    // Types lines with the tape mounted; returns the visible rows.
    std::vector<std::string> run(const std::vector<std::string>& lines, bool writable,
                                 const std::string& basic = "8k") {
        std::vector<std::string> args = {"--basic", basic, "--tape", folder.file("tape.k7")};
        if (writable) args.push_back("--tape-writable");
        args.insert(args.end(),
                    {"--stop-on-invalid", "--type-text", typed_text(lines), "--until-prompt"});
        BasicRun r = run_basic(args, folder);
        EXPECT_EQ(r.status, 0) << r.errors;
        return visible_rows(r.screen);
    }
    ScratchFolder folder;
};

TEST_F(Basic8kTapeTest, RecordHoldsHeaderProgramAndSum) {
    run({"10 PRINT 1", "CSAVE \"longname\""}, true);
    Bytes tape = folder.read("tape.k7");
    TapeRecord r = record_at(tape, 0);
    EXPECT_EQ(r.name, "LONGN");  // upper case, cut to 5
    EXPECT_EQ(r.type, 'B');
    EXPECT_EQ(r.start, kProgramStart);
    ASSERT_GE(r.bytes.size(), 6u);
    EXPECT_EQ(r.bytes[2] * 256 + r.bytes[3], 10);  // the line number
    EXPECT_EQ(r.bytes[0] * 256 + r.bytes[1] + 2, static_cast<int>(r.bytes.size()));
    EXPECT_EQ(r.bytes[r.bytes.size() - 1], 0);  // the program's end
    EXPECT_EQ(r.bytes[r.bytes.size() - 2], 0);
    EXPECT_EQ(r.sum, std::accumulate(r.bytes.begin(), r.bytes.end(), 0) % 256);
    EXPECT_EQ(r.end, tape.size());
}

TEST_F(Basic8kTapeTest, ProgramSavedThenLoadedByNameInAnotherRun) {
    run({"10 PRINT \"FIRST\"", "CSAVE \"A\"", "NEW", "10 A$=\"SECOND\":PRINT A$;",
         "20 FOR I=1 TO 2:PRINT I;:NEXT", "CSAVE \"B\""},
        true);
    std::vector<std::string> rows = run({"CLS", "CLOAD \"B\"", "LIST", "RUN"}, false);
    std::vector<std::string> expected = {"OK",
                                         "CLOAD \"B\"",
                                         "FOUND A",
                                         "FOUND B",
                                         "OK",
                                         "LIST",
                                         "10 A$=\"SECOND\":PRINT A$;",
                                         "20 FOR I=1 TO 2:PRINT I;:NEXT",
                                         "OK",
                                         "RUN",
                                         "SECOND 1  2",
                                         "OK"};
    EXPECT_EQ(rows_text(rows), rows_text(expected));
}

TEST_F(Basic8kTapeTest, ProgramsMoveBetweenTheTwoBasics) {
    run({"10 FOR I=1 TO 3:PRINT I*I;:NEXT", "CSAVE \"SQ\""}, true, "14k");
    std::vector<std::string> rows = run({"CLS", "CLOAD", "RUN"}, false);
    std::vector<std::string> expected = {"OK", "CLOAD", "FOUND SQ", "OK", "RUN", " 1  4  9", "OK"};
    EXPECT_EQ(rows_text(rows), rows_text(expected));
}

TEST_F(Basic8kTapeTest, BadSumIsTapeErrorAndEmptyTapeToo) {
    run({"10 PRINT 1", "CSAVE \"P\""}, true);
    Bytes tape = folder.read("tape.k7");
    tape[tape.size() - 1] ^= 0x55;  // the sum
    folder.write("tape.k7", tape);
    std::vector<std::string> rows = run({"CLS", "CLOAD", "LIST"}, false);
    std::vector<std::string> expected = {"OK", "CLOAD", "FOUND P", "?TAPE ERROR",
                                         "OK", "LIST",  "OK"};
    EXPECT_EQ(rows_text(rows), rows_text(expected));

    folder.write("tape.k7", Bytes{});
    rows = run({"CLS", "10 REM KEPT", "CLOAD \"X\"", "LIST"}, false);
    expected = {"OK", "10 REM KEPT", "CLOAD \"X\"", "?TAPE ERROR",
                "OK", "LIST",        "10 REM KEPT", "OK"};
    EXPECT_EQ(rows_text(rows), rows_text(expected));
}

}  // namespace
