// A surface's pixels. They live in a top-down DIB section, so a GDI device
// context over the same bitmap draws into exactly the bytes Lock hands out.
#pragma once

#include <cstdint>
#include <memory>

#include "ddraw/PixelFormat.h"
#include "platform/WinGdi.h"

namespace platform::ddraw {

class PixelBuffer {
public:
    // Zero-filled pixels; null when the bitmap cannot be made.
    static std::unique_ptr<PixelBuffer> Create(int width, int height, const PixelFormat& format);
    ~PixelBuffer();
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Pitch() const { return pitch_; }
    const PixelFormat& Format() const { return format_; }
    uint8_t* Row(int y) { return bits_ + size_t(y) * size_t(pitch_); }
    const uint8_t* Row(int y) const { return bits_ + size_t(y) * size_t(pitch_); }
    uint8_t* Pixel(int x, int y) { return Row(y) + size_t(x) * size_t(format_.BytesPerPixel()); }
    HBITMAP Bitmap() const { return bitmap_; }

private:
    PixelBuffer() = default;
    HBITMAP bitmap_ = nullptr;
    uint8_t* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int pitch_ = 0;
    PixelFormat format_;
};

}  // namespace platform::ddraw
