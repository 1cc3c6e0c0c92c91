// Blt and BltFast. No clipper is ever attached, so both rectangles must lie
// inside their surfaces, and source and destination must share one pixel
// format: nothing is converted (8-bit blits copy palette indices).
#include <cstring>
#include <vector>

#include "ddraw/Blitters.h"
#include "ddraw/Surface.h"

namespace platform::ddraw {

namespace {

PixelBlock BlockOf(PixelBuffer& buffer, const RECT& r) {
    return PixelBlock{buffer.Pixel(r.left, r.top), buffer.Pitch(), r.right - r.left, r.bottom - r.top};
}

// The comparisons are strict, so rectangles that only share an edge, such as columns 0 to 10 and
// 10 to 20, do not overlap.
bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A private copy of the source rows, for blits within one surface whose
// rectangles overlap.
std::vector<uint8_t> CopyOfBlock(const PixelBlock& block, int bytesPerPixel) {
    // The copy is packed, so its pitch is the row's byte count; BlitFrom works out the same value
    // for the blit.
    size_t rowBytes = size_t(block.width) * size_t(bytesPerPixel);
    std::vector<uint8_t> copy(rowBytes * size_t(block.height));
    for (int y = 0; y < block.height; ++y)
        std::memcpy(copy.data() + rowBytes * size_t(y), block.pixels + size_t(y) * block.pitch, rowBytes);
    return copy;
}

}  // namespace

HRESULT Surface::BlitFrom(const RECT& dstArea, Surface& src, const RECT& srcArea, bool keyed) {
    if (chain_->lost || src.chain_->lost) return DDERR_SURFACELOST;
    // Equality covers the masks too, so a 5-5-5 surface cannot be copied to a 5-6-5 one although
    // both take 2 bytes a pixel.
    if (!(Format() == src.Format())) return DDERR_INVALIDPIXELFORMAT;
    if (!RectInside(dstArea, Buffer()) || !RectInside(srcArea, src.Buffer())) return DDERR_INVALIDRECT;
    BlitKey key;
    if (keyed) {
        if (!src.sourceKey_) return DDERR_NOCOLORKEY;
        key.enabled = true;
        // The key is cut to the bits that count in a comparison: for 32-bit pixels 0xFF00FF00
        // becomes 0x0000FF00.
        key.value = src.sourceKey_->dwColorSpaceLowValue & Format().KeyMask();
    }
    int bytes = Format().BytesPerPixel();
    PixelBlock dst = BlockOf(Buffer(), dstArea);
    PixelBlock from = BlockOf(src.Buffer(), srcArea);
    // Buffers are compared, not surface objects, because flips move buffers between objects. A
    // direct copy could overwrite source pixels before they are read.
    if (&src.Buffer() == &Buffer() && Overlap(dstArea, srcArea)) {
        std::vector<uint8_t> copy = CopyOfBlock(from, bytes);
        int pitch = from.width * bytes;
        BlitPixels(dst, ConstPixelBlock{copy.data(), pitch, from.width, from.height}, bytes, key);
        return DD_OK;
    }
    BlitPixels(dst, ConstPixelBlock{from.pixels, from.pitch, from.width, from.height}, bytes, key);
    return DD_OK;
}

HRESULT Surface::Blt(RECT* dstRect, IDirectDrawSurface2* src, RECT* srcRect, DWORD flags, DDBLTFX* fx) {
    RECT dstArea = dstRect ? *dstRect : WholeRect(Buffer());
    // A fill returns before the source is looked at, so src may be null.
    if (flags & DDBLT_COLORFILL) {
        if (!fx || fx->dwSize != sizeof(DDBLTFX)) return DDERR_INVALIDPARAMS;
        if (chain_->lost) return DDERR_SURFACELOST;
        if (!RectInside(dstArea, Buffer())) return DDERR_INVALIDRECT;
        // Fills keep the top byte of 32-bit pixels, unlike KeyMask. That depth has its own case
        // because shifting a 32-bit 1 by 32 is undefined. An 8-bit fill with 0x1FF writes 0xFF.
        uint32_t mask = Format().bitsPerPixel == 32 ? 0xFFFFFFFFu : (1u << Format().bitsPerPixel) - 1u;
        FillPixels(BlockOf(Buffer(), dstArea), Format().BytesPerPixel(), fx->dwFillColor & mask);
        return DD_OK;
    }
    Surface* source = src ? AsSurface(src) : nullptr;
    if (!source) return DDERR_INVALIDPARAMS;
    RECT srcArea = srcRect ? *srcRect : WholeRect(source->Buffer());
    return BlitFrom(dstArea, *source, srcArea, (flags & DDBLT_KEYSRC) != 0);
}

HRESULT Surface::BltFast(DWORD x, DWORD y, IDirectDrawSurface2* src, RECT* srcRect, DWORD trans) {
    Surface* source = src ? AsSurface(src) : nullptr;
    if (!source) return DDERR_INVALIDPARAMS;
    if (trans & DDBLTFAST_DESTCOLORKEY) return DDERR_UNSUPPORTED;
    RECT srcArea = srcRect ? *srcRect : WholeRect(source->Buffer());
    // Turns away huge unsigned positions before the conversion to LONG, where 0xFFFFFFFF would
    // become -1; the exact fit is tested by RectInside in BlitFrom.
    if (x > DWORD(source->Buffer().Width()) + DWORD(Buffer().Width()) || y > DWORD(Buffer().Height()))
        return DDERR_INVALIDRECT;
    LONG left = LONG(x), top = LONG(y);
    // The destination takes the source rectangle's size, so this path does not stretch.
    RECT dstArea{left, top, left + (srcArea.right - srcArea.left), top + (srcArea.bottom - srcArea.top)};
    return BlitFrom(dstArea, *source, srcArea, (trans & DDBLTFAST_SRCCOLORKEY) != 0);
}

}  // namespace platform::ddraw
