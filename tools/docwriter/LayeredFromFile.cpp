/*
 * Makes one-frame layered images from JPEG and bitmap files. A JPEG is only inspected for its size
 * and sample format, then stored byte for byte. A bitmap is taken apart: its colour table is
 * copied, its rows are put in top-down order without padding, and the pixels are run-coded where
 * the depth allows. Both paths check the sides against kLargestSide before WholeImageChunk narrows
 * them to 16 bits.
 */
#include "docwriter/LayeredFromFile.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "docwriter/BitmapFile.h"
#include "docwriter/RunCoding.h"

namespace docwriter {

namespace {

// The largest std::int16_t, the type of a chunk's right and bottom.
constexpr int kLargestSide = 0x7FFF;

struct JpegFrame {
    int precision = 0, height = 0, width = 0, components = 0;
};

// The first start-of-frame marker, walking the segments that precede it.
JpegFrame ReadJpegFrame(const std::vector<std::uint8_t>& file) {
    if (file.size() < 4 || file[0] != 0xFF || file[1] != 0xD8) throw std::invalid_argument("not a JPEG file");
    std::size_t at = 2;
    while (at + 4 <= file.size()) {
        if (file[at] != 0xFF) throw std::invalid_argument("JPEG markers are broken");
        const int marker = file[at + 1];
        // A marker may be preceded by extra 0xFF fill bytes; moving one byte on makes the next
        // 0xFF the candidate.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const std::size_t length = std::size_t(file[at + 2] << 8 | file[at + 3]);
        // 0xC4, 0xC8 and 0xCC lie in the same range but do not start a frame: they are Huffman
        // tables, a reserved marker and arithmetic coding conditions.
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // After the marker and length, two bytes each, come precision, height, width and component
        // count, height before width and high byte first: 0x01 0xE0 is 480. The last one read is
        // at + 9, hence the 10.
        if (startOfFrame && at + 10 <= file.size())
            return {file[at + 4], file[at + 5] << 8 | file[at + 6], file[at + 7] << 8 | file[at + 8], file[at + 9]};
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // ends at 20.
        at += 2 + length;
    }
    throw std::invalid_argument("the JPEG file has no frame header");
}

// memcpy because the offset need not be aligned. The caller makes sure that four bytes are there.
std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint32_t value;
    std::memcpy(&value, b.data() + at, sizeof value);
    return value;
}

LayeredChunk WholeImageChunk(const char* tag, int width, int height) {
    LayeredChunk chunk;
    chunk.tag = tag;
    chunk.right = std::int16_t(width);
    chunk.bottom = std::int16_t(height);
    return chunk;
}

}  // namespace

LayeredImage LayeredImageOfJpeg(const std::vector<std::uint8_t>& file) {
    const JpegFrame frame = ReadJpegFrame(file);
    if (frame.precision != 8) throw std::invalid_argument("JPEG samples of " + std::to_string(frame.precision) + " bits cannot be shown");
    if (frame.components != 1 && frame.components != 3)
        throw std::invalid_argument("JPEG images of " + std::to_string(frame.components) + " components cannot be shown");
    if (frame.width < 1 || frame.height < 1 || frame.width > kLargestSide || frame.height > kLargestSide)
        throw std::invalid_argument("the JPEG image is too large for a layered image");
    LayeredImage image;
    image.width = frame.width;
    image.height = frame.height;
    image.bitCount = 24;
    LayeredChunk chunk = WholeImageChunk("BJPG", frame.width, frame.height);
    chunk.data = file;
    image.frames.push_back(LayeredFrame{true, {std::move(chunk)}, {}, {}});
    return image;
}

LayeredImage LayeredImageOfBitmap(const std::vector<std::uint8_t>& file) {
    const std::vector<std::uint8_t> dib = PackedDibOfBitmap(file);
    const std::uint32_t headerSize = U32At(dib, 0);
    const auto width = std::int32_t(U32At(dib, 4)), height = std::int32_t(U32At(dib, 8));
    std::uint16_t bitCount;
    std::memcpy(&bitCount, dib.data() + 14, sizeof bitCount);
    // The offsets read here fit a header of 40 bytes or more; the older 12-byte one has 16-bit
    // sides. None of the values read above is used before this check.
    if (headerSize < 40) throw std::invalid_argument("the bitmap's header is too short for a layered image");
    if (U32At(dib, 16) != 0) throw std::invalid_argument("only uncompressed bitmaps become layered images");
    const int rows = height < 0 ? -height : height;
    if (width < 1 || rows < 1 || width > kLargestSide || rows > kLargestSide)
        throw std::invalid_argument("the bitmap is too large for a layered image");
    std::uint32_t colours = U32At(dib, 32);
    // Zero stands for a full table, such as 16 entries at 4 bits.
    if (colours == 0 && bitCount <= 8) colours = 1u << bitCount;
    if (bitCount > 8) colours = 0;
    LayeredImage image;
    image.width = width;
    image.height = rows;
    image.bitCount = bitCount;
    const std::size_t tableAt = headerSize;
    // Entries are blue, green, red and a reserved byte, which the mask clears: 10 20 30 FF (hex)
    // becomes 0x302010. A table cut short by the end of the data gives fewer colours.
    for (std::uint32_t i = 0; i < colours && tableAt + 4 * i + 4 <= dib.size(); ++i)
        image.colours.push_back(U32At(dib, tableAt + 4 * i) & 0xFFFFFF);
    image.declaredColourCount = std::uint32_t(image.colours.size());
    // Bitmap rows are padded to four bytes, layered rows only to whole bytes. Five pixels at 24
    // bits have a stride of 16 and 15 row bytes, so one byte per row is dropped.
    const std::size_t stride = (std::size_t(width) * bitCount + 31) / 32 * 4;
    const std::size_t pixelsAt = tableAt + 4 * std::size_t(colours);
    const std::size_t rowBytes = LayeredRowBytes(width, bitCount);
    std::vector<std::uint8_t> topDown;
    for (int y = 0; y < rows; ++y) {
        // A positive height means the bottom row is stored first: with 3 rows, y = 0 reads memory
        // row 2. A negative height means the rows are already top-down.
        const std::size_t memoryRow = height < 0 ? std::size_t(y) : std::size_t(rows - 1 - y);
        const std::size_t from = pixelsAt + memoryRow * stride;
        // Tests rowBytes, not stride, so a file that lacks just the last row's padding is
        // accepted.
        if (from + rowBytes > dib.size()) throw std::invalid_argument("the bitmap's pixels are cut short");
        topDown.insert(topDown.end(), dib.begin() + long(from), dib.begin() + long(from + rowBytes));
    }
    const bool runCoded = bitCount == 8 || bitCount == 16 || bitCount == 24;
    LayeredChunk chunk = WholeImageChunk(runCoded ? "BMPC" : "BMP ", width, rows);
    // EncodeRuns is given the pixel size in bytes, 1 to 3 here; at 1 and 4 bits the division would
    // give 0.
    chunk.data = runCoded ? EncodeRuns(topDown, bitCount / 8) : std::move(topDown);
    image.frames.push_back(LayeredFrame{true, {std::move(chunk)}, {}, {}});
    return image;
}

}  // namespace docwriter
