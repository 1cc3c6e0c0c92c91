#include "GfxLib/effects/TQStretchBlitter.h"

#include "GfxLib/TQGfxRect.h"
#include "GfxLib/TQGfxSurface.h"
#include "GfxLib/TQGfxSurfaceDib.h"
#include "GfxLib/TQPalette.h"
#include "GfxLib/TQSpanMaskUpdate.h"
#include "GfxLib/effects/TQBlitDepthException.h"
#include "GfxLib/effects/TQBlitLocks.h"
#include "GfxLib/effects/TQEffectTable.h"

// Where each destination row reads from and writes to.
struct TQStretchBlitter::Geometry {
    const TQGfxSurfaceDib* source;
    const TQGfxSurfaceDib* sourceMask;
    const TQGfxSurfaceDib* destination;
    const TQGfxSurfaceDib* destinationMask;
    RECT sourceRect;
    RECT destinationRect;
    RECT rows;          // the destination pixels written
    LONG firstColumn;   // where each span starts
    int32_t du;         // 16.16 per destination column
    int32_t dv;         // 16.16 per destination row
};

namespace {

bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

int32_t Step(LONG sourceLength, LONG destinationLength) {
    return int32_t((int64_t(sourceLength) << 16) / destinationLength);
}

// A 1-bit mask is read from the top bit of a byte, so a source that starts
// within a byte starts that many columns earlier, its position advanced.
LONG MaskBitLead(const TQGfxSurfaceDib* mask, LONG sourceLeft) {
    if (mask == nullptr || mask->format.bitsPerPixel != 1) return 0;
    return (sourceLeft - mask->rect.left) % 8;
}

void PointAtMask(TQSpanContext& c, const TQGfxSurfaceDib* mask, LONG x, LONG y) {
    if (mask == nullptr) return;
    const LONG column = x - mask->rect.left;
    c.destinationMask = mask->PixelAddress(x, y);
    c.maskBit = mask->format.bitsPerPixel == 1 ? int32_t(7 - column % 8) : 7;
}

}  // namespace

// The routines read the source's mask, and blending by both alphas writes
// the destination's 8-bit one.
bool TQStretchBlitter::HasTheMasksItReads(const TQBlitLocks& locks) const {
    if (!TQHasMaskFor(m_source->GetBlitMode(), locks.SourceMask())) return false;
    const bool bothAlpha =
        m_source->GetBlitMode() == TQGfxSurface::kAlphaMask && m_destination->GetBlitMode() == TQGfxSurface::kAlphaMask;
    return !bothAlpha || TQHasMaskFor(TQGfxSurface::kAlphaMask, locks.DestinationMask());
}

void TQStretchBlitter::Invalidate(const RECT& rect) {
    if (m_destination == nullptr || m_source == nullptr) return;
    const RECT& own = m_source->GetRect();
    const RECT& shown = m_source->GetClipRect();
    m_destination->Invalidate(TQRectsEqual(own, shown) ? rect : TQUnionRects(rect, shown));
}

void TQStretchBlitter::BlitRects(const RECT& source, const RECT& destination, const RECT& area) {
    if (m_source == nullptr || m_destination == nullptr) return;
    TQBlitLocks locks(*m_source, *m_destination);
    if (!locks) return;
    const std::optional<TQSpanColumn> column = ChooseColumn();
    if (!column) throw TQBlitDepthException(locks.Destination()->format.bitsPerPixel);
    // The span routines read source pixels of the destination's size, so
    // a source of another depth (other than 24 bits dithered onto 8) would
    // be read past its rows.
    if (!TQEffectColumnFor(TQSpanFormatOf(*m_source), TQSpanFormatOf(*m_destination))) return;
    const TQSpanRoutine routine = ChooseMapFunction(*column);
    TQPaletteBlock palette;
    if (routine == nullptr || !FillPaletteBlock(palette, m_destination->GetPalette(), *column)) return;
    if (!HasTheMasksItReads(locks)) return;
    if (TQIsRectEmpty(source) || TQIsRectEmpty(destination) || !Contains(locks.Source()->rect, source)) return;
    if (locks.SourceMask() != nullptr && !Contains(locks.SourceMask()->rect, source)) return;

    RECT rows = TQIntersectRects(TQIntersectRects(area, destination), locks.Destination()->rect);
    if (const TQGfxSurfaceDib* mask = locks.DestinationMask()) rows = TQIntersectRects(rows, mask->rect);
    if (TQIsRectEmpty(rows)) return;
    // Dithering onto 8 bits starts at the row start, so that the pattern
    // does not depend on the clip.
    const bool dithers = *column == TQSpanColumn::Bits24To8;
    const Geometry g{locks.Source(),
                     locks.SourceMask(),
                     locks.Destination(),
                     locks.DestinationMask(),
                     source,
                     destination,
                     rows,
                     dithers ? destination.left : rows.left,
                     Step(TQRectWidth(source), TQRectWidth(destination)),
                     Step(TQRectHeight(source), TQRectHeight(destination))};
    DrawRows(g, routine, TQSpanValue(&palette));
    UpdateMaskRows(g);
}

void TQStretchBlitter::DrawRows(const Geometry& g, TQSpanRoutine routine, uintptr_t value) {
    const LONG lead = MaskBitLead(g.sourceMask, g.sourceRect.left);
    const LONG left = g.sourceRect.left - lead;
    TQSpanContext c;
    c.source = g.source->PixelAddress(left, g.sourceRect.top);
    c.sourcePitch = g.source->format.pitch;
    if (g.sourceMask != nullptr) {
        c.sourceMask = g.sourceMask->PixelAddress(left, g.sourceRect.top);
        c.maskPitch = g.sourceMask->format.pitch;
    }
    c.x0 = int32_t(g.firstColumn);
    c.x1 = int32_t(g.rows.right - 1);
    c.u = int32_t(int64_t(g.du) * (g.firstColumn - g.destinationRect.left) + (int64_t(lead) << 16));
    c.du = g.du;
    c.dv = 0;
    c.clipLeft = int32_t(g.rows.left);
    c.value = value;
    for (LONG y = g.rows.top; y < g.rows.bottom; ++y) {
        c.y = int32_t(y);
        c.v = int32_t(int64_t(y - g.destinationRect.top) * g.dv);
        // Only the spans that start within the destination's pixels use
        // its mask; the dithers, which may start left of it, never do.
        c.destination = g.destination->PixelAddress(g.firstColumn, y);
        if (g.firstColumn == g.rows.left) PointAtMask(c, g.destinationMask, g.firstColumn, y);
        routine(c);
    }
}

void TQStretchBlitter::UpdateMaskRows(const Geometry& g) {
    if (g.destinationMask == nullptr) return;
    const bool bitTarget = g.destinationMask->format.bitsPerPixel == 1;
    TQSpanRoutine update = nullptr;
    uintptr_t value = 0;
    if (g.sourceMask == nullptr) {
        m_destination->ClearMask(g.rows, 255);
        return;
    }
    const bool bitSource = g.sourceMask->format.bitsPerPixel == 1;
    if (bitTarget) update = bitSource ? TQSpanMask1From1 : TQSpanMask1FromAlpha;
    // An alpha source on an alpha target already blended both alphas.
    if (!bitTarget && bitSource) update = TQSpanAlphaFromMask1, value = 255;
    if (update == nullptr) return;

    const Geometry rows{g.source, g.sourceMask, g.destination, g.destinationMask, g.sourceRect,
                        g.destinationRect, g.rows, g.rows.left, g.du, g.dv};
    DrawRows(rows, update, value);
}
