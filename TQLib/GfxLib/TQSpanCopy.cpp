/*
 * Copies source pixels of a row piece unchanged, testing a key or mask bit first where asked. The
 * Pixel type given to each template sets how many bytes are read and written, so source and
 * destination must have the same pixel size. ForEachPixel does the walking except in TQSpanCopy24,
 * which has its own loops.
 */
#include "TQSpanCopy.h"

#include <bit>

#include "TQSpanPixels.h"

using namespace tqspan;

namespace {

template <class P>
void Copy(const TQSpanContext& c) {
    ForEachPixel<P::kBytes>(c, [&](uint8_t* d, Texel t, int32_t) { P::Store(d, P::Load(SourcePixel(c, t, P::kBytes))); });
}

template <class P>
void CopyUnlessKey(const TQSpanContext& c) {
    // Here value must hold the address of a TQPaletteBlock; one key serves the whole span.
    const uint32_t key = TQSpanPaletteBlock(c).colourKey;
    ForEachPixel<P::kBytes>(c, [&](uint8_t* d, Texel t, int32_t) {
        const uint32_t pixel = P::Load(SourcePixel(c, t, P::kBytes));
        if (!P::IsKey(pixel, key)) P::Store(d, pixel);
    });
}

template <class P>
void CopyWhereMask(const TQSpanContext& c) {
    ForEachPixel<P::kBytes>(c, [&](uint8_t* d, Texel t, int32_t) {
        if (SourceMaskBit(c, t)) P::Store(d, P::Load(SourcePixel(c, t, P::kBytes)));
    });
}

}  // namespace

void TQSpanCopy8(const TQSpanContext& c) { Copy<Pixel8>(c); }
void TQSpanCopy16(const TQSpanContext& c) { Copy<Pixel16>(c); }
void TQSpanCopy32(const TQSpanContext& c) { Copy<Pixel32>(c); }

// Three-byte pixels are written one at a time until the destination is
// word aligned, then four at a time as three aligned 32-bit words.
void TQSpanCopy24(const TQSpanContext& c) {
    static_assert(std::endian::native == std::endian::little, "24-bit packing assumes little-endian words");
    const SpanStart s = FirstWritten(c);
    uint8_t* d = c.destination + (s.x - c.x0) * 3;
    Texel t = s.texel;
    // Each call moves the texel on, so it must run exactly once per pixel and in order.
    auto fetch = [&] {
        const uint32_t pixel = Pixel24::Load(SourcePixel(c, t, 3));
        t.u += c.du;
        t.v += c.dv;
        return pixel;
    };
    int32_t x = s.x;
    // Each pixel moves the address by 3, so an address 1, 2 or 3 bytes past a word needs that many
    // pixels to align.
    for (; x <= c.x1 && (reinterpret_cast<uintptr_t>(d) & 3) != 0; ++x, d += 3) Pixel24::Store(d, fetch());
    // x1 is inclusive, so x + 3 <= x1 means at least four pixels are left.
    for (; x + 3 <= c.x1; x += 4, d += 12) {
        const uint32_t p0 = fetch(), p1 = fetch(), p2 = fetch(), p3 = fetch();
        // Load leaves the top byte 0, so the pieces can be joined by OR: p0 with p1's blue, p1's
        // green and red with p2's blue and green, then p2's red with p3.
        const uint32_t words[3] = {p0 | (p1 << 24), (p1 >> 8) | (p2 << 16), (p2 >> 16) | (p3 << 8)};
        std::memcpy(d, words, sizeof words);
    }
    for (; x <= c.x1; ++x, d += 3) Pixel24::Store(d, fetch());
}

void TQSpanCopyKey8(const TQSpanContext& c) { CopyUnlessKey<Pixel8>(c); }
void TQSpanCopyKey16(const TQSpanContext& c) { CopyUnlessKey<Pixel16>(c); }
void TQSpanCopyKey24(const TQSpanContext& c) { CopyUnlessKey<Pixel24>(c); }
void TQSpanCopyKey32(const TQSpanContext& c) { CopyUnlessKey<Pixel32>(c); }

void TQSpanCopyMask8(const TQSpanContext& c) { CopyWhereMask<Pixel8>(c); }
void TQSpanCopyMask16(const TQSpanContext& c) { CopyWhereMask<Pixel16>(c); }
void TQSpanCopyMask24(const TQSpanContext& c) { CopyWhereMask<Pixel24>(c); }
void TQSpanCopyMask32(const TQSpanContext& c) { CopyWhereMask<Pixel32>(c); }
