/*
 * Clips a source and destination pair to an area and hands the result to DirectDraw's Blt. Both
 * surfaces are checked for loss first, then the rectangles are clipped and shifted by each
 * surface's OffsetFromExtent. Nothing is drawn when either side has no DirectDraw surface.
 */
#include "GfxLib/TQDXBlitter.h"

#include "GfxLib/TQDXSurface.h"
#include "GfxLib/TQGfxRect.h"

namespace {

// One axis: the low and high edges of source and destination, clipped to
// [areaLow, areaHigh). The low edge is clipped against the new high edge.
void ClipAxis(LONG& sourceLow, LONG& sourceHigh, LONG& low, LONG& high, LONG areaLow, LONG areaHigh) {
    // Source 0 to 100 on destination 0 to 200 with an area of 50 to 150: the high edges become 75
    // and 150, then the low edges 75 - 100 * 75 / 150 = 25 and 50.
    if (areaHigh < high) {
        sourceHigh = sourceLow + (areaHigh - low) * (sourceHigh - sourceLow) / (high - low);
        high = areaHigh;
    }
    if (low < areaLow) {
        sourceLow = sourceHigh - (high - areaLow) * (sourceHigh - sourceLow) / (high - low);
        low = areaLow;
    }
}

}  // namespace

TQDXBlitter::TQDXBlitter(TQDXSurface* source, TQGfxSurface* destination)
    : TQGfxBlitter(source, destination), m_dxSource(source) {}

void TQDXBlitter::ClipProportionally(RECT& source, RECT& destination, const RECT& area) {
    // The destination's width and height are the divisors in ClipAxis.
    if (TQIsRectEmpty(destination)) return;
    ClipAxis(source.left, source.right, destination.left, destination.right, area.left, area.right);
    ClipAxis(source.top, source.bottom, destination.top, destination.bottom, area.top, area.bottom);
}

void TQDXBlitter::BlitRects(const RECT& source, const RECT& destination, const RECT& area) {
    if (m_dxSource == nullptr || m_destination == nullptr || TQIsRectEmpty(destination)) return;
    auto* destinationRoot = dynamic_cast<TQDXSurface*>(m_destination->GetSurface());
    m_dxSource->CheckLost();
    if (destinationRoot != nullptr) destinationRoot->CheckLost();
    RECT s = source, d = destination;
    // The area is in the destination's coordinates as they stand before the offset, so clipping
    // comes first.
    ClipProportionally(s, d, area);
    m_dxSource->OffsetFromExtent(s);
    m_destination->OffsetFromExtent(d);
    IDirectDrawSurface2* from = m_dxSource->GetDDSurface();
    IDirectDrawSurface2* to = destinationRoot != nullptr ? destinationRoot->GetDDSurface() : nullptr;
    if (from == nullptr || to == nullptr) return;
    const DWORD keyed = m_dxSource->GetBlitMode() == TQGfxSurface::kColourKey ? DDBLT_KEYSRC : 0;
    // A failed blit only leaves this area unpainted for one frame.
    to->Blt(&d, from, &s, DDBLT_WAIT | keyed, nullptr);
}
