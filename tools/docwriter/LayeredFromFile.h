// Layered images made from image files, as `zel pack` stores them: one key
// frame that draws the whole picture in a single chunk.
#pragma once

#include <cstdint>
#include <vector>

#include "docwriter/LayeredImage.h"

namespace docwriter {

// A 24-bit image whose frame is one "BJPG" chunk holding the file. Throws
// std::invalid_argument, saying why, for a file that is not a JPEG of 8-bit
// samples with one or three components (the player refuses others), or
// whose size does not fit a chunk's 16-bit rectangle.
LayeredImage LayeredImageOfJpeg(const std::vector<std::uint8_t>& file);

// The bitmap's own depth and colour table; its pixels run-coded ("BMPC") at
// 8, 16 and 24 bits and raw ("BMP ") at 1, 4 and 32. Throws
// std::invalid_argument for a file PackedDibOfBitmap refuses, and for
// compressed or bit-field bitmaps.
LayeredImage LayeredImageOfBitmap(const std::vector<std::uint8_t>& file);

}  // namespace docwriter
