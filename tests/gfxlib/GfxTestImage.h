// A 24-bit top-down DIB section and a TQGfxDC over it (and optionally an
// alpha section), for pixel checks of drawing.
#pragma once

#include <memory>

#include "GfxLib/TQDIBSection.h"
#include "GfxLib/TQGfxDC.h"

struct GfxTestImage {
    GfxTestImage(int width, int height, bool withAlpha)
        : colour(width, -height, 24, nullptr), alpha(withAlpha ? std::make_unique<TQDIBSection>(width, -height, 24, nullptr) : nullptr),
          dc(colour.GetDC(), alpha ? alpha->GetDC() : nullptr) {
        Fill(colour, RGB(0, 0, 0));
        if (alpha) Fill(*alpha, RGB(0, 0, 0));
    }

    static void Fill(TQDIBSection& s, COLORREF c) {
        const BITMAPINFOHEADER& h = s.GetInfo()->bmiHeader;
        for (int y = 0; y < -h.biHeight; ++y)
            for (int x = 0; x < h.biWidth; ++x) SetPixel(s.GetDC(), x, y, c);
    }
    COLORREF At(int x, int y) const { return GetPixel(colour.GetDC(), x, y); }
    COLORREF AlphaAt(int x, int y) const { return GetPixel(alpha->GetDC(), x, y); }
    // Pixels of `which` equal to `c` within [0, w) x [0, h).
    int Count(bool ofAlpha, COLORREF c) const {
        const TQDIBSection& s = ofAlpha ? *alpha : colour;
        const BITMAPINFOHEADER& h = s.GetInfo()->bmiHeader;
        int n = 0;
        for (int y = 0; y < -h.biHeight; ++y)
            for (int x = 0; x < h.biWidth; ++x) n += GetPixel(s.GetDC(), x, y) == c;
        return n;
    }

    TQDIBSection colour;
    std::unique_ptr<TQDIBSection> alpha;
    TQGfxDC dc;
};
