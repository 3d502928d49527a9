// Screenshots to BMP and PNG files, what a picture may be written to, and the numbered
// quick-shot names.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <csignal>
#include <thread>
// Set only where the POSIX headers above are included. Besides the file size limit it also
// switches on the tests for read-only files, FIFOs, links and device nodes.
#define ZELMORAND_HAS_FILE_SIZE_LIMIT 1
#endif

#if ZELMORAND_HAVE_PNG
#include <png.h>
#endif

#include "app/screenshot_commands.h"
#include "board/machine_config.h"
#include "core/working_folder.h"
#include "devices/picture_file.h"
#include "tests/devices/display_fixture.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector and no error, so callers check the size
// before they index into the bytes.
std::vector<std::uint8_t> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces whatever the file held. The stream closes on return, so the text is in the file before
// the next step looks at it.
void write_file(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Works from the last byte down, shifting what it has by eight bits each time: 36 C4 0E 00 gives
// 0x000EC436, or 967734. With size 3 it reads a bitmap pixel as 0x00RRGGBB, because blue is stored
// first. The bytes must reach offset + size, which is not checked.
std::uint32_t little_endian(const std::vector<std::uint8_t>& bytes, int offset, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[offset + i];
    return value;
}

class ScreenshotTest : public DisplayTest {
  protected:
    void SetUp() override {
        // The base fixture goes first, since hiding its SetUp would otherwise leave the machine
        // and the screen as the last test left them.
        DisplayTest::SetUp();
        // A name of its own for each run, so that builds testing side by side never meet.
        folder = fs::temp_directory_path() /
                 ("zelmorand-shots-" + std::to_string(std::random_device{}()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The slash at the end is needed because quick-shot names are appended directly to
        // working_folder.
        working_folder = folder.string() + "/";
    }
    void TearDown() override {
        // This is a global, so it must not go on naming a folder that is about to be removed.
        working_folder.clear();
        fs::remove_all(folder);
    }

    // Names of the files in the folder, to see that nothing was left behind.
    std::vector<std::string> folder_entries() const {
        std::vector<std::string> names;
        // The order of directory entries is unspecified. Tests that expect several names have to
        // sort them or compare with an earlier listing.
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // Every pixel different, so that a row out of place or a byte out of order shows.
    static void fill_frame_with_a_gradient() {
        for (int i = 0; i < kFramePixels; ++i) {
            // The product wraps at 32 bits and the mask keeps the low 24. An odd factor sends
            // different numbers below 2^24 to different results, and there are only 560 * 216 =
            // 120960 pixels, so no colour repeats. Pixel 1 becomes 0x3779B1.
            frame.pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0x00FFFFFF;
        }
    }

    // A frame row as the file should hold it: blue, green, red, 0.
    static std::vector<std::uint8_t> expected_row(int y) {
        std::vector<std::uint8_t> bytes;
        for (int x = 0; x < kFrameWidth; ++x) {
            std::uint32_t p = frame.pixels[y * kFrameWidth + x];
            // 0x3779B1 is expected as B1 79 37 00. With four bytes for each of the 560 pixels a
            // row takes 2240 bytes.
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
    ASSERT_TRUE(write_picture(path.string()).ok);
    auto bytes = read_file(path);
    // 54 header bytes and 560 * 432 pixels of 4 bytes: 54 + 967680 = 967734. The check comes first
    // because the lines below index into the bytes.
    ASSERT_EQ(bytes.size(), 967734u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    // Each entry is a place in the file, a width in bytes and the value due there. Pixel data
    // starts at 54, after a 14-byte file header and a 40-byte info header. The height of 432 is
    // positive, which in a BMP means that rows run bottom up, and compression is 0, so the image
    // size at offset 34 may be 0.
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
    ASSERT_TRUE(write_picture(path.string()).ok);
    auto bytes = read_file(path);
    ASSERT_EQ(bytes.size(), 967734u);
    // 560 pixels of 4 bytes. BMP rows are padded to a multiple of four, which 2240 already is, so
    // rows follow each other without a gap.
    const int row_bytes = 2240;
    for (int file_row = 0; file_row < 432; ++file_row) {
        // File rows 0 and 1 both come from frame row 215, and rows 430 and 431 from frame row 0.
        int frame_row = 215 - file_row / 2;
        auto first = bytes.begin() + 54 + file_row * row_bytes;
        // Comparing inside ASSERT_TRUE keeps a failure from printing thousands of bytes, and the
        // test stops at the first wrong row.
        ASSERT_TRUE(std::vector<std::uint8_t>(first, first + row_bytes) == expected_row(frame_row))
            << "file row " << file_row;
    }
    // The first 4480 pixel bytes are frame row 215 twice, the last 4480 frame row 0 twice.
    auto twice = [](std::vector<std::uint8_t> row) {
        row.insert(row.end(), row.begin(), row.end());
        return row;
    };
    // Checks both ends of the pixel data without the row formula of the loop, so a slip in that
    // formula cannot hide a picture stored upside down.
    EXPECT_TRUE(std::vector<std::uint8_t>(bytes.begin() + 54, bytes.begin() + 54 + 4480) ==
                twice(expected_row(215)));
    EXPECT_TRUE(std::vector<std::uint8_t>(bytes.end() - 4480, bytes.end()) ==
                twice(expected_row(0)));
}

TEST_F(ScreenshotTest, BackgroundAndForegroundPixelBytes) {
    put_at(0, 0xC0);  // the block: cell 0 starts at (24, 14)
    fs::path path = folder / "shot.bmp";
    ASSERT_TRUE(write_picture(path.string()).ok);
    auto bytes = read_file(path);
    ASSERT_EQ(bytes.size(), 967734u);
    auto pixel_bytes = [&](int x, int y) {
        // Takes the first of the two file rows that hold frame row y. For (24, 14) that is row
        // (215 - 14) * 2 = 402, so the offset is 54 + 402 * 2240 + 96 = 900630.
        int offset = 54 + ((215 - y) * 2) * 2240 + x * 4;
        return std::vector<int>(bytes.begin() + offset, bytes.begin() + offset + 4);
    };
    EXPECT_EQ(pixel_bytes(0, 0), (std::vector<int>{0x20, 0x20, 0x20, 0x00}));
    EXPECT_EQ(pixel_bytes(24, 14), (std::vector<int>{0xFF, 0xFF, 0xFF, 0x00}));
}

TEST_F(ScreenshotTest, ReplacesAnExistingFileWithoutLeavingATemporaryOne) {
    fs::path path = folder / "shot.bmp";
    write_file(path, "old picture");
    ASSERT_TRUE(write_picture(path.string()).ok);
    EXPECT_EQ(fs::file_size(path), 967734u);
    // The listing must be exactly this one name; any helper file used on the way to the new
    // picture would show up here.
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"shot.bmp"});
}

TEST_F(ScreenshotTest, AFileThatCannotBeCreatedIsReported) {
    fs::path path = folder / "no such folder" / "shot.bmp";
    EXPECT_FALSE(write_picture(path.string()).ok);
    EXPECT_FALSE(fs::exists(path));
    // The missing folder must not be created on the way, and no stray file may turn up beside it.
    EXPECT_TRUE(folder_entries().empty());
}

TEST_F(ScreenshotTest, ATargetThatCannotBeReplacedIsLeftIntact) {
    fs::path path = folder / "shot.bmp";
    fs::create_directory(path);
    // With a file inside, the folder cannot simply be removed to make room for the picture, and
    // its content shows whether anything was touched.
    write_file(path / "inside.txt", "kept");
    EXPECT_FALSE(write_picture(path.string()).ok);
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(read_file(path / "inside.txt").size(), 4u);
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"shot.bmp"});
}

TEST_F(ScreenshotTest, AFileWithTheTemporaryNameIsNotTouched) {
    fs::path path = folder / "shot.bmp";
    // Names that a writer might choose for its own temporary file are already in use here. Each
    // must keep its 14 bytes while the picture is still written.
    for (const char* name : {"shot.bmp.00.tmp", "shot.bmp.~0", "shot.bmp.~1"}) {
        write_file(folder / name, "someone else's");
    }
    ASSERT_TRUE(write_picture(path.string()).ok);
    for (const char* name : {"shot.bmp.00.tmp", "shot.bmp.~0", "shot.bmp.~1"}) {
        EXPECT_EQ(read_file(folder / name).size(), 14u) << name;
    }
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
    // Crossing the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write itself fails and write_picture can report that.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Large enough for the header and some rows but far below 967734 bytes, so the failure comes
    // in the middle of the picture. Only the soft limit is lowered, which lets the process raise
    // it again afterwards.
    small.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is only stored here. The limit and the signal action belong to the whole process
    // and must be restored before a check can end the test.
    bool written = write_picture(path.string()).ok;
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_FALSE(written);
    auto bytes = read_file(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old picture");
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"shot.bmp"});
}
#endif

#ifdef ZELMORAND_HAS_FILE_SIZE_LIMIT
// Refused even for the administrator, whom the system would let write it.
TEST_F(ScreenshotTest, AReadOnlyPictureIsNotReplaced) {
    fs::path path = folder / "shot.bmp";
    write_file(path, "old picture");
    // Sets the permissions to exactly this one bit, so the file is writable for nobody.
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_FALSE(write_picture(path.string()).ok);
    // 11 bytes is the length of the old text, so the file was neither replaced nor emptied.
    EXPECT_EQ(fs::file_size(path), 11u);
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"shot.bmp"});
}
#endif

// Only the end of the last path part counts, in either case, and anything but .png means BMP. A
// dot in a folder name does not count, and neither does a name that is just "png". The bare ".png"
// does, although std::filesystem sees no extension in such a name.
TEST(PictureFormatTest, TheExtensionChoosesTheFormat) {
    struct Case {
        const char* path;
        PictureFormat format;
    } cases[] = {
        {"shot.png", PictureFormat::png},     {"SHOT.PNG", PictureFormat::png},
        {"dir/a.Png", PictureFormat::png},    {".png", PictureFormat::png},
        {"shot.bmp", PictureFormat::bmp},     {"shot", PictureFormat::bmp},
        {"shot.png.bmp", PictureFormat::bmp}, {"shot.pngx", PictureFormat::bmp},
        {"png", PictureFormat::bmp},          {"dir.png/shot", PictureFormat::bmp},
    };
    for (const Case& c : cases) EXPECT_EQ(picture_format_of(c.path), c.format) << c.path;
}

#if ZELMORAND_HAVE_PNG
// The PNG decoded by libpng: its pixels as 0x00RRGGBB, rows top down.
std::vector<std::uint32_t> decode_png(const std::vector<std::uint8_t>& file, int& width,
                                      int& height) {
    // libpng's simplified reader wants a zeroed structure with its version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
    // Set between the two calls: beginning the read fills in the file's own format, and this asks
    // for three bytes per pixel instead. PNG_IMAGE_SIZE depends on it, so the buffer can only be
    // sized afterwards.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // The row stride of 0 means rows packed without gaps, top down. On failure the result is empty
    // and the caller's width and height stay as they were.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<std::uint32_t> pixels;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        pixels.push_back(std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
    }
    return pixels;
}

// The BMP's pixels the same way: its rows are stored bottom up, blue, green, red, 0.
std::vector<std::uint32_t> bmp_pixels(const std::vector<std::uint8_t>& file) {
    std::vector<std::uint32_t> pixels;
    // The last file row is the top of the picture, so counting down gives the same top-down order
    // as decode_png. The file must be complete, as its size is not checked here.
    for (int row = kBmpHeight - 1; row >= 0; --row) {
        for (int x = 0; x < kBmpWidth; ++x) {
            pixels.push_back(little_endian(file, kBmpHeaderBytes + (row * kBmpWidth + x) * 4, 3));
        }
    }
    return pixels;
}

TEST_F(ScreenshotTest, APngHoldsTheSamePixelsAsTheBmp) {
    // In a build with libpng the library must also report PNG support; otherwise the tests that
    // skip their PNG cases would pass without trying them.
    ASSERT_TRUE(png_pictures_available());
    fill_frame_with_a_gradient();
    // The second name shows that an extension in capitals really leads to PNG content and not to a
    // BMP under that name.
    for (const char* name : {"shot.png", "SHOT.PNG"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(write_picture((folder / name).string()).ok);
        ASSERT_TRUE(write_picture((folder / "shot.bmp").string()).ok);
        std::vector<std::uint8_t> png = read_file(folder / name);
        ASSERT_GT(png.size(), 8u);
        // These eight bytes are the signature that opens each PNG file.
        EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
                  (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> decoded = decode_png(png, width, height);
        EXPECT_EQ(width, 560);
        EXPECT_EQ(height, 432);
        std::vector<std::uint32_t> expected = bmp_pixels(read_file(folder / "shot.bmp"));
        // Has to hold before single pixels are picked below; a PNG that could not be decoded gives
        // an empty list and stops the test here.
        ASSERT_EQ(decoded.size(), expected.size());
        EXPECT_TRUE(decoded == expected) << "the PNG's pixels differ from the BMP's";
        // And both are the frame with every row twice.
        EXPECT_EQ(decoded[0], frame.pixels[0]);
        // Index 560 starts the second picture row, which repeats frame row 0. The last pixel, in
        // row 431, comes from frame row 215.
        EXPECT_EQ(decoded[560], frame.pixels[0]);
        EXPECT_EQ(decoded[431 * 560 + 559], frame.pixels[215 * 560 + 559]);
    }
}
#else
TEST_F(ScreenshotTest, APngNameIsRefusedInABuildWithoutPng) {
    ASSERT_FALSE(png_pictures_available());
    PictureWrite written = write_picture((folder / "shot.png").string());
    EXPECT_FALSE(written.ok);
    // The reason has to name PNG, so the user can tell a missing format from a bad path.
    EXPECT_NE(written.problem.find("PNG"), std::string::npos) << written.problem;
    EXPECT_TRUE(folder_entries().empty());
}
#endif

#ifdef ZELMORAND_HAS_FILE_SIZE_LIMIT
// What a picture may be written to, tried in the scratch folder only: FIFOs, links and a
// device node of its own, never the system's /dev/null or /dev/stdout.
class PictureTargetTest : public ScreenshotTest {
  protected:
    std::string at(const std::string& name) const { return (folder / name).string(); }
    // stat follows links, so a link reports the mode of what it leads to. A failure gives 0, which
    // is neither a FIFO nor a device.
    mode_t mode_of(const std::string& name) const {
        struct stat info {};
        return ::stat(at(name).c_str(), &info) == 0 ? info.st_mode : 0;
    }
    // Reads the FIFO to its end on a thread of its own, as another program would; gives
    // up when no writer has come within a few seconds.
    struct FifoReader {
        // The read end is opened here, before the thread starts, so the FIFO has a reader by the
        // time write_picture is called. O_NONBLOCK lets the open return without waiting for a
        // writer.
        explicit FifoReader(const std::string& path)
            : descriptor(::open(path.c_str(), O_RDONLY | O_NONBLOCK)) {
            reader = std::thread([this] {
                auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                char buffer[65536];
                for (;;) {
                    ssize_t got = ::read(descriptor, buffer, sizeof buffer);
                    // A non-blocking read gives 0 while no writer is connected and fails with
                    // EAGAIN while a writer has nothing ready. So 0 means the end only once some
                    // bytes have come; before that the loop sleeps and tries again until the
                    // deadline.
                    if (got > 0) {
                        bytes.insert(bytes.end(), buffer, buffer + got);
                        writer_seen = true;
                    } else if (got == 0 && writer_seen) {
                        break;  // the writer has closed its end
                    } else if (got < 0 && errno != EINTR && errno != EAGAIN) {
                        break;
                    } else if (std::chrono::steady_clock::now() > give_up) {
                        break;
                    } else {
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    }
                }
            });
        }
        ~FifoReader() { finish(); }
        // Must run before bytes is looked at, since the thread fills it until the join. The join
        // also comes before the close because the thread still reads from the descriptor. A second
        // call, from the destructor, finds nothing left to do.
        void finish() {
            if (reader.joinable()) reader.join();
            if (descriptor >= 0) ::close(descriptor);
            descriptor = -1;
        }
        int descriptor;
        bool writer_seen = false;
        std::vector<std::uint8_t> bytes;
        std::thread reader;
    };
};

TEST_F(PictureTargetTest, AFifoThatIsReadIsWrittenIntoAndStaysAFifo) {
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0666), 0);
    // The format follows the name that was given, so the same FIFO receives a PNG through this
    // link. The relative target is resolved from the link's own folder.
    fs::create_symlink("pipe", folder / "pipe-link.png");
    struct Case {
        const char* name;
        // The BMP size is known exactly, but that of a PNG depends on compression, so 100 is just
        // a floor to show that a picture arrived.
        std::size_t min_size;
    } cases[] = {{"pipe", 967734}, {"pipe-link.png", 100}};
    for (const Case& c : cases) {
        if (picture_format_of(c.name) == PictureFormat::png && !png_pictures_available()) continue;
        SCOPED_TRACE(c.name);
        // A new reader for each case, as the last one stopped when its writer closed the FIFO.
        FifoReader reader(at("pipe"));
        PictureWrite written = write_picture(at(c.name));
        EXPECT_TRUE(written.ok) << written.problem;
        reader.finish();
        EXPECT_GE(reader.bytes.size(), c.min_size);
        EXPECT_TRUE(S_ISFIFO(mode_of("pipe")));
    }
    EXPECT_TRUE(fs::is_symlink(folder / "pipe-link.png"));
}

TEST_F(PictureTargetTest, WhatMustNotBeReplacedIsRefusedAndLeftAsItWas) {
    // Nobody opens this FIFO for reading. A plain open for writing would wait for a reader, so
    // write_picture has to notice this and return.
    ASSERT_EQ(::mkfifo(at("unread").c_str(), 0666), 0);
    fs::create_directory(folder / "folder.bmp");
    write_file(folder / "folder.bmp" / "inside", "kept");
    write_file(folder / "read-only.png", "old picture");
    fs::permissions(folder / "read-only.png", fs::perms::owner_read | fs::perms::group_read);
    fs::create_symlink("absent.bmp", folder / "dangling.bmp");
    struct Case {
        const char* name;
        const char* problem;
    } cases[] = {
        {"unread", "no program reads from the FIFO"},
        {"folder.bmp", "it is a folder"},
        {"read-only.png", "it is read-only"},
        {"dangling.bmp", "it is a symbolic link that leads nowhere"},
        {"missing/shot.bmp", "no new file can be made in its folder"},
    };
    std::vector<std::string> before = folder_entries();
    for (const Case& c : cases) {
        // Without PNG support the refusal would give another reason than the one expected here.
        if (picture_format_of(c.name) == PictureFormat::png && !png_pictures_available()) continue;
        PictureWrite written = write_picture(at(c.name));
        EXPECT_FALSE(written.ok) << c.name;
        EXPECT_NE(written.problem.find(c.problem), std::string::npos)
            << c.name << ": " << written.problem;
    }
    // The same listing as before also rules out temporary files left by any of the refused
    // attempts.
    EXPECT_EQ(folder_entries(), before);
    EXPECT_TRUE(S_ISFIFO(mode_of("unread")));
    EXPECT_EQ(read_file(folder / "folder.bmp" / "inside").size(), 4u);
    EXPECT_EQ(read_file(folder / "read-only.png").size(), 11u);
    EXPECT_TRUE(fs::is_symlink(folder / "dangling.bmp"));
}

TEST_F(PictureTargetTest, AReplacedPictureKeepsItsModeAndALinkStaysALink) {
    write_file(folder / "kept.bmp", "old");
    ::chmod(at("kept.bmp").c_str(), 0640);
    fs::create_symlink("kept.bmp", folder / "link.bmp");
    // The second turn writes through the link. The picture must land in kept.bmp, with its mode
    // unchanged, and the link must not become a file itself.
    for (const char* name : {"kept.bmp", "link.bmp"}) {
        ASSERT_TRUE(write_picture(at(name)).ok) << name;
        // The mask drops the file type bits and leaves the permissions, which must still be 0640
        // although the content is new.
        EXPECT_EQ(mode_of("kept.bmp") & 07777, 0640u) << name;
        EXPECT_EQ(fs::file_size(folder / "kept.bmp"), 967734u) << name;
    }
    EXPECT_TRUE(fs::is_symlink(folder / "link.bmp"));
    EXPECT_EQ((std::vector<std::string>{"kept.bmp", "link.bmp"}), [this] {
        auto names = folder_entries();
        std::sort(names.begin(), names.end());
        return names;
    }());
}

TEST_F(PictureTargetTest, ACharacterDeviceIsWrittenIntoNotReplaced) {
    // A null device node of its own in the scratch folder, so that a fault costs nothing.
    if (::mknod(at("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        // Making device nodes usually takes administrator rights, so an ordinary run reports this
        // test as skipped and not as failed.
        GTEST_SKIP() << "this process may not make device nodes";
    }
    for (const char* name : {"null", "null-link.png"}) {
        // The link is made only on the second turn, when the plain node has already been tried.
        if (std::string(name) != "null") fs::create_symlink("null", folder / name);
        if (picture_format_of(name) == PictureFormat::png && !png_pictures_available()) continue;
        PictureWrite written = write_picture(at(name));
        EXPECT_TRUE(written.ok) << name << ": " << written.problem;
        EXPECT_TRUE(S_ISCHR(mode_of("null"))) << name;
    }
}
#endif

TEST_F(ScreenshotTest, QuickShotNamesAreNumberedInTheWorkingFolder) {
    // The number is padded to two digits and follows working_folder directly, which brings its own
    // slash.
    EXPECT_EQ(screenshot_name(1, ".bmp"), working_folder + "zelmorand01.bmp");
    EXPECT_EQ(screenshot_name(99, ".bmp"), working_folder + "zelmorand99.bmp");
}

TEST_F(ScreenshotTest, TheFirstFreeNumberIsChosen) {
    // The lowest gap wins, not the number after the highest: with 1 to 4 and 6 to 10 present the
    // answer is 5, and with only 2 and 3 it is 1.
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
        // A known text, so the comparison below shows that the path was really filled in. The
        // return value 0 means that a name was found.
        std::string path = "unchanged";
        ASSERT_EQ(find_free_screenshot_name(".bmp", path), 0);
        EXPECT_EQ(path, screenshot_name(c.expected, ".bmp"));
    }
}

TEST_F(ScreenshotTest, AllNinetyNineTakenLeavesThePathAlone) {
    // Leaves only 99 free, to show that the last number is still handed out before the search
    // gives up.
    for (int n = 1; n <= 98; ++n) write_file(screenshot_name(n, ".bmp"), "x");
    std::string path;
    ASSERT_EQ(find_free_screenshot_name(".bmp", path), 0);
    EXPECT_EQ(path, screenshot_name(99, ".bmp"));

    write_file(screenshot_name(99, ".bmp"), "x");
    path = "unchanged";
    // With all numbers taken the result is 1 and the caller's path keeps its text, so the return
    // value has to be checked before the path is used.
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
