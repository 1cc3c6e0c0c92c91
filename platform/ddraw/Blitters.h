// The pixel loops behind Blt and BltFast. They work on raw rows of one pixel
// size (1 to 4 bytes); the callers have checked formats and rectangles, and
// source and destination do not overlap.
#pragma once

#include <cstdint>

namespace platform::ddraw {

struct PixelBlock {
    uint8_t* pixels;  // the top-left pixel of the block
    int pitch;        // bytes from one row to the next
    int width;
    int height;
};

struct ConstPixelBlock {
    const uint8_t* pixels;
    int pitch;
    int width;
    int height;
};

struct BlitKey {
    bool enabled = false;
    uint32_t value = 0;  // compared under the format's key mask, already applied
};

// Copies `src` onto `dst`, skipping source pixels equal to the key. When the
// sizes differ, destination pixel (i, j) takes source pixel
// (floor(i * sw / dw), floor(j * sh / dh)).
void BlitPixels(const PixelBlock& dst, const ConstPixelBlock& src, int bytesPerPixel, BlitKey key);
void FillPixels(const PixelBlock& dst, int bytesPerPixel, uint32_t value);

// The stretching half of BlitPixels (StretchBlits.cpp).
void StretchPixels(const PixelBlock& dst, const ConstPixelBlock& src, int bytesPerPixel, BlitKey key);

}  // namespace platform::ddraw
