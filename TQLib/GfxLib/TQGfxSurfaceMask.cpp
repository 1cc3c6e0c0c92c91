// The surface operations that write pixels of the mask or of the surface
// itself directly, for the blitters and the resource loader.
#include <cstring>

#include "GfxLib/TQAlphaSurface.h"
#include "GfxLib/TQGfxSurface.h"
#include "GfxLib/TQGfxSurfaceDib.h"
#include "GfxLib/TQGfxSurfaceScopes.h"

namespace {

// Bits x0..x1 - 1 of a row of a 1-bit plane, the leftmost pixel in the top
// bit, whole bytes at once where the run covers them.
void FillBitRun(uint8_t* row, LONG x0, LONG x1, bool set) {
    // Changes only the given bits of the byte, so neighbouring pixels outside the run keep their
    // values.
    auto writeBits = [row, set](LONG byte, uint8_t bits) {
        row[byte] = set ? uint8_t(row[byte] | bits) : uint8_t(row[byte] & ~bits);
    };
    LONG x = x0;
    // For a run from 3 to 21, bits 3 to 7 are written singly, byte 1 is filled at once, and bits
    // 16 to 20 are written singly by the last loop.
    for (; x < x1 && x % 8 != 0; ++x) writeBits(x / 8, uint8_t(0x80 >> (x % 8)));
    const LONG wholeBytes = (x1 - x) / 8;
    if (wholeBytes > 0) {
        std::memset(row + x / 8, set ? 0xFF : 0x00, size_t(wholeBytes));
        x += wholeBytes * 8;
    }
    for (; x < x1; ++x) writeBits(x / 8, uint8_t(0x80 >> (x % 8)));
}

bool MaskBit(const TQGfxSurfaceDib& mask, LONG x, LONG y) {
    // Column 10 lies in byte 1 and is shifted down by 5, as the leftmost pixel is the top bit.
    const LONG column = x - mask.rect.left;
    const uint8_t byte = mask.bits[(y - mask.rect.top) * mask.format.pitch + column / 8];
    return (byte >> (7 - column % 8)) & 1;
}

void WritePixel(const TQGfxSurfaceDib& pixels, LONG x, LONG y, uint32_t colour) {
    uint8_t* p = pixels.PixelAddress(x, y);
    switch (pixels.format.bitsPerPixel) {
        case 4: {
            // Two pixels share a byte, the left one in the high nibble; the other nibble is kept.
            const bool high = (x - pixels.rect.left) % 2 == 0;
            const uint8_t nibble = colour & 0x0F;
            *p = high ? uint8_t((*p & 0x0F) | (nibble << 4)) : uint8_t((*p & 0xF0) | nibble);
            break;
        }
        case 8:
            *p = uint8_t(colour);
            break;
        // The colour has red in its low byte, the pixel has blue in its low bits: pure red
        // 0x0000FF becomes 0x7C00.
        case 16: {
            // 5-5-5 whatever the surface's masks: the images this serves
            // are DIBs made from BI_RGB headers.
            const uint16_t pixel = uint16_t(((colour >> 19) & 0x1F) | (((colour >> 11) & 0x1F) << 5) |
                                            (((colour >> 3) & 0x1F) << 10));
            std::memcpy(p, &pixel, sizeof(pixel));
            break;
        }
        case 24:
            // Stored blue, green, red, the reverse of the colour value's byte order.
            p[0] = uint8_t(colour >> 16), p[1] = uint8_t(colour >> 8), p[2] = uint8_t(colour);
            break;
        default:
            break;
    }
}

}  // namespace

void TQGfxSurface::ClearMask(const RECT& rect, uint8_t value) {
    if ((m_blitMode != kBitMask && m_blitMode != kAlphaMask) || !m_mask) return;
    // The mask is locked over the extent only, so clipping to it keeps the writes inside the
    // locked rows.
    const RECT area = TQIntersectRects(rect, m_extent);
    if (TQIsRectEmpty(area)) return;
    TQMaskLock lock(m_mask.Get(), m_extent);
    const TQGfxSurfaceDib* mask = lock.Get();
    if (mask == nullptr) return;
    // Columns count from the left edge of the locked rectangle, because that is where bits points.
    const LONG x0 = area.left - mask->rect.left;
    const LONG x1 = area.right - mask->rect.left;
    for (LONG y = area.top; y < area.bottom; ++y) {
        uint8_t* row = mask->bits + (y - mask->rect.top) * mask->format.pitch;
        if (mask->format.bitsPerPixel == 1) FillBitRun(row, x0, x1, value != 0);
        if (mask->format.bitsPerPixel == 8) std::memset(row + x0, value, size_t(x1 - x0));
    }
}

void TQGfxSurface::FillWhereMask(uint32_t colour, int maskValue) {
    if (!m_mask || TQIsRectEmpty(m_extent)) return;
    // Locked before the surface, so a refused mask leaves nothing to undo; if the surface refuses,
    // the scope still gives the mask back.
    TQMaskLock maskLock(m_mask.Get(), m_extent);
    const TQGfxSurfaceDib* mask = maskLock.Get();
    if (mask == nullptr) return;
    const TQGfxSurfaceDib* pixels = Lock(0);
    if (pixels == nullptr) return;
    // Both locks are addressed in surface coordinates; MaskBit and WritePixel each subtract the
    // corner of their own locked rectangle.
    for (LONG y = m_extent.top; y < m_extent.bottom; ++y)
        for (LONG x = m_extent.left; x < m_extent.right; ++x)
            if (int(MaskBit(*mask, x, y)) == maskValue) WritePixel(*pixels, x, y, colour);
    // Reached only after Lock succeeded, and runs before the mask lock ends.
    Unlock();
}
