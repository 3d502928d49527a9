// Screenshots to BMP files and the numbered quick-shot names.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#include <unistd.h>
#include <csignal>
#define ZELMORAND_HAS_FILE_SIZE_LIMIT 1
#endif

#include "app/screenshot_commands.h"
#include "board/machine_config.h"
#include "core/working_folder.h"
#include "devices/picture_file.h"
#include "tests/devices/display_fixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::uint32_t little_endian(const std::vector<std::uint8_t>& bytes, int offset, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[offset + i];
    return value;
}

class ScreenshotTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // A name of its own for each run, so that builds testing side by side never meet.
        folder = fs::temp_directory_path() /
                 ("zelmorand-shots-" + std::to_string(std::random_device{}()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        working_folder = folder.string() + "/";
    }
    void TearDown() override {
        working_folder.clear();
        fs::remove_all(folder);
    }

    // Names of the files in the folder, to see that nothing was left behind.
    std::vector<std::string> folder_entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // Every pixel different, so that a row out of place or a byte out of order shows.
    static void fill_frame_with_a_gradient() {
        for (int i = 0; i < kFramePixels; ++i) {
            frame.pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0x00FFFFFF;
        }
    }

    // A frame row as the file should hold it: blue, green, red, 0.
    static std::vector<std::uint8_t> expected_row(int y) {
        std::vector<std::uint8_t> bytes;
        for (int x = 0; x < kFrameWidth; ++x) {
            std::uint32_t p = frame.pixels[y * kFrameWidth + x];
            bytes.insert(bytes.end(),
                         {static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 8),
                          static_cast<std::uint8_t>(p >> 16), 0});
        }
        return bytes;
    }

    fs::path folder;
};

TEST_F(ScreenshotTest, HeaderFieldsAreThoseOfA560By432TrueColourBitmap) {
    fs::path path = folder / "shot.bmp";
    ASSERT_TRUE(write_bmp(path.string()));
    auto bytes = read_file(path);
    ASSERT_EQ(bytes.size(), 967734u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    struct Field {
        int offset, size;
        std::uint32_t value;
    } fields[] = {{2, 4, 967734}, {6, 2, 0},    {8, 2, 0},  {10, 4, 54}, {14, 4, 40},
                  {18, 4, 560},   {22, 4, 432}, {26, 2, 1}, {28, 2, 32}, {30, 4, 0},
                  {34, 4, 0},     {38, 4, 0},   {42, 4, 0}, {46, 4, 0},  {50, 4, 0}};
    for (const Field& f : fields) {
        EXPECT_EQ(little_endian(bytes, f.offset, f.size), f.value) << "offset " << f.offset;
    }
}

TEST_F(ScreenshotTest, RowsAreDoubledAndStoredBottomUp) {
    fill_frame_with_a_gradient();
    fs::path path = folder / "shot.bmp";
    ASSERT_TRUE(write_bmp(path.string()));
    auto bytes = read_file(path);
    ASSERT_EQ(bytes.size(), 967734u);
    const int row_bytes = 2240;
    for (int file_row = 0; file_row < 432; ++file_row) {
        int frame_row = 215 - file_row / 2;
        auto first = bytes.begin() + 54 + file_row * row_bytes;
        ASSERT_TRUE(std::vector<std::uint8_t>(first, first + row_bytes) == expected_row(frame_row))
            << "file row " << file_row;
    }
    // The first 4480 pixel bytes are frame row 215 twice, the last 4480 frame row 0 twice.
    auto twice = [](std::vector<std::uint8_t> row) {
        row.insert(row.end(), row.begin(), row.end());
        return row;
    };
    EXPECT_TRUE(std::vector<std::uint8_t>(bytes.begin() + 54, bytes.begin() + 54 + 4480) ==
                twice(expected_row(215)));
    EXPECT_TRUE(std::vector<std::uint8_t>(bytes.end() - 4480, bytes.end()) ==
                twice(expected_row(0)));
}

TEST_F(ScreenshotTest, BackgroundAndForegroundPixelBytes) {
    put_at(0, 0xC0);  // the block: cell 0 starts at (24, 14)
    fs::path path = folder / "shot.bmp";
    ASSERT_TRUE(write_bmp(path.string()));
    auto bytes = read_file(path);
    ASSERT_EQ(bytes.size(), 967734u);
    auto pixel_bytes = [&](int x, int y) {
        int offset = 54 + ((215 - y) * 2) * 2240 + x * 4;
        return std::vector<int>(bytes.begin() + offset, bytes.begin() + offset + 4);
    };
    EXPECT_EQ(pixel_bytes(0, 0), (std::vector<int>{0x20, 0x20, 0x20, 0x00}));
    EXPECT_EQ(pixel_bytes(24, 14), (std::vector<int>{0xFF, 0xFF, 0xFF, 0x00}));
}

TEST_F(ScreenshotTest, ReplacesAnExistingFileWithoutLeavingATemporaryOne) {
    fs::path path = folder / "shot.bmp";
    write_file(path, "old picture");
    ASSERT_TRUE(write_bmp(path.string()));
    EXPECT_EQ(fs::file_size(path), 967734u);
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"shot.bmp"});
}

TEST_F(ScreenshotTest, AFileThatCannotBeCreatedIsReported) {
    fs::path path = folder / "no such folder" / "shot.bmp";
    EXPECT_FALSE(write_bmp(path.string()));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(folder_entries().empty());
}

TEST_F(ScreenshotTest, ATargetThatCannotBeReplacedIsLeftIntact) {
    fs::path path = folder / "shot.bmp";
    fs::create_directory(path);
    write_file(path / "inside.txt", "kept");
    EXPECT_FALSE(write_bmp(path.string()));
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(read_file(path / "inside.txt").size(), 4u);
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"shot.bmp"});
}

TEST_F(ScreenshotTest, AFileWithTheTemporaryNameIsNotTouched) {
    fs::path path = folder / "shot.bmp";
    write_file(folder / "shot.bmp.00.tmp", "someone else's");
    ASSERT_TRUE(write_bmp(path.string()));
    EXPECT_EQ(read_file(folder / "shot.bmp.00.tmp").size(), 14u);
    EXPECT_EQ(fs::file_size(path), 967734u);
}

#ifdef ZELMORAND_HAS_FILE_SIZE_LIMIT
// A write that fails half way (here: the process may not write files that large) keeps
// the old picture and leaves no partial file behind.
TEST_F(ScreenshotTest, AWriteThatFailsHalfWayKeepsTheOldFile) {
    fs::path path = folder / "shot.bmp";
    write_file(path, "old picture");
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = write_bmp(path.string());
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_FALSE(written);
    auto bytes = read_file(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old picture");
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"shot.bmp"});
}
#endif

#ifdef ZELMORAND_HAS_FILE_SIZE_LIMIT
TEST_F(ScreenshotTest, AReadOnlyPictureIsNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "every file is writable for root";
    fs::path path = folder / "shot.bmp";
    write_file(path, "old picture");
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_FALSE(write_bmp(path.string()));
    EXPECT_EQ(fs::file_size(path), 11u);
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"shot.bmp"});
}
#endif

TEST_F(ScreenshotTest, QuickShotNamesAreNumberedInTheWorkingFolder) {
    EXPECT_EQ(screenshot_name(1, ".bmp"), working_folder + "zelmorand01.bmp");
    EXPECT_EQ(screenshot_name(99, ".bmp"), working_folder + "zelmorand99.bmp");
}

TEST_F(ScreenshotTest, TheFirstFreeNumberIsChosen) {
    struct Case {
        std::vector<int> present;
        int expected;  // 0: none free
    } cases[] = {
        {{}, 1},
        {{1, 2, 3, 4, 6, 7, 8, 9, 10}, 5},
        {{2, 3}, 1},
        {{1, 2, 3}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
        for (int n : c.present) write_file(screenshot_name(n, ".bmp"), "x");
        std::string path = "unchanged";
        ASSERT_EQ(find_free_screenshot_name(".bmp", path), 0);
        EXPECT_EQ(path, screenshot_name(c.expected, ".bmp"));
    }
}

TEST_F(ScreenshotTest, AllNinetyNineTakenLeavesThePathAlone) {
    for (int n = 1; n <= 98; ++n) write_file(screenshot_name(n, ".bmp"), "x");
    std::string path;
    ASSERT_EQ(find_free_screenshot_name(".bmp", path), 0);
    EXPECT_EQ(path, screenshot_name(99, ".bmp"));

    write_file(screenshot_name(99, ".bmp"), "x");
    path = "unchanged";
    EXPECT_EQ(find_free_screenshot_name(".bmp", path), 1);
    EXPECT_EQ(path, "unchanged");
    EXPECT_EQ(find_free_screenshot_name(".png", path), 0);  // other extension, other names
    EXPECT_EQ(path, screenshot_name(1, ".png"));
}

// A name held by a folder is taken too: a quick shot never replaces what is there.
TEST_F(ScreenshotTest, ANameHeldByAFolderIsTaken) {
    fs::create_directory(screenshot_name(1, ".bmp"));
    std::string path;
    ASSERT_EQ(find_free_screenshot_name(".bmp", path), 0);
    EXPECT_EQ(path, screenshot_name(2, ".bmp"));
}

}  // namespace
