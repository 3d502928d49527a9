// The cassette commands through K7 images in a scratch folder: a program saved in one
// run and loaded in another, the record's bytes on tape, records passed by name, memory
// blocks with an offset, and the errors: a bad sum, an empty tape.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "basic_k7.h"
#include "basic_runner.h"

namespace {

constexpr int kProgramStart = 0x0500;  // where the BASIC keeps its program text

// GoogleTest builds a new fixture for each test, so the runs of one test share the folder but
// tests do not. Each call of run starts the runner anew, and tape.k7 carries the data from one to
// the next.
class BasicTapeTest : public ::testing::Test {
  protected:
    // Types lines with the tape mounted (writable or not); returns the visible rows.
    std::vector<std::string> run(const std::vector<std::string>& lines, bool writable,
                                 const std::vector<std::string>& before = {}) {
        std::vector<std::string> args = {"--tape", folder.file("tape.k7")};
        if (writable) args.push_back("--tape-writable");
        args.insert(args.end(), before.begin(), before.end());
        args.insert(args.end(),
                    {"--stop-on-invalid", "--type-text", typed_text(lines), "--until-prompt"});
        BasicRun r = run_basic(args, folder);
        // EXPECT and not ASSERT: GoogleTest's ASSERT macros return without a value, which a
        // function returning rows does not allow.
        EXPECT_EQ(r.status, 0) << r.errors;
        return visible_rows(r.screen);
    }
    ScratchFolder folder;
};

TEST_F(BasicTapeTest, ProgramSavedThenLoadedInAnotherRunListsAndRuns) {
    run({"10 A$=\"SAVED\":PRINT A$;", "20 FOR I=1 TO 3:PRINT I;:NEXT", "RUN", "CSAVE \"PROG\""},
        true);
    // CLS clears what was on the screen, so the first row compared is the OK that follows it. The
    // program LIST shows must come from the tape, as this is a new run.
    std::vector<std::string> rows = run({"CLS", "CLOAD \"PROG\"", "LIST", "RUN"}, false);
    std::vector<std::string> expected = {"OK",
                                         "CLOAD \"PROG\"",
                                         "FOUND PROG",
                                         "OK",
                                         "LIST",
                                         "10 A$=\"SAVED\":PRINT A$;",
                                         "20 FOR I=1 TO 3:PRINT I;:NEXT",
                                         "OK",
                                         "RUN",
                                         "SAVED 1  2  3",
                                         "OK"};
    EXPECT_EQ(rows, expected);
}

TEST_F(BasicTapeTest, RecordHoldsHeaderProgramAndSum) {
    run({"10 PRINT 1", "CSAVE \"longname\""}, true);
    Bytes tape = folder.read("tape.k7");
    TapeRecord r = record_at(tape, 0);
    EXPECT_EQ(r.name, "LONGN");  // upper case, cut to 5
    EXPECT_EQ(r.type, 'B');
    EXPECT_EQ(r.start, kProgramStart);
    // one line (length 2, number 2, PRINT, space, the number 1 stored with its value,
    // the 0 ending it) and the two 0 bytes that end the program
    ASSERT_GE(r.bytes.size(), 4u);
    EXPECT_EQ(r.bytes[2] * 256 + r.bytes[3], 10);
    // The first two bytes are the line's length, high byte first, counting themselves and the
    // closing 0; with the 2 end bytes added it must give the whole block.
    EXPECT_EQ(r.bytes[0] * 256 + r.bytes[1] + 2, static_cast<int>(r.bytes.size()));
    EXPECT_EQ(r.bytes[r.bytes.size() - 1], 0);
    EXPECT_EQ(r.bytes[r.bytes.size() - 2], 0);
    // The sum covers the block's bytes, not the header, modulo 256: a total of 300 would be kept
    // as 44.
    EXPECT_EQ(r.sum, std::accumulate(r.bytes.begin(), r.bytes.end(), 0) % 256);
    EXPECT_EQ(r.end, tape.size());
}

TEST_F(BasicTapeTest, LoadingPassesOtherRecordsAndTakesTheOneNamed) {
    // 1280 is 0x0500, kProgramStart, so record M holds ten bytes of the program text but has type
    // M. The last CSAVE saves the SECOND program again, without a name.
    run({"10 PRINT \"FIRST\"", "CSAVE \"A\"", "10 PRINT \"SECOND\"", "CSAVE \"B\"",
         "CSAVEM \"M\",1280,1289", "CSAVE"},
        true);
    Bytes tape = folder.read("tape.k7");
    std::vector<std::string> names;
    for (std::size_t at = 0; at < tape.size();) {
        TapeRecord r = record_at(tape, at);
        // Type 0 means no record was found; ASSERT leaves the test, so the loop does not go on
        // from such a result.
        ASSERT_NE(r.type, 0) << "no record at " << at;
        names.push_back(r.name + r.type);
        at = r.end;
    }
    // The type letter follows the name: "BB" is program B, "MM" the memory block, and "B" alone
    // the program with an empty name.
    EXPECT_EQ(names, (std::vector<std::string>{"AB", "BB", "MM", "B"}));
    // Both loads are in one run, so the second goes on behind record B: it passes M, which is no
    // program, and takes the nameless one.
    std::vector<std::string> rows = run({"CLS", "CLOAD \"B\"", "RUN", "CLOAD", "RUN"}, false);
    std::vector<std::string> expected = {"OK",    "CLOAD \"B\"", "FOUND A", "FOUND B", "OK",
                                         "RUN",   "SECOND",      "OK",      "CLOAD",   "FOUND M",
                                         "FOUND", "OK",          "RUN",     "SECOND",  "OK"};
    EXPECT_EQ(rows, expected);
}

TEST_F(BasicTapeTest, MemoryBlockLoadsWhereSavedOrMovedByAnOffset) {
    run({"FOR I=0 TO 9:POKE 20000+I,I*3:NEXT", "CSAVEM \"DATA\",20000,20009"}, true);
    TapeRecord r = record_at(folder.read("tape.k7"), 0);
    EXPECT_EQ(r.type, 'M');
    EXPECT_EQ(r.start, 20000);
    EXPECT_EQ(r.bytes, (Bytes{0, 3, 6, 9, 12, 15, 18, 21, 24, 27}));
    // The offset is added to the saved start: 20000+100 = 20100 gets the first byte, 0, and 20109
    // the last, 9*3 = 27.
    std::vector<std::string> rows =
        run({"CLS", "CLOADM \"DATA\",100", "PRINT PEEK(20100);PEEK(20109);PEEK(20000)"}, false);
    std::vector<std::string> expected = {"OK",
                                         "CLOADM \"DATA\",100",
                                         "FOUND DATA",
                                         "OK",
                                         "PRINT PEEK(20100);PEEK(20109);PEEK(20000)",
                                         " 0  27  0",
                                         "OK"};
    EXPECT_EQ(rows, expected);
}

TEST_F(BasicTapeTest, BadSumIsATapeErrorAndKeepsTheProgramInMemory) {
    run({"10 PRINT \"BROKEN\"", "CSAVE \"P\""}, true);
    Bytes tape = folder.read("tape.k7");
    // XOR with a value other than 0 changes the byte whatever it was, so the sum cannot match.
    tape.back() ^= 0x5A;  // the sum
    folder.write("tape.k7", tape);
    std::vector<std::string> rows =
        run({"CLS", "10 REM KEEP", "A=5", "CLOAD", "LIST", "PRINT A"}, false);
    std::vector<std::string> expected = {"OK",      "10 REM KEEP", "A=5", "OK",   "CLOAD",
                                         "FOUND P", "?TAPE ERROR", "OK",  "LIST", "10 REM KEEP",
                                         "OK",      "PRINT A",     " 5",  "OK"};
    EXPECT_EQ(rows, expected);
}

TEST_F(BasicTapeTest, BadRecordTooLargeForFreeMemoryLeavesNoProgram) {
    std::vector<std::string> lines;
    // Forty lines with some 30 characters of text each make a record of over 1200 bytes, too much
    // to fit beside the array below.
    for (int n = 1; n <= 40; ++n) {
        lines.push_back(std::to_string(n) + " REM A LINE OF THIRTY-SIX CHARACTERS");
    }
    lines.push_back("CSAVE \"BIG\"");
    run(lines, true);
    Bytes tape = folder.read("tape.k7");
    tape.back() ^= 1;
    folder.write("tape.k7", tape);
    // 16K with an array taking nearly all the memory: the record is read over the
    // program, which is then gone
    std::vector<std::string> rows =
        run({"CLS", "10 REM GONE", "DIM A(2600):CLOAD", "LIST"}, false, {"--ram", "16k"});
    std::vector<std::string> expected = {
        "OK", "10 REM GONE", "DIM A(2600):CLOAD", "FOUND BIG", "?TAPE ERROR", "OK", "LIST", "OK"};
    EXPECT_EQ(rows, expected);
}

TEST_F(BasicTapeTest, ProgramBytesThatAreNoProgramAreATapeErrorAndChangeNothing) {
    // a record whose sum is right but whose bytes do not end as a program does
    Bytes tape = {'T', 'Z', 'X', 13, 'B', 0x05, 0x00, 0x00, 0x04, 0x00, 0x09, 0x00, 0x0A};
    // 0x00 + 0x09 + 0x00 + 0x0A = 0x13, so the error cannot come from the sum.
    tape.push_back(0x13);
    folder.write("tape.k7", tape);
    std::vector<std::string> rows = run({"CLS", "10 REM", "CLOAD", "LIST"}, false);
    std::vector<std::string> expected = {"OK", "10 REM", "CLOAD",  "FOUND X", "?TAPE ERROR",
                                         "OK", "LIST",   "10 REM", "OK"};
    EXPECT_EQ(rows, expected);
}

TEST_F(BasicTapeTest, EmptyTapeEndsInAnErrorAndKeepsTheProgram) {
    folder.write("tape.k7", {});
    std::vector<std::string> rows = run({"CLS", "10 REM STAYS", "CLOAD", "CLOADM", "LIST"}, false);
    std::vector<std::string> expected = {"OK",   "10 REM STAYS", "CLOAD",       "?TAPE ERROR",
                                         "OK",   "CLOADM",       "?TAPE ERROR", "OK",
                                         "LIST", "10 REM STAYS", "OK"};
    EXPECT_EQ(rows, expected);
}

TEST_F(BasicTapeTest, BreakStopsTheSearch) {
    folder.write("tape.k7", {});
    // Built here because run() has no place for a key between typing and waiting for the prompt.
    // The 300000 cycles let CLOAD start searching; Escape must arrive before the search ends by
    // itself, which would show ?TAPE ERROR in place of BREAK.
    std::vector<std::string> args = {"--tape",
                                     folder.file("tape.k7"),
                                     "--stop-on-invalid",
                                     "--type-text",
                                     typed_text({"CLS", "CLOAD \"X\""}),
                                     "--cycles",
                                     "300000",
                                     "--press",
                                     "\\e",
                                     "--until-prompt"};
    BasicRun r = run_basic(args, folder);
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(visible_rows(r.screen),
              (std::vector<std::string>{"OK", "CLOAD \"X\"", "BREAK", "OK"}));
}

}  // namespace
