/*
 * Draws an unscaled blit through one direct routine. The routine is chosen before anything is
 * locked, so that a pair without one can go to the stretch blitter, which takes its own locks.
 * Otherwise the locks supply the planes, the rectangles are narrowed to what those planes hold,
 * the palette block is filled and the routine runs. The mask update follows with the same
 * parameters, so it touches exactly the clip the routine was given.
 */
#include "GfxLib/effects/TQSimpleEffectBlitter.h"

#include "GfxLib/TQGfxRect.h"
#include "GfxLib/TQGfxPalette.h"
#include "GfxLib/TQGfxSession.h"
#include "GfxLib/TQGfxSurface.h"
#include "GfxLib/TQPalette.h"
#include "GfxLib/effects/TQBlitLocks.h"
#include "GfxLib/effects/TQEffectParams.h"
#include "GfxLib/effects/TQEffectTable.h"
#include "GfxLib/effects/TQEffectTargetMask.h"
#include "GfxLib/effects/TQMapFunctionBlitter.h"
#include "GfxLib/effects/TQStretchBlitter.h"

namespace {

// Only the sizes count; the positions may differ, since the routines map pixels by the offset
// between the two left and top edges.
bool SameSize(const RECT& a, const RECT& b) {
    return TQRectWidth(a) == TQRectWidth(b) && TQRectHeight(a) == TQRectHeight(b);
}

// Moves one edge of both rectangles by the same amount, keeping them of
// one size, until the source edge lies within `limit`.
void NarrowBoth(RECT& source, RECT& destination, const RECT& limit) {
    // With source left 2 and limit left 5, k is 3 and both left edges move right by 3. Moving only
    // the source would shift the picture, as the offset between the rectangles is what pairs their
    // pixels.
    if (const LONG k = limit.left - source.left; k > 0) source.left += k, destination.left += k;
    if (const LONG k = limit.top - source.top; k > 0) source.top += k, destination.top += k;
    if (const LONG k = source.right - limit.right; k > 0) source.right -= k, destination.right -= k;
    if (const LONG k = source.bottom - limit.bottom; k > 0) source.bottom -= k, destination.bottom -= k;
}

}  // namespace

void TQSimpleEffectBlitter::BlitRects(const RECT& source, const RECT& destination, const RECT& area) {
    if (!SameSize(source, destination) || m_source == nullptr || m_destination == nullptr) return;
    const TQEffectRoutine routine = ChooseEffectRoutine(m_source->GetBlitMode(), m_destination->GetBlitMode(),
                                                        TQSpanFormatOf(*m_source), TQSpanFormatOf(*m_destination));
    // The fallback updates the destination's mask itself, so this path must not go on to the
    // update below.
    if (routine == nullptr) {
        TQStretchBlitter fallback(m_source, m_destination);
        fallback.BlitRects(source, destination, area);
        return;
    }
    TQBlitLocks locks(*m_source, *m_destination);
    // The routines read the source mask without a null check, so a masked blit mode whose mask is
    // absent or of the wrong depth has to stop here. The locks object must outlive the routine and
    // the mask update, which use its planes.
    if (!locks || !TQHasMaskFor(m_source->GetBlitMode(), locks.SourceMask())) return;
    TQEffectParams params;
    params.source = locks.Source();
    params.target = locks.Destination();
    params.sourceMask = locks.SourceMask();
    params.targetMask = locks.DestinationMask();
    params.sourceRect = source;
    params.destinationRect = destination;
    // Narrow needs both rectangles in place, and FillPalette reads the target's depth from the
    // parameters, so both come after the assignments above.
    if (!Narrow(params, locks, area) || !FillPalette(params)) return;
    routine(params);
    TQUpdateTargetMask(*m_destination, params);
}

bool TQSimpleEffectBlitter::Narrow(TQEffectParams& params, const TQBlitLocks& locks, const RECT& area) {
    // The mask is read at the source pixel's position, so the source has to lie within both
    // planes. The second call starts from the result of the first and can only shrink it further.
    NarrowBoth(params.sourceRect, params.destinationRect, locks.Source()->rect);
    if (const TQGfxSurfaceDib* mask = locks.SourceMask())
        NarrowBoth(params.sourceRect, params.destinationRect, mask->rect);
    // The destination side is cut through the clip alone. The rectangles keep their edges, so
    // cutting does not change which source pixel a target pixel gets, nor where a dithered row
    // starts.
    RECT clip = TQIntersectRects(TQIntersectRects(area, params.destinationRect), locks.Destination()->rect);
    if (const TQGfxSurfaceDib* mask = locks.DestinationMask()) clip = TQIntersectRects(clip, mask->rect);
    params.clip = clip;
    return !TQIsRectEmpty(clip);
}

TQPalette* TQSimpleEffectBlitter::TargetPalette() const {
    if (TQPalette* session = TQGetSessionPalette(m_destination->GetSession())) return session;
    return m_destination->GetPalette();
}

bool TQSimpleEffectBlitter::FillPalette(TQEffectParams& params) {
    // An 8-bit target without a valid palette draws nothing at all, even for routines other than
    // the dither. Deeper targets skip the tables.
    if (params.target->format.bitsPerPixel == 8) {
        TQPalette* palette = TargetPalette();
        if (palette == nullptr || !palette->IsValid()) return false;
        params.palette.inverseMap = palette->GetInverseMap();
        params.palette.colourTable = palette->GetColourTable();
        params.palette.fifteenBitColours = palette->Get15BitColours();
    }
    // The key and the level are set for every target depth, not just for palettised ones.
    params.palette.colourKey = m_source->GetColourKey();
    params.palette.level = m_level;
    return true;
}
