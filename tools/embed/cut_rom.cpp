// Cuts one ROM image out of a larger assembled one: the 8K BASIC and the monitor are
// assembled as one program over 0xC000-0xFFFF and built into two images.
//
//   cut_rom WHOLE.bin OFFSET SIZE PART.bin
//
// writes the SIZE bytes of WHOLE.bin from OFFSET (decimal numbers) to PART.bin. The
// range must lie inside WHOLE.bin, and PART.bin may not be WHOLE.bin.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace {

bool parse_count(const char* text, long& value) {
    try {
        std::size_t used = 0;
        value = std::stol(text, &used, 10);
        return used == std::string(text).size() && value >= 0;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    long offset = 0;
    long size = 0;
    if (argc != 5 || !parse_count(argv[2], offset) || !parse_count(argv[3], size)) {
        std::cerr << "usage: cut_rom WHOLE.bin OFFSET SIZE PART.bin\n";
        return 2;
    }
    const std::string whole_path = argv[1];
    const std::string part_path = argv[4];
    std::error_code same_error;
    if (std::filesystem::equivalent(whole_path, part_path, same_error)) {
        std::cerr << "cut_rom: " << part_path << " is the image it is cut from\n";
        return 2;
    }
    std::ifstream in(whole_path, std::ios::binary);
    if (!in) {
        std::cerr << "cut_rom: cannot read " << whole_path << "\n";
        return 1;
    }
    std::vector<char> whole(std::istreambuf_iterator<char>(in), {});
    if (offset + size > static_cast<long>(whole.size())) {
        std::cerr << "cut_rom: " << whole_path << " holds " << whole.size() << " bytes, fewer than "
                  << offset << " + " << size << "\n";
        return 1;
    }
    std::ofstream out(part_path, std::ios::binary | std::ios::trunc);
    out.write(whole.data() + offset, size);
    out.close();
    if (!out) {
        std::cerr << "cut_rom: cannot write " << part_path << "\n";
        return 1;
    }
    return 0;
}
