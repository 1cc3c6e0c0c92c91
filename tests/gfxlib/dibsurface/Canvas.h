// A DIB surface locked for pattern fills, with its pixels read back as
// values: 0xRRGGBB at 24 and 32 bits (the top byte too at 32), the word
// at 15 and 16, the index at 8.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "GfxLib/TQDIBSurface.h"
#include "GfxLib/TQGfxSurfaceDib.h"
#include "GfxLib/TQPatternFill.h"

namespace dib_test {

// A bottom-up BI_RGB header, as images carry them.
inline BITMAPINFO ImageHeader(LONG width, LONG height, WORD bitCount) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bitCount;
    return info;
}

class Canvas {
   public:
    // Made by Initialise at `depth`; 15 makes a 16-bit surface from a
    // BI_RGB header, which is 5-5-5.
    Canvas(int depth, int width, int height) : m_surface(nullptr, nullptr) {
        bool made = false;
        if (depth == 15) {
            const BITMAPINFO header = ImageHeader(width, height, 16);
            made = m_surface.CreateFromHeader(&header);
        } else {
            m_surface.SetBitsPerPixel(depth);
            made = m_surface.Initialise(RECT{0, 0, width, height});
        }
        EXPECT_TRUE(made);
        m_lock = m_surface.Lock(0);
        EXPECT_NE(m_lock, nullptr);
    }
    ~Canvas() {
        if (m_lock != nullptr) m_surface.Unlock();
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    TQGfxSurfaceDib* Lock() const { return m_lock; }
    TQDIBSurface& Surface() { return m_surface; }
    RECT Whole() const { return m_lock->rect; }

    void Fill(int type, const std::vector<COLORREF>& colours, const RECT* clip = nullptr,
              TQPalette* palette = nullptr) {
        const RECT whole = Whole();
        FillPattern(m_lock, &whole, type, colours.data(), int(colours.size()), palette, clip);
    }

    // Every byte of the pixels set to `value`.
    void Paint(uint8_t value) {
        const int rows = m_lock->rect.bottom - m_lock->rect.top;
        std::memset(m_lock->bits, value, size_t(m_lock->format.pitch) * rows);
    }

    uint32_t Pixel(int x, int y) const {
        const uint8_t* p = m_lock->PixelAddress(x, y);
        switch (m_lock->format.bitsPerPixel) {
            case 8:
                return p[0];
            case 16:
                return uint32_t(p[0] | p[1] << 8);
            case 24:
                return uint32_t(p[0] | p[1] << 8 | p[2] << 16);
            default:
                return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
        }
    }

    std::vector<uint32_t> RowOf(int y) const {
        std::vector<uint32_t> row;
        for (LONG x = m_lock->rect.left; x < m_lock->rect.right; ++x) row.push_back(Pixel(int(x), y));
        return row;
    }

   private:
    TQDIBSurface m_surface;
    TQGfxSurfaceDib* m_lock = nullptr;
};

// 0xRRGGBB of a colour value.
constexpr uint32_t Rgb(COLORREF colour) {
    return uint32_t(GetRValue(colour)) << 16 | uint32_t(GetGValue(colour)) << 8 | GetBValue(colour);
}

// The grey of ramp entry `index` between black and white.
constexpr uint32_t GreyOfEntry(int index) {
    const uint32_t level = uint32_t(255 * index / 999);
    return level << 16 | level << 8 | level;
}

inline const std::vector<COLORREF> kBlackToWhite{RGB(0, 0, 0), RGB(255, 255, 255)};

}  // namespace dib_test
