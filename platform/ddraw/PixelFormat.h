// The pixel formats a surface can have: 8-bit palette indices, 5-5-5 and
// 5-6-5 in 16 bits, packed 24-bit and 32-bit 0x00RRGGBB.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/DDraw.h"

namespace platform::ddraw {

struct PixelFormat {
    int bitsPerPixel = 32;  // 8, 16, 24 or 32
    uint32_t redMask = 0;   // zero for palette indices
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;

    bool IsIndexed() const { return bitsPerPixel == 8; }
    int BytesPerPixel() const { return bitsPerPixel / 8; }
    // The bits a colour key compares: the whole pixel, except the unused top
    // byte of 32-bit pixels.
    uint32_t KeyMask() const { return bitsPerPixel >= 24 ? 0x00FFFFFFu : (1u << bitsPerPixel) - 1u; }
    bool operator==(const PixelFormat&) const = default;
};

inline constexpr PixelFormat kIndexed8{8, 0, 0, 0};
inline constexpr PixelFormat kRgb555{16, 0x7C00, 0x03E0, 0x001F};
inline constexpr PixelFormat kRgb565{16, 0xF800, 0x07E0, 0x001F};
inline constexpr PixelFormat kRgb24{24, 0xFF0000, 0x00FF00, 0x0000FF};
inline constexpr PixelFormat kRgb32{32, 0xFF0000, 0x00FF00, 0x0000FF};

// The format of a display depth as modes are written: 8, 15, 16, 24, 32.
std::optional<PixelFormat> FormatOfDepth(int depth);
// The format a caller describes; nothing for one we do not offer.
std::optional<PixelFormat> FormatFromDescription(const DDPIXELFORMAT& description);
DDPIXELFORMAT DescriptionOf(const PixelFormat& format);

// Row bytes rounded up to a multiple of 4, as DIBs lay rows out.
inline int PitchOf(int width, const PixelFormat& format) { return (width * format.BytesPerPixel() + 3) & ~3; }

}  // namespace platform::ddraw
