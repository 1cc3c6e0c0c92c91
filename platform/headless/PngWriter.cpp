#include "headless/PngWriter.h"

#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform::headless {
namespace {

void RecordPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message;
    png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

// Dumps are written every frame while the show runs, so speed matters more
// than size: zlib's fastest level over one cheap filter for every row writes
// an 800x600 frame several times faster than the defaults (level 6, and five
// filters tried on each row), for files about a third larger.
void UseFastCompression(png_structp png) {
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_buffer_size(png, 64 * 1024);
}

// Everything that setjmp may skip past lives outside this function.
bool Encode(FILE* file, const uint32_t* pixels, int width, int height, int pitch, std::vector<png_byte>& row,
            std::string* error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, RecordPngError, IgnorePngWarning);
    if (!png) {
        *error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (error->empty()) *error = "out of memory";
        return false;
    }
    png_init_io(png, file);
    UseFastCompression(png);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const uint32_t* source = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) + size_t(y) * size_t(pitch));
        for (int x = 0; x < width; ++x) {
            row[size_t(x) * 3 + 0] = png_byte(source[x] >> 16);
            row[size_t(x) * 3 + 1] = png_byte(source[x] >> 8);
            row[size_t(x) * 3 + 2] = png_byte(source[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool MakeFolders(const std::string& path, std::string* error) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string prefix = path.substr(0, slash);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
            *error = prefix + ": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos) break;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *error = path + ": not a folder";
        return false;
    }
    return true;
}

bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height, int pitch, std::string* error) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    std::vector<png_byte> row(size_t(width) * 3);
    std::string reason;
    bool ok = Encode(file, pixels, width, height, pitch, row, &reason);
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        reason = std::strerror(errno);
    }
    if (!ok) {
        *error = path + ": " + reason;
        std::remove(path.c_str());
    }
    return ok;
}

}  // namespace platform::headless
