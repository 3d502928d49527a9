// The transcript: how the codes the terminal is asked to show become lines of text with
// either firmware, and recording through the character port to a file.
#include "devices/transcript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/io_ports.h"
#include "core/machine.h"
#include "devices/screen_reader.h"
#include "devices/terminal.h"
#include "tests/devices/display_fixture.h"
#include "tests/support/scratch_folder.h"

namespace {

// Checks the transcript at two levels. The table tests feed codes straight into a local
// TranscriptText and compare the lines that come out, once with each firmware's rules. The fixture
// tests print through the bus while the global transcript records, then read the file back from a
// scratch folder. Recording takes over the terminal's one print observer, so a recording has to
// end in a stop or an abandon before the observer it replaced hears codes again.
constexpr int kBs = 8;
constexpr int kLf = 10;
constexpr int kFf = 12;
constexpr int kCr = 13;
constexpr int kClearRow = 26;
constexpr int kEsc = 27;

// Text as codes, with the control codes spliced in where the case needs them.
struct Codes {
    std::vector<int> codes;
    // Returns the object itself so that calls chain; the cases copy the result before the
    // temporary they started from is gone.
    Codes& text(const std::string& s) {
        // Without the cast, a character above 127 would become a negative code where char is
        // signed.
        for (char c : s) codes.push_back(static_cast<unsigned char>(c));
        return *this;
    }
    Codes& code(int c) {
        codes.push_back(c);
        return *this;
    }
    // The return has to be there as well as the line feed: a line feed alone keeps the column, so
    // the next text would start indented.
    Codes& newline() { return code(kCr).code(kLf); }
};

// With cells_only true every code but clear screen takes a cell in rows of 64; with false the
// control codes move the column or end lines. The result closes the last line with a newline even
// if no code ended it.
std::string printed(const Codes& input, bool cells_only) {
    TranscriptText text;
    for (int code : input.codes) transcript_print(text, code, cells_only);
    return transcript_contents(text);
}

struct LineCase {
    const char* name;
    Codes input;
    std::string expected;
};

TEST(TranscriptTextTest, The14kFirmwaresCodesBecomeTheLinesItShows) {
    // Asked of the screen reader rather than spelled out, so the graphics case checks that the
    // transcript agrees with it.
    const std::string block(character_text(0xC0));
    // The rubout case traced: after AB, back space goes to column 1, the space blanks the B, the
    // second back space returns to column 1 and C lands there, giving AC. Blanking a row keeps the
    // column, so the D after ABC stands at column 3. With 66 characters the cursor is in the
    // second row of 64, so only BC goes.
    const LineCase cases[] = {
        {"new lines", Codes().text("HELLO").newline().text("OK").newline(), "HELLO\nOK\n"},
        {"a line longer than a row stays whole", Codes().text(std::string(100, 'A')).newline(),
         std::string(100, 'A') + "\n"},
        {"an empty line", Codes().text("A").newline().newline().text("B").newline(), "A\n\nB\n"},
        {"the line editor's rubout",
         Codes().text("AB").code(kBs).text(" ").code(kBs).text("C").newline(), "AC\n"},
        {"back space alone leaves the character", Codes().text("AB").code(kBs).newline(), "AB\n"},
        {"back space at the line's start", Codes().code(kBs).text("A").newline(), "A\n"},
        {"a lone carriage return overwrites", Codes().text("ABC").code(kCr).text("X").newline(),
         "XBC\n"},
        {"a lone line feed keeps the column", Codes().text("AB").code(kLf).text("CD").newline(),
         "AB\n  CD\n"},
        {"clear screen ends a line", Codes().text("AB").code(kFf).text("CD").newline(), "AB\nCD\n"},
        {"clear screen on an empty line adds none", Codes().code(kFf).text("X").newline(), "X\n"},
        {"trailing spaces go", Codes().text("A   ").newline().text("    ").newline(), "A\n\n"},
        {"the row is blanked", Codes().text("ABC").code(kClearRow).text("D").newline(), "   D\n"},
        {"only the cursor's row is blanked",
         Codes().text(std::string(64, 'A') + "BC").code(kClearRow).newline(),
         std::string(64, 'A') + "\n"},
        {"other control codes show nothing",
         Codes().text("A").code(7).code(kEsc).code(0).code(9).text("B").newline(), "AB\n"},
        {"lower case and graphics through the screen reader",
         Codes().code(0xC1).code(0xDA).code(0xC0).newline(), "az" + block + "\n"},
        {"the line being printed comes last", Codes().text("OK").newline().text("READY"),
         "OK\nREADY\n"},
        {"a line longer than the screen is broken", Codes().text(std::string(1030, 'A')).newline(),
         std::string(1024, 'A') + "\n" + std::string(6, 'A') + "\n"},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(printed(c.input, false), c.expected) << c.name;
    }
}

TEST(TranscriptTextTest, The8kFirmwaresRowsOfCellsBecomeLines) {
    // Rows end by count alone: HELLO and 59 spaces fill 64 cells, so OK opens the next line. A and
    // 127 spaces fill two rows, the second blank, and B starts the third.
    const LineCase cases[] = {
        {"a row ends a line", Codes().text("HELLO" + std::string(59, ' ') + "OK"), "HELLO\nOK\n"},
        {"a full row goes on in the next line", Codes().text(std::string(64, 'A') + "B"),
         std::string(64, 'A') + "\nB\n"},
        {"a blank row is an empty line",
         Codes().text(std::string(1, 'A') + std::string(127, ' ') + "B"), "A\n\nB\n"},
        {"clear screen ends a line and starts a row", Codes().text("AB").code(kFf).text("CD"),
         "AB\nCD\n"},
        {"a control code takes a blank cell", Codes().text("A").code(kCr).code(kBs).text("B"),
         "A  B\n"},
        {"the rubout mark stays", Codes().text("AB\\C"), "AB\\C\n"},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(printed(c.input, true), c.expected) << c.name;
    }
}

class TranscriptRecordingTest : public DisplayTest {
  protected:
    // The transcript is global and outlives the test, so a failed ASSERT that returns early would
    // otherwise leave it recording into the next test.
    void TearDown() override { transcript_abandon(); }

    // What the firmware does to print: the character into 0x8004, the strobe into 0x8005.
    static void print_through_the_port(const std::string& text) {
        for (char c : text) {
            bus_write(0x8000 + kIoCharacter, static_cast<unsigned char>(c));
            // The strobe prints whatever byte waits in the character port, so the character must
            // be written before it.
            bus_write(0x8000 + kIoStrobe, kTerminalStrobe);
        }
    }

    ScratchFolder folder;
};

TEST_F(TranscriptRecordingTest, RecordsWhatThePortPrintsUntilStopped) {
    print_through_the_port("BEFORE\r\n");
    transcript_start(folder.file("out.txt"));
    print_through_the_port("10 PRINT\r\n");
    // The line feed of the last print still waits in the port, so if this value printed, an empty
    // line would appear between 10 PRINT and OK.
    bus_write(0x8000 + kIoStrobe, 0x3D);  // not the strobe: nothing printed
    print_through_the_port("OK\r\n");
    FileWrite written = transcript_stop();
    ASSERT_TRUE(written.ok) << file_write_problem_description(written);
    print_through_the_port("AFTER\r\n");
    Bytes file = folder.read("out.txt");
    EXPECT_EQ(std::string(file.begin(), file.end()), "10 PRINT\nOK\n");
    EXPECT_FALSE(transcript.recording);
    EXPECT_FALSE(transcript_stop().ok) << "nothing to stop";
}

TEST_F(TranscriptRecordingTest, TheObserverItReplacedIsPutBack) {
    // Static so that the lambda can reach it without a capture; it is cleared because it keeps its
    // contents if the test is repeated in one process.
    static std::vector<int> seen;
    seen.clear();
    PrintObserver before = set_print_observer([](int code) { seen.push_back(code); });
    print_through_the_port("A\r\n");
    ASSERT_TRUE(transcript_start(folder.file("a.txt")).ok);
    print_through_the_port("ONE\r\n");
    // Restarted: the first file is kept, and still one observer is in the chain.
    ASSERT_TRUE(transcript_start(folder.file("b.txt")).ok);
    print_through_the_port("X");
    EXPECT_EQ(seen, std::vector<int>({'A', '\r', '\n'}))
        << "the transcript holds the terminal's one observer";
    // Had the restart saved the transcript's own observer as the one to put back, the Y below
    // would not reach seen.
    transcript_abandon();
    print_through_the_port("Y");
    EXPECT_EQ(seen, std::vector<int>({'A', '\r', '\n', 'Y'}));
    Bytes first = folder.read("a.txt");
    EXPECT_EQ(std::string(first.begin(), first.end()), "ONE\n");
    EXPECT_FALSE(folder.exists("b.txt")) << "an abandoned transcript leaves nothing";
    set_print_observer(before);
}

TEST_F(TranscriptRecordingTest, AFileThatCannotBeWrittenIsReportedAndLeftAlone) {
    // A folder standing where the file should go makes the start fail without relying on
    // permissions.
    std::filesystem::create_directory(folder.file("folder.txt"));
    FileWrite started = transcript_start(folder.file("folder.txt"));
    EXPECT_FALSE(started.ok) << "refused at once, before anything is recorded";
    EXPECT_EQ(started.problem, FileWriteProblem::wrong_kind);
    EXPECT_FALSE(transcript.recording);
    print_through_the_port("LOST\r\n");
    // A refused start leaves nothing recording, so the stop has nothing to finish and fails too.
    EXPECT_FALSE(transcript_stop().ok);
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("folder.txt")));
}

}  // namespace

namespace {

// A transcript holds one line in memory: what has ended is in the file already, in the
// temporary file beside it until the stop gives it its name.
TEST_F(TranscriptRecordingTest, LinesGoToTheFileAsTheyEnd) {
    ASSERT_TRUE(transcript_start(folder.file("out.txt")).ok);
    for (int i = 0; i < 2000; ++i) print_through_the_port("A LINE OF A LONG LISTING\r\n");
    print_through_the_port("NOT ENDED");
    EXPECT_TRUE(transcript.text.finished.empty());
    // Only the nine characters of NOT ENDED should be held; the bound leaves some room but would
    // catch a line that keeps growing.
    EXPECT_LE(transcript.text.line.size(), 16u);
    EXPECT_FALSE(folder.exists("out.txt")) << "the name is taken only at the stop";
    ASSERT_TRUE(transcript_stop().ok);
    Bytes file = folder.read("out.txt");
    // Each listing line is 24 characters and a newline, and the stop adds NOT ENDED with its own
    // newline, 10 bytes more: 50010 in all.
    EXPECT_EQ(file.size(), 2000u * 25 + 10);
    // The temporary file must be gone once the stop has given it the final name.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.txt"});
}

}  // namespace
