#include "headless/PngWriter.h"

#include <libdeflate.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform::headless {
namespace {

// Dumps are written every frame while the show runs, so speed matters more
// than size: one cheap filter (each byte less the one a pixel to its left)
// over every row, deflated at libdeflate's fastest level, writes an 800x600
// frame many times faster than libpng's defaults, for files about a third
// larger. The file is put together here: signature, IHDR, one IDAT, IEND.
constexpr int kDeflateLevel = 1;

void PutBe32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
    PutBe32(out, uint32_t(size));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    PutBe32(out, uint32_t(libdeflate_crc32(0, out.data() + typeAt, size + 4)));
}

// The rows as the image data holds them before compression: a filter byte
// (1, Sub) and the row's red, green and blue bytes, each less the byte of
// the pixel before it.
std::vector<uint8_t> FilteredRows(const uint32_t* pixels, int width, int height, int pitch) {
    const size_t stride = 1 + size_t(width) * 3;
    std::vector<uint8_t> rows(stride * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uint32_t* source =
            reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) + size_t(y) * size_t(pitch));
        uint8_t* row = rows.data() + stride * size_t(y);
        row[0] = 1;
        uint32_t previous = 0;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = source[x];
            row[1 + size_t(x) * 3 + 0] = uint8_t((p >> 16) - (previous >> 16));
            row[1 + size_t(x) * 3 + 1] = uint8_t((p >> 8) - (previous >> 8));
            row[1 + size_t(x) * 3 + 2] = uint8_t(p - previous);
            previous = p;
        }
    }
    return rows;
}

bool Encode(const uint32_t* pixels, int width, int height, int pitch, std::vector<uint8_t>& file,
            std::string* error) {
    const std::vector<uint8_t> rows = FilteredRows(pixels, width, height, pitch);
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(kDeflateLevel);
    if (!compressor) {
        *error = "out of memory";
        return false;
    }
    std::vector<uint8_t> deflated(libdeflate_zlib_compress_bound(compressor, rows.size()));
    const size_t size = libdeflate_zlib_compress(compressor, rows.data(), rows.size(), deflated.data(), deflated.size());
    libdeflate_free_compressor(compressor);
    if (size == 0) {
        *error = "the frame did not compress";
        return false;
    }
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    file.assign(kSignature, kSignature + 8);
    std::vector<uint8_t> header;
    PutBe32(header, uint32_t(width));
    PutBe32(header, uint32_t(height));
    // 8 bits a channel, RGB, deflate, filtered rows, not interlaced.
    for (uint8_t field : {8, 2, 0, 0, 0}) header.push_back(field);
    PutChunk(file, "IHDR", header.data(), header.size());
    PutChunk(file, "IDAT", deflated.data(), size);
    PutChunk(file, "IEND", nullptr, 0);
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
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!Encode(pixels, width, height, pitch, bytes, &reason)) {
        *error = path + ": " + reason;
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!ok) reason = std::strerror(errno);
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
