// Layered images written by the document writer and loaded by the decoder,
// with short ways to make the chunks the tests need.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GfxLib/layered/TQLayeredImage.h"
#include "docwriter/LayeredImage.h"
#include "docwriter/RunCoding.h"

namespace layered_test {

inline docwriter::LayeredChunk Chunk(const char* tag, int left, int top, int right, int bottom,
                                     std::vector<uint8_t> data) {
    docwriter::LayeredChunk chunk;
    chunk.tag = tag;
    chunk.left = int16_t(left);
    chunk.top = int16_t(top);
    chunk.right = int16_t(right);
    chunk.bottom = int16_t(bottom);
    chunk.data = std::move(data);
    return chunk;
}

inline docwriter::LayeredFrame Frame(std::vector<docwriter::LayeredChunk> chunks, bool key = false) {
    docwriter::LayeredFrame frame;
    frame.keyFrame = key;
    frame.chunks = std::move(chunks);
    return frame;
}

// An 8-bit grey-ramp image (index i is grey i), so that indices read as
// themselves.
inline docwriter::LayeredImage Indexed(int width, int height, std::vector<docwriter::LayeredFrame> frames) {
    docwriter::LayeredImage image;
    image.width = width;
    image.height = height;
    image.bitCount = 8;
    for (uint32_t i = 0; i < 256; ++i) image.colours.push_back(i * 0x010101);
    image.frames = std::move(frames);
    return image;
}

inline bool Load(TQLayeredImage& decoder, const docwriter::LayeredImage& image) {
    const std::vector<uint8_t> stream = docwriter::EncodeLayeredImage(image);
    return decoder.Load(stream.data(), stream.size());
}

// Row y of an 8-bit target, `count` pixels from the left.
inline std::vector<int> Row(const TQLayeredTarget& target, int y, int count) {
    std::vector<int> row;
    for (int x = 0; x < count; ++x) row.push_back(target.PixelRow(y)[x]);
    return row;
}

inline bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::string Describe(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

}  // namespace layered_test
