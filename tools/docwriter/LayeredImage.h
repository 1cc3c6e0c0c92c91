// The stream of a layered-image resource: "VSKI", then "HDR " with the
// frame count, transparency, tolerance and a bitmap header with its colour
// table, then "INDX" with one entry per frame (bit 31 for a key frame, the
// rest the frame's offset after the index), then the frames: "FRAM", its
// length, "FHDR" with the chunk count, and the chunks (tag, length,
// rectangle, data).
//
// Every count and length is written from what the description holds unless
// a declared value replaces it, so that malformed streams can be written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace docwriter {

inline constexpr std::uint32_t kLayeredOpaque = 0xFFFFFFFF;
inline constexpr std::uint32_t kLayeredOneBitMask = 0x10000000;
inline constexpr std::uint32_t kLayeredEightBitAlpha = 0x80000000;

struct LayeredChunk {
    std::string tag;  // four characters: "BMP ", "BMPC", "BJPG", "ALP1", "ALP8", "ALU1", "ALU8"
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
    std::vector<std::uint8_t> data;
    std::optional<std::uint32_t> declaredLength;  // in place of 8 + data size
};

struct LayeredFrame {
    bool keyFrame = true;
    std::vector<LayeredChunk> chunks;
    std::optional<std::uint32_t> declaredChunkCount;
    std::optional<std::uint32_t> declaredLength;  // in place of 16 + the chunks' bytes
};

struct LayeredImage {
    std::int32_t width = 1;
    std::int32_t height = 1;  // as stored: the decoder takes its absolute value
    std::uint16_t bitCount = 24;
    std::vector<std::uint32_t> colours;  // 0x00RRGGBB, written as the colour table
    std::optional<std::uint32_t> declaredColourCount;  // biClrUsed in place of colours.size()
    std::uint32_t transparency = kLayeredOpaque;
    std::uint32_t tolerance = 0;
    std::vector<LayeredFrame> frames;
    std::optional<std::int32_t> declaredFrameCount;
    std::optional<std::uint32_t> declaredIndexLength;
};

std::vector<std::uint8_t> EncodeLayeredImage(const LayeredImage& image);

// Bytes of rows of `bitCount`-bit values, `width` a row, top row first, as
// raw chunks hold them: ((width x bitCount) + 7) / 8 bytes a row.
std::size_t LayeredRowBytes(int width, int bitCount);

}  // namespace docwriter
