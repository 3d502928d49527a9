// Every file the programs read, named by something that is not a regular file: the tape
// (reopened at a cold start and chosen by the user), the text to type, the binary to
// load, both settings files and the ROM image files. Each reader refuses it as it
// refuses a file it cannot read, without opening it: a FIFO with no writer would block
// the program for ever (the watchdog ends the test program instead), /dev/zero would
// never end. The same readers take a regular file of the name, so a refusal is the
// kind's doing.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/extra_settings.h"
#include "app/settings_file.h"
#include "board/rom_images.h"
#include "core/file_system.h"
#include "core/headless_host.h"
#include "core/message_numbers.h"
#include "core/working_folder.h"
#include "debugger/memory_views.h"
#include "devices/keyboard_simulation.h"
#include "devices/tape.h"
#include "tests/support/emulation_reset.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWatchdogSeconds = 20;
constexpr int kBinaryLoadAddress = 0x1000;

// A reader of the programs: the name it reads in the working folder, a regular file it
// takes, and the reading itself, true when it took the file.
struct Reader {
    const char* what;
    const char* name;
    Bytes good_file;
    std::function<bool(const std::string& path)> read;
};

bool reopen_tape(const std::string& path) {
    tape_set_path(path);
    tape.write_protected = 0;
    tape_load(0);
    return tape.loaded == 1;
}

bool choose_tape(const std::string& path) {
    headless_host.chosen_path = path;
    tape_load(1);
    bool warned = std::count(headless_host.warnings.begin(), headless_host.warnings.end(),
                             kTapeOpenErrorMessage) == 1;
    return tape.loaded == 1 && !warned;
}

bool type_text_file(const std::string& path) {
    simulation_file_path = path;
    return load_text_file() == 0 && keyboard_simulation.text != nullptr;
}

bool load_binary(const std::string& path) {
    return load_binary_into_memory(path, kBinaryLoadAddress) >= 0;
}

bool read_fourteen_k_image(const std::string&) {
    const RomImage& image = rom_image(RomId::basic14k);
    std::vector<std::uint8_t> out(image.builtin.size());
    read_rom_image(RomId::basic14k, out);
    return !std::equal(out.begin(), out.end(), image.builtin.begin());
}

Bytes settings_file_bytes() {
    Bytes bytes(kSettingsHeaderBytes + 1, 0);
    bytes[0] = kSettingsFormat;
    return bytes;
}

std::vector<Reader> readers() {
    return {
        {"reopened tape", "t.k7", {1, 2, 3}, reopen_tape},
        {"chosen tape", "t.k7", {1, 2, 3}, choose_tape},
        {"text to type", "listing.txt", {'1', '0', ' ', 'E', 'N', 'D', '\n'}, type_text_file},
        {"binary to load", "code.bin", {0x86, 0x01}, load_binary},
        {"settings file", kSettingsFileName, settings_file_bytes(),
         [](const std::string&) { return load_settings(); }},
        {"extra settings file",
         kExtraSettingsFileName,
         {'k', '=', 'v', '\n'},
         [](const std::string&) { return load_extra_settings(); }},
        {"ROM image", "basic14k.rom", Bytes(rom_image(RomId::basic14k).builtin.size(), 0x01),
         read_fourteen_k_image},
    };
}

// What stands where a reader looks for its file, made at path.
struct Kind {
    const char* what;
    PathKind kind;
    std::function<void(const std::string& path, const ScratchFolder& folder)> make;
};

void make_socket(const std::string& path) {
    int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::close(descriptor);  // the socket file stays
}

std::vector<Kind> kinds() {
    return {
        {"folder", PathKind::directory,
         [](const std::string& path, const ScratchFolder&) { fs::create_directory(path); }},
        {"FIFO", PathKind::fifo,
         [](const std::string& path, const ScratchFolder&) { ::mkfifo(path.c_str(), 0666); }},
        {"link to a FIFO", PathKind::fifo,
         [](const std::string& path, const ScratchFolder& folder) {
             ::mkfifo(folder.file("pipe").c_str(), 0666);
             fs::create_symlink(folder.file("pipe"), path);
         }},
        {"link to /dev/zero", PathKind::character_device,
         [](const std::string& path, const ScratchFolder&) {
             fs::create_symlink("/dev/zero", path);
         }},
        {"link in a loop", PathKind::missing,
         [](const std::string& path, const ScratchFolder&) {
             fs::create_symlink(path, path);  // leads to itself
         }},
        {"socket", PathKind::other,
         [](const std::string& path, const ScratchFolder&) { make_socket(path); }},
    };
}

class InputFilesTest : public ::testing::Test {
  protected:
    void SetUp() override { ::alarm(kWatchdogSeconds); }
    void TearDown() override {
        ::alarm(0);
        tape = TapeImage{};
        keyboard_simulation.text.reset();
        extra_settings = ExtraSettings{};
        working_folder.clear();
    }

    // A fresh start with folder as the working folder.
    static void start_in(const ScratchFolder& folder) {
        reset_emulation();
        tape = TapeImage{};
        working_folder = folder.folder();
    }
};

TEST_F(InputFilesTest, EveryReaderTakesARegularFileOfItsName) {
    for (const Reader& reader : readers()) {
        ScratchFolder folder;
        start_in(folder);
        folder.write(reader.name, reader.good_file);
        EXPECT_TRUE(reader.read(folder.file(reader.name))) << reader.what;
        EXPECT_TRUE(headless_host.warnings.empty()) << reader.what;
    }
}

TEST_F(InputFilesTest, EveryReaderRefusesWhatIsNotARegularFileWithoutWaiting) {
    for (const Reader& reader : readers()) {
        for (const Kind& kind : kinds()) {
            ScratchFolder folder;
            start_in(folder);
            std::string path = folder.file(reader.name);
            kind.make(path, folder);
            ASSERT_EQ(path_kind(path), kind.kind) << kind.what;
            std::vector<std::string> before = folder.entries();
            std::sort(before.begin(), before.end());

            EXPECT_FALSE(reader.read(path)) << reader.what << ", " << kind.what;

            EXPECT_EQ(path_kind(path), kind.kind) << reader.what << ", " << kind.what;
            std::vector<std::string> after = folder.entries();
            std::sort(after.begin(), after.end());
            EXPECT_EQ(after, before) << reader.what << ", " << kind.what << ": nothing made";
        }
    }
}

// A chosen file that cannot be read says so, as before; a remembered one is forgotten
// silently at the cold start.
TEST_F(InputFilesTest, ATapeThatIsNotAFileIsForgottenAsAnUnreadableOne) {
    ScratchFolder folder;
    start_in(folder);
    ::mkfifo(folder.file("t.k7").c_str(), 0666);
    EXPECT_FALSE(choose_tape(folder.file("t.k7")));
    EXPECT_EQ(headless_host.warnings, std::vector<int>{kTapeOpenErrorMessage});
    EXPECT_TRUE(tape.file_name.empty());
    EXPECT_EQ(tape.folder, working_folder);

    headless_host.warnings.clear();
    EXPECT_FALSE(reopen_tape(folder.file("t.k7")));
    EXPECT_TRUE(headless_host.warnings.empty());
    EXPECT_TRUE(tape.file_name.empty());
}

}  // namespace
