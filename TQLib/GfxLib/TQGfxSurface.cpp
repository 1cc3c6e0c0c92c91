/*
 * Holds the behaviour of a surface that does not depend on how its pixels are stored. Painting
 * runs down the tree: Draw picks the children to paint, each child's DrawTo clips the area, and
 * its blitter copies the pixels. Invalidation runs the other way, through the blitter to the
 * parent. The rest converts between placement, extent and source rectangle, and counts the shared
 * device context and lock.
 */
#include "GfxLib/TQGfxSurface.h"

#include "GfxLib/TQAlphaSurface.h"
#include "GfxLib/TQGfxBlitter.h"
#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQGfxSurfaceDib.h"
#include "GfxLib/TQGfxSurfaceNotify.h"

TQGfxSurface::TQGfxSurface(TQGfxSurface* parent, TQGfxSession* session) : TQGfxDrawContext(parent, session) {}

TQGfxSurface::~TQGfxSurface() = default;

// ------------------------------------------------------------ the tree

void TQGfxSurface::Invalidate(const RECT& rect) {
    // The next pointer is read after AreaChanged returns, so a listener's node has to stay in the
    // list during its own call.
    for (auto* node = m_listeners.GetFirst(); node != nullptr; node = node->next) node->value->AreaChanged(rect);
    TQGfxDrawContext::Invalidate(rect);
}

void TQGfxSurface::InvalidateParent(const RECT& rect) {
    if (m_blitter) m_blitter->Invalidate(rect);
}

void TQGfxSurface::DrawTo(const RECT& rect) {
    if (!m_blitter || !m_visible) return;
    RECT area = rect;
    // An unset clip means no clipping, whereas a set clip that misses the area ends the draw.
    if (TQIsRectSet(m_blitClip)) {
        area = TQIntersectRects(area, m_blitClip);
        if (TQIsRectEmpty(area)) return;
    }
    m_blitter->Blit(area);
}

bool TQGfxSurface::CanDraw() { return !m_blitter || m_blitter->CanBlit(); }

void TQGfxSurface::SetParent(TQGfxSurface* surface) {
    TQGfxDrawContext::SetParent(surface);
    // The destination is taken from m_parent after the base call, and the invalidation comes last
    // because it goes through the blitter.
    if (m_blitter) m_blitter->SetDestination(m_parent != nullptr ? m_parent->GetSurface() : nullptr);
    InvalidateParentAll();
}

namespace {

// Whether the child hides everything under it within `rect`: it paints
// every pixel of its clip rectangle, and that holds both corners.
bool Covers(const TQGfxDrawContext& child, const RECT& rect) {
    // Right and bottom edges are exclusive, hence the - 1: for 0,0,10,10 the corners tested are
    // (0,0) and (9,9). Two opposite corners are enough for a rectangle.
    const RECT& clip = child.GetClipRect();
    return !child.IsTransparent() && child.IsVisible() && TQRectContains(clip, rect.left, rect.top) &&
           TQRectContains(clip, rect.right - 1, rect.bottom - 1);
}

}  // namespace

void TQGfxSurface::Draw(const RECT& rect) {
    // The last child is the topmost. With children A, B, C where only B covers the area, the
    // search stops at B, then B and C are painted and A is skipped.
    ChildList::Node* start = m_children.GetLast();
    while (start != nullptr && !Covers(*start->value, rect)) start = start->prev;
    if (start == nullptr) start = m_children.GetFirst();
    for (ChildList::Node* node = start; node != nullptr; node = node->next)
        if (node->value->IsVisible()) node->value->DrawTo(rect);
}

void TQGfxSurface::SetBlitter(TQGfxBlitter* blitter) { m_blitter.Set(blitter); }

void TQGfxSurface::SetMask(TQAlphaSurface* mask) { m_mask.Set(mask); }

// ------------------------------------------------------------ geometry

void TQGfxSurface::SetScale(float xScale, float yScale, bool invalidate) {
    // Scales the extent, not the current placement, so repeated calls do not compound.
    const LONG w = static_cast<LONG>(static_cast<float>(TQRectWidth(m_extent)) * xScale);
    const LONG h = static_cast<LONG>(static_cast<float>(TQRectHeight(m_extent)) * yScale);
    const LONG cx = (m_rect.left + m_rect.right) / 2;
    const LONG cy = (m_rect.top + m_rect.bottom) / 2;
    // The remainder gives an odd pixel to the right or bottom. A height of 25 around 50 runs from
    // 38 to 63, where plain halves would lose a row.
    m_rect = RECT{cx - w / 2, cy - h / 2, cx + w / 2 + w % 2, cy + h / 2 + h % 2};
    if (invalidate) InvalidateParent(m_rect);
}

void TQGfxSurface::MapToSurface(RECT& rect) {
    const RECT source = GetSourceRect();
    if (TQRectsEqual(rect, m_rect)) {
        rect = source;
        return;
    }
    // An empty placement has no scale to map by.
    if (TQIsRectEmpty(m_rect)) {
        rect = kTQRectNotSet;
        return;
    }
    // With a 200 wide placement at 100 and a 100 wide source, xs is 0.5: a rectangle from 120 to
    // 160 starts at 20 from the extent's left and becomes 20 wide.
    const float xs = static_cast<float>(TQRectWidth(source)) / static_cast<float>(TQRectWidth(m_rect));
    const float ys = static_cast<float>(TQRectHeight(source)) / static_cast<float>(TQRectHeight(m_rect));
    const LONG width = TQRectWidth(rect);
    const LONG height = TQRectHeight(rect);
    const LONG left = rect.left - m_rect.left + m_extent.left;
    const LONG top = rect.top - m_rect.top + m_extent.top;
    rect = RECT{left, top, left + static_cast<LONG>(static_cast<float>(width) * xs),
                top + static_cast<LONG>(static_cast<float>(height) * ys)};
}

void TQGfxSurface::OffsetFromExtent(RECT& rect) { rect = TQOffsetRect(rect, -m_extent.left, -m_extent.top); }

void TQGfxSurface::SetSourceRect(const RECT& source, bool invalidate) {
    m_sourceRect = source;
    // The mask follows the same source rectangle so that its bits stay lined up with the pixels.
    if (m_mask) m_mask->SetSourceRect(source);
    if (invalidate) InvalidateParent(m_rect);
}

RECT TQGfxSurface::GetSourceRect() const { return TQIsRectSet(m_sourceRect) ? m_sourceRect : m_extent; }

void TQGfxSurface::SetColourKey(uint32_t colour) {
    m_blitMode = kColourKey;
    m_colourKey = colour;
    // Keyed pixels let the background show, so Covers must not take this surface as hiding what
    // lies below.
    m_transparent = true;
}

// ------------------------------------------------------------ counting

TQGfxDC* TQGfxSurface::ShareDC() {
    // Null leaves the count alone and tells the caller to create a context and pass it to AdoptDC.
    if (!m_dc) return nullptr;
    ++m_dcCount;
    return m_dc.Get();
}

TQGfxDC* TQGfxSurface::AdoptDC(TQGfxDC* dc) {
    m_dc.Set(dc);
    m_dcCount = dc != nullptr ? 1 : 0;
    return dc;
}

bool TQGfxSurface::DropDC() {
    // With two holders the first release brings the count to 1 and returns false, the second
    // reaches 0 and deletes. A release without a context never touches the count.
    if (!m_dc || --m_dcCount > 0) return false;
    m_dcCount = 0;
    m_dc.Reset();
    return true;
}

TQGfxSurfaceDib* TQGfxSurface::ShareLock() {
    if (!m_lockedBits) return nullptr;
    // Later callers get the object of the first lock, including the flags it was made with.
    ++m_lockCount;
    return m_lockedBits.Get();
}

TQGfxSurfaceDib* TQGfxSurface::AdoptLock(TQGfxSurfaceDib* lockedBits) {
    m_lockedBits.Set(lockedBits);
    m_lockCount = lockedBits != nullptr ? 1 : 0;
    return lockedBits;
}

bool TQGfxSurface::DropLock() {
    if (!m_lockedBits || --m_lockCount > 0) return false;
    m_lockCount = 0;
    m_lockedBits.Reset();
    return true;
}
