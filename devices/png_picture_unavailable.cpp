// The PNG side of the picture files in a build without libpng: BMP pictures only.
#include "devices/picture_file.h"

bool png_pictures_available() {
    return false;
}

bool png_file_bytes(std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    return false;
}
