// Thrown by a blitter asked to draw onto a pixel depth it has no routines
// for; like any exception out of a frame it ends the show.
#pragma once

#include <cstdint>

class TQBlitDepthException {
public:
    explicit TQBlitDepthException(int32_t bitsPerPixel) : m_bitsPerPixel(bitsPerPixel) {}
    int32_t GetBitsPerPixel() const { return m_bitsPerPixel; }

private:
    int32_t m_bitsPerPixel;
};
