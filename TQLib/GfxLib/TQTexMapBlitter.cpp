#include "GfxLib/TQTexMapBlitter.h"

#include "GfxLib/TQAlphaSurface.h"
#include "GfxLib/TQGfxRect.h"
#include "GfxLib/TQGfxSurface.h"
#include "GfxLib/TQGfxSurfaceDib.h"
#include "GfxLib/TQGfxSurfaceScopes.h"
#include "GfxLib/TQPalette.h"
#include "GfxLib/TQPixelFormat.h"
#include "GfxLib/TQSpanTable.h"
#include "GfxLib/TQTexMapRender.h"

namespace {

TQSpanFormat SpanFormatOf(TQGfxSurface& surface) {
    TQPixelFormat format;
    surface.GetPixelFormat(format);
    return TQSpanFormat{format.bitsPerPixel, format.greenMask};
}

}  // namespace

TQTexMapBlitter::TQTexMapBlitter(TQGfxSurface* source, TQGfxSurface* destination)
    : TQGfxBlitter(source, destination), m_texMap(this) {}

void TQTexMapBlitter::Invalidate(const RECT& rect) {
    if (m_destination != nullptr) m_destination->Invalidate(TQUnionRects(rect, m_texMap.GetBounds()));
}

void TQTexMapBlitter::BoundsChanged(const RECT& bounds) {
    if (m_source != nullptr) m_source->SetClipRect(bounds, true);
}

void TQTexMapBlitter::BlitRects(const RECT&, const RECT&, const RECT& area) {
    if (!m_texMap.HasPolygon() || m_source == nullptr || m_destination == nullptr) return;
    RECT clip = TQIntersectRects(area, m_destination->GetRect());
    if (TQIsRectEmpty(clip)) return;

    const TQSpanFormat sourceFormat = SpanFormatOf(*m_source);
    const TQSpanFormat destinationFormat = SpanFormatOf(*m_destination);
    const auto block = TQSpanBlockFor(m_source->GetBlitMode(), m_destination->GetBlitMode());
    const auto column = TQSpanColumnFor(sourceFormat, destinationFormat);
    if (!block || !column) return;
    const TQSpanRoutine routine = TQSpanRoutineFor(*block, *column);
    if (routine == nullptr) return;

    TQPaletteBlock palette;
    if (destinationFormat.bitsPerPixel == 8) {
        TQPalette* session = m_destination->GetPalette();
        if (session != nullptr && session->IsValid()) {
            palette.inverseMap = session->GetInverseMap();
            palette.colourTable = session->GetColourTable();
            palette.fifteenBitColours = session->Get15BitColours();
        } else if (*column == TQSpanColumn::Bits24To8) {
            return;  // nothing to dither to
        }
    }
    // Surfaces keep their key as a pixel value once they have pixels.
    palette.colourKey = m_source->GetColourKey();
    palette.level = m_level;

    const TQSurfaceLock source(*m_source);
    if (!source) return;
    const TQSurfaceLock destination(*m_destination);
    if (!destination) return;
    const TQMaskLock mask(m_source->GetMask(), m_source->GetExtent());
    // Never past the locked pixels, whatever the tree's rectangles say.
    clip = TQIntersectRects(clip, destination->rect);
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
