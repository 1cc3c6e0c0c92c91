/*
 * Maps the source surface through a polygon onto the destination. When the polygon moves, its new
 * bounds arrive here and become the source's clip rectangle. A draw request then chooses a span
 * routine, fills a palette block, locks the pixels and hands a render context to RenderPolygon.
 * Nothing is locked until the routine and palette are settled.
 */
#include "GfxLib/TQTexMapBlitter.h"

#include "GfxLib/TQAlphaSurface.h"
#include "GfxLib/TQGfxRect.h"
#include "GfxLib/TQGfxSurface.h"
#include "GfxLib/TQGfxSurfaceDib.h"
#include "GfxLib/TQGfxSurfaceScopes.h"
#include "GfxLib/TQTexMapRender.h"

TQTexMapBlitter::TQTexMapBlitter(TQGfxSurface* source, TQGfxSurface* destination)
    : TQMapFunctionBlitter(source, destination), m_texMap(this) {}

void TQTexMapBlitter::Invalidate(const RECT& rect) {
    // The polygon can reach outside the rectangle passed in, so the union of both is invalidated.
    if (m_destination != nullptr) m_destination->Invalidate(TQUnionRects(rect, m_texMap.GetBounds()));
}

void TQTexMapBlitter::BoundsChanged(const RECT& bounds) {
    if (m_source != nullptr) m_source->SetClipRect(bounds, true);
}

void TQTexMapBlitter::BlitRects(const RECT&, const RECT&, const RECT& area) {
    if (!m_texMap.HasPolygon() || m_source == nullptr || m_destination == nullptr) return;
    RECT clip = TQIntersectRects(area, m_destination->GetRect());
    if (TQIsRectEmpty(clip)) return;

    const std::optional<TQSpanColumn> column = ChooseColumn();
    if (!column) return;
    const TQSpanRoutine routine = ChooseMapFunction(*column);
    TQPaletteBlock palette;
    if (routine == nullptr || !FillPaletteBlock(palette, m_destination->GetPalette(), *column)) return;

    const TQSurfaceLock source(*m_source);
    if (!source) return;
    // The locks are scoped objects, so each early return gives back the ones already taken, in
    // reverse order.
    const TQSurfaceLock destination(*m_destination);
    if (!destination) return;
    const TQMaskLock mask(m_source->GetMask(), m_source->GetExtent());
    if (!TQHasMaskFor(m_source->GetBlitMode(), mask.Get())) return;
    // Never past the locked pixels, whatever the tree's rectangles say.
    clip = TQIntersectRects(clip, destination->rect);
    // The second intersection can come out empty even though the first did not.
    if (TQIsRectEmpty(clip)) return;

    TQTexMapRenderContext rc = TQMakeRenderContext(m_texMap, *source.Get(), *destination.Get(), clip);
    if (const TQGfxSurfaceDib* m = mask.Get()) {
        rc.sourceMask = m->bits;
        rc.maskPitch = m->format.pitch;
    }
    try {
        RenderPolygon(rc, routine, TQSpanValue(&palette), true);
    } catch (...) {
        // An abandoned render leaves what it drew; the locks still go back.
    }
}
