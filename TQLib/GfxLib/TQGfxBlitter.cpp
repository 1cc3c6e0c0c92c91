/*
 * Clips a requested area and passes it to BlitRects, which does nothing in this base class.
 */
#include "GfxLib/TQGfxBlitter.h"

#include "GfxLib/TQGfxRect.h"
#include "GfxLib/TQGfxSurface.h"

TQGfxBlitter::TQGfxBlitter(TQGfxSurface* source, TQGfxSurface* destination)
    : m_source(source), m_destination(destination) {}

void TQGfxBlitter::Invalidate(const RECT& rect) {
    if (m_destination != nullptr) m_destination->Invalidate(rect);
}

void TQGfxBlitter::BlitRects(const RECT&, const RECT&, const RECT&) {}

// An area spanning 50 to 200, with a clip rectangle to 100 and a destination to 80, is painted
// from 50 to 80. The source and destination rectangles are passed on unclipped, so a blitter can
// still relate the clipped area to source pixels.
void TQGfxBlitter::Blit(const RECT& area) {
    if (m_source == nullptr || m_destination == nullptr) return;
    const RECT& sourceArea = m_source->GetRect();
    const RECT& destinationArea = m_source->GetClipRect();
    RECT clipped = TQIntersectRects(area, destinationArea);
    if (TQIsRectEmpty(clipped)) return;
    clipped = TQIntersectRects(clipped, m_destination->GetRect());
    if (TQIsRectEmpty(clipped)) return;
    BlitRects(sourceArea, destinationArea, clipped);
}

bool TQGfxBlitter::CanBlit() { return false; }

bool TQGfxBlitter::LeavesGaps() { return false; }

bool TQGfxBlitter::IsSoftwareBlitter() { return false; }

void TQGfxBlitter::SetDestination(TQGfxSurface* destination) { m_destination = destination; }
