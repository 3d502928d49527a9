// A fresh folder for one test, removed afterwards, with whole-file helpers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

class TempFolder {
  public:
    TempFolder() {
        std::error_code error;
        auto base = std::filesystem::temp_directory_path(error);
        std::random_device random;
        // create_directory fails on a name that exists, so two tests never share one.
        do {
            path_ = base / ("zelmorand-shell-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(path_, error));
    }
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with its trailing separator, as working_folder holds it.
    std::string folder() const { return (path_ / "").string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    void write(const std::string& name, const Bytes& bytes) const {
        std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    Bytes read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }
    std::uintmax_t size(const std::string& name) const {
        std::error_code error;
        return std::filesystem::file_size(file(name), error);
    }

  private:
    std::filesystem::path path_;
};
