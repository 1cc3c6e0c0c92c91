/*
 * Fills a row piece from a third surface, with the source serving only as a stencil that is
 * compared with the colour key.
 */
#include "TQSpanReveal.h"

#include "TQSpanPixels.h"

using namespace tqspan;

namespace {

template <class P>
void Reveal(const TQSpanContext& c) {
    const TQRevealBlock& block = TQSpanRevealBlock(c);
    // The row is fixed for the span even if the source position changes rows.
    const uint8_t* row = block.bits + (c.y - block.top) * block.pitch;
    ForEachPixel<P::kBytes>(c, [&](uint8_t* d, Texel t, int32_t x) {
        if (P::IsKey(P::Load(SourcePixel(c, t, P::kBytes)), block.colourKey)) return;
        P::Store(d, P::Load(row + (x - block.left) * P::kBytes));
    });
}

}  // namespace

void TQSpanReveal8(const TQSpanContext& c) { Reveal<Pixel8>(c); }
void TQSpanReveal16(const TQSpanContext& c) { Reveal<Pixel16>(c); }
void TQSpanReveal24(const TQSpanContext& c) { Reveal<Pixel24>(c); }
void TQSpanReveal32(const TQSpanContext& c) { Reveal<Pixel32>(c); }
