/*
 * Turns a key colour into a mask by testing each pixel that both planes hold. The surface method
 * locks the mask and the pixels and passes its palette's table to the free function. That builds
 * one matcher for the whole area, which settles at the start whether pixels are compared as raw
 * values or channel by channel, and then writes every mask element, matched or not.
 */
#include "GfxLib/effects/TQMaskFromColour.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "GfxLib/TQAlphaSurface.h"
#include "GfxLib/TQColour.h"
#include "GfxLib/TQGfxRect.h"
#include "GfxLib/TQGfxSurface.h"
#include "GfxLib/TQGfxSurfaceDib.h"
#include "GfxLib/TQGfxSurfaceScopes.h"
#include "GfxLib/TQPalette.h"

namespace {

struct Rgb {
    int red, green, blue;
};

struct ColourTable {
    const RGBQUAD* colours;
    int count;
    // The null and range checks let callers pass any pixel value; an empty result means no match
    // further on.
    std::optional<Rgb> Entry(uint32_t index) const {
        if (colours == nullptr || index >= uint32_t(count)) return std::nullopt;
        const RGBQUAD& e = colours[index];
        return Rgb{e.rgbRed, e.rgbGreen, e.rgbBlue};
    }
};

// The bytes land in the low end of a zeroed word, so three bytes of a 24-bit pixel read as blue,
// green and red from the bottom up, with 0 on top. At most four bytes fit.
uint32_t LoadPixel(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    std::memcpy(&v, p, size_t(bytes));
    return v;
}

// The pixel's red, green and blue as the range test reads them.
std::optional<Rgb> ChannelsOf(uint32_t pixel, int depth, const ColourTable& table) {
    switch (depth) {
        case 8: return table.Entry(pixel);
        // Fields are shifted up without filling the low bits, so a full 5-bit field reads 248 and
        // a full 6-bit one 252. A key of 255 thus needs a tolerance of 7 to reach a full 5-bit
        // field.
        case 15: return Rgb{int((pixel >> 10) & 0x1F) << 3, int((pixel >> 5) & 0x1F) << 3, int(pixel & 0x1F) << 3};
        case 16: return Rgb{int((pixel >> 11) & 0x1F) << 3, int((pixel >> 5) & 0x3F) << 2, int(pixel & 0x1F) << 3};
        // The top byte of a 32-bit pixel is ignored here, whereas the exact test compares it too.
        default: return Rgb{int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)};
    }
}

class Matcher {
public:
    Matcher(const TQGfxSurfaceDib& pixels, const ColourTable& table, uint32_t colour, int tolerance)
        : m_depth(pixels.format.GetEffectiveBitsPerPixel()), m_table(table) {
        // An RGB colour on 8-bit pixels cannot be compared with an index, so it takes the range
        // test even at tolerance 0 and then matches every index whose table entry has that very
        // colour.
        m_exact = tolerance <= 0 && !(m_depth == 8 && !TQIsPaletteIndex(colour));
        if (m_exact) {
            m_key = m_depth == 8 ? (colour & 0xFF) : pixels.format.PixelFromColour(colour);
            return;
        }
        const std::optional<Rgb> centre =
            TQIsPaletteIndex(colour) ? table.Entry(colour & 0xFF)
                                     : Rgb{GetRValue(colour), GetGValue(colour), GetBValue(colour)};
        // With neither flag set, Matches is false for every pixel and the whole mask becomes
        // opaque.
        if (!centre) return;  // nothing matches
        const int t = std::min(tolerance, 255);
        // Clamped to the channel range: red 200 with a tolerance of 100 accepts 100 to 255.
        m_low = Rgb{std::max(centre->red - t, 0), std::max(centre->green - t, 0), std::max(centre->blue - t, 0)};
        m_high = Rgb{std::min(centre->red + t, 255), std::min(centre->green + t, 255), std::min(centre->blue + t, 255)};
        m_hasRange = true;
    }

    bool Matches(uint32_t pixel) const {
        if (m_exact) return pixel == m_key;
        if (!m_hasRange) return false;
        const std::optional<Rgb> c = ChannelsOf(pixel, m_depth, m_table);
        return c && Within(c->red, m_low.red, m_high.red) && Within(c->green, m_low.green, m_high.green) &&
               Within(c->blue, m_low.blue, m_high.blue);
    }

private:
    static bool Within(int v, int low, int high) { return v >= low && v <= high; }

    int m_depth;
    ColourTable m_table;
    bool m_exact = false;
    uint32_t m_key = 0;
    bool m_hasRange = false;
    Rgb m_low{0, 0, 0};
    Rgb m_high{0, 0, 0};
};

void WriteMask(const TQGfxSurfaceDib& mask, LONG x, LONG y, bool opaque) {
    uint8_t* p = mask.PixelAddress(x, y);
    if (mask.format.bitsPerPixel == 8) {
        *p = opaque ? 255 : 0;
        return;
    }
    // Column 10 gives 0x80 >> 2 = 0x20 in the second byte. The other seven bits belong to
    // neighbouring pixels and must be kept.
    const uint8_t bit = uint8_t(0x80 >> ((x - mask.rect.left) % 8));
    *p = opaque ? uint8_t(*p | bit) : uint8_t(*p & ~bit);
}

}  // namespace

void TQMaskFromColour(const TQGfxSurfaceDib& pixels, const TQGfxSurfaceDib& mask, const RGBQUAD* colourTable,
                      int colourCount, uint32_t colour, int tolerance) {
    const int depth = pixels.format.GetEffectiveBitsPerPixel();
    if (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32) return;
    if (mask.format.bitsPerPixel != 1 && mask.format.bitsPerPixel != 8) return;
    const Matcher matcher(pixels, ColourTable{colourTable, colourCount}, colour, tolerance);
    // The effective depth would not do here: 15 / 8 is 1, though such a pixel fills two bytes.
    const int bytes = pixels.format.bitsPerPixel / 8;
    const RECT area = TQIntersectRects(pixels.rect, mask.rect);
    for (LONG y = area.top; y < area.bottom; ++y)
        for (LONG x = area.left; x < area.right; ++x)
            WriteMask(mask, x, y, !matcher.Matches(LoadPixel(pixels.PixelAddress(x, y), bytes)));
}

void TQGfxSurface::MaskFromColour(uint32_t colour, int tolerance) {
    if ((m_blitMode != kBitMask && m_blitMode != kAlphaMask) || !m_mask || TQIsRectEmpty(m_extent)) return;
    TQMaskLock mask(m_mask.Get(), m_extent);
    if (mask.Get() == nullptr) return;
    TQSurfaceLock pixels(*this);
    if (!pixels) return;
    const TQPalette* palette = GetPalette();
    // Without a valid palette an index colour at tolerance 0 still works on 8-bit pixels, as it
    // needs no table; a range test on them matches nothing.
    const bool hasTable = palette != nullptr && palette->IsValid();
    TQMaskFromColour(*pixels.Get(), *mask.Get(), hasTable ? palette->GetColourTable() : nullptr,
                     hasTable ? palette->GetCount() : 0, colour, tolerance);
}
