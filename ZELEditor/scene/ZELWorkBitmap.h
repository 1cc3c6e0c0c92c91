// A 24-bit bitmap that a frame draws into at natural size before the
// rotated stretch-dither blit turns it onto the real target, with a drawing
// context on it and the bitmap seen as an image. Its size comes from stored
// numbers, so a size that is empty or too large makes no bitmap.
#pragma once

#include <cstdint>

#include "GfxLib/TQDIBSection.h"
#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQMaskDIBBuffer.h"
#include "foundation/TQAutoPtr.h"

class ZELWorkBitmap {
public:
    static constexpr int32_t kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = int64_t(16) * 1024 * 1024;

    // Filled with `fill`.
    ZELWorkBitmap(int32_t width, int32_t height, uint32_t fill);
    ZELWorkBitmap(const ZELWorkBitmap&) = delete;
    ZELWorkBitmap& operator=(const ZELWorkBitmap&) = delete;

    bool IsValid() const { return m_dc.Get() != nullptr; }
    TQGfxDC& GetDC() const { return *m_dc.Get(); }
    const TQMaskDIBBuffer& GetImage() const { return m_image; }
    RECT GetRect() const { return RECT{0, 0, m_width, m_height}; }

    static bool SizeFits(int32_t width, int32_t height) {
        return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
               int64_t(width) * height <= kMaxPixels;
    }

private:
    int32_t m_width;
    int32_t m_height;
    TQAutoPtr<TQDIBSection> m_section;
    TQAutoPtr<TQGfxDC> m_dc;
    TQMaskDIBBuffer m_image;
};
