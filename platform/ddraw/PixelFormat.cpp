/*
 * Translates between display depths, DirectDraw pixel format descriptions and the formats offered
 * here, so that a description made from one of these formats is accepted again and gives the same
 * format.
 */
#include "ddraw/PixelFormat.h"

namespace platform::ddraw {

std::optional<PixelFormat> FormatOfDepth(int depth) {
    switch (depth) {
    case 8: return kIndexed8;
    case 15: return kRgb555;
    case 16: return kRgb565;
    case 24: return kRgb24;
    case 32: return kRgb32;
    default: return std::nullopt;
    }
}

std::optional<PixelFormat> FormatFromDescription(const DDPIXELFORMAT& d) {
    // Tested before DDPF_RGB because an 8-bit description from DescriptionOf carries both flags.
    if (d.dwFlags & DDPF_PALETTEINDEXED8) {
        if (d.dwRGBBitCount != 8) return std::nullopt;
        return kIndexed8;
    }
    if (!(d.dwFlags & DDPF_RGB)) return std::nullopt;
    for (const PixelFormat& f : {kRgb555, kRgb565, kRgb24, kRgb32}) {
        // The bit count alone cannot tell 5-5-5 from 5-6-5, as both have 16, so the masks must
        // match exactly.
        if (d.dwRGBBitCount == DWORD(f.bitsPerPixel) && d.dwRBitMask == f.redMask && d.dwGBitMask == f.greenMask &&
            d.dwBBitMask == f.blueMask)
            return f;
    }
    return std::nullopt;
}

DDPIXELFORMAT DescriptionOf(const PixelFormat& f) {
    DDPIXELFORMAT d{};
    d.dwSize = sizeof(DDPIXELFORMAT);
    d.dwFlags = f.IsIndexed() ? DDPF_PALETTEINDEXED8 | DDPF_RGB : DDPF_RGB;
    d.dwRGBBitCount = DWORD(f.bitsPerPixel);
    d.dwRBitMask = f.redMask;
    d.dwGBitMask = f.greenMask;
    d.dwBBitMask = f.blueMask;
    return d;
}

}  // namespace platform::ddraw
