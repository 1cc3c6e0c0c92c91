/*
 * Keeps a tree of drawing areas in order and repaints what has changed. Invalidate adds to a
 * node's dirty rectangle and hands the same area to the parent, so damage travels up; Update
 * travels down and paints children before the node itself. Sibling order lives in the parent's
 * child list, and each reordering takes the node out before it looks for the new place.
 */
#include "GfxLib/TQGfxDrawContext.h"

#include "GfxLib/TQGfxSurface.h"

TQGfxDrawContext::TQGfxDrawContext(TQGfxSurface* parent, TQGfxSession* session)
    : m_parent(parent), m_session(session) {
    // Virtual calls in a constructor do not reach a derived override, and the qualified name makes
    // that plain.
    if (m_parent != nullptr) TQGfxDrawContext::Restack();
}

TQGfxDrawContext::~TQGfxDrawContext() {
    // Reads the parent's list, so the parent must still be alive here.
    if (ChildList* siblings = Siblings()) siblings->Remove(this);
}

TQGfxDrawContext::ChildList* TQGfxDrawContext::Siblings() const {
    if (m_parent == nullptr) return nullptr;
    return &static_cast<TQGfxDrawContext*>(m_parent)->m_children;
}

// ------------------------------------------------------------- placement

void TQGfxDrawContext::GetPosition(POINT& point) { point = POINT{m_rect.left, m_rect.top}; }

void TQGfxDrawContext::MoveTo(const POINT& point, bool invalidate) {
    // Shifts by the difference and keeps the size: moving (10, 10, 20, 25) to (30, 40) gives (30,
    // 40, 40, 55).
    SetRect(TQOffsetRect(m_rect, point.x - m_rect.left, point.y - m_rect.top), invalidate);
}

void TQGfxDrawContext::SetRect(const RECT& rect, bool invalidate) {
    // Has to be compared before m_rect changes. Both start as not set, so the first SetRect sets
    // both; a clip that was set apart stays where it is.
    if (TQRectsEqual(m_clipRect, m_rect)) m_clipRect = rect;
    if (invalidate) InvalidateParent(m_rect);
    m_rect = rect;
    if (invalidate) InvalidateParent(m_rect);
}

void TQGfxDrawContext::SetClipRect(const RECT& rect, bool invalidate) {
    if (invalidate) InvalidateParent(m_clipRect);
    m_clipRect = rect;
    if (invalidate) InvalidateParent(m_clipRect);
}

// ------------------------------------------------------------ dirty areas

void TQGfxDrawContext::Invalidate(const RECT& rect) {
    if (TQIsRectEmpty(rect)) return;
    // One rectangle holds all the damage: (0, 0, 10, 10) and (90, 90, 100, 100) become (0, 0, 100,
    // 100), and the area between is repainted too.
    m_dirtyRect = TQUnionRects(m_dirtyRect, rect);
    InvalidateParent(rect);
}

void TQGfxDrawContext::InvalidateAll() { Invalidate(m_clipRect); }

void TQGfxDrawContext::InvalidateParent(const RECT& rect) {
    if (m_parent != nullptr) m_parent->Invalidate(rect);
}

void TQGfxDrawContext::InvalidateParentAll() { InvalidateParent(m_clipRect); }

void TQGfxDrawContext::Update(bool recurse) {
    if (recurse)
        for (ChildList::Node* node = m_children.GetFirst(); node != nullptr; node = node->next)
            node->value->Update(true);
    if (!TQIsRectSet(m_dirtyRect)) return;
    BeginDraw();
    try {
        // The clip only decides whether to draw; Draw still gets the whole dirty area. Dirty (0,
        // 0, 10, 10) and clip (10, 0, 20, 10) meet in zero width, so nothing is drawn.
        if (!TQIsRectEmpty(TQIntersectRects(m_dirtyRect, m_clipRect))) Draw(m_dirtyRect);
    } catch (...) {
        // The frame is abandoned, but the context must be left ready for
        // the next one.
        EndDraw();
        m_dirtyRect = kTQRectNotSet;
        throw;
    }
    m_dirtyRect = kTQRectNotSet;
    EndDraw();
}

TQGfxSurface* TQGfxDrawContext::GetSurface() { return m_parent != nullptr ? m_parent->GetSurface() : nullptr; }

bool TQGfxDrawContext::CanDraw() { return false; }

void TQGfxDrawContext::BeginDraw() {}

void TQGfxDrawContext::EndDraw() {}

// ------------------------------------------------------------ depth order

void TQGfxDrawContext::SetParent(TQGfxSurface* surface) {
    // The old parent must be told and left before m_parent changes, since both steps go through
    // that pointer.
    InvalidateParentAll();
    if (ChildList* siblings = Siblings()) siblings->Remove(this);
    m_parent = surface;
    if (m_parent != nullptr) Restack();
    InvalidateParentAll();
}

void TQGfxDrawContext::InsertAfter(ChildList& list, ChildList::Node* node) {
    // A null node means that nothing lies beneath, so the context becomes the bottom one.
    if (node == nullptr) {
        list.AddHead(this);
    } else if (node->next == nullptr) {
        list.AddTail(this);
    } else {
        list.InsertBefore(this, &node->next->value);
    }
}

void TQGfxDrawContext::Restack() {
    ChildList* siblings = Siblings();
    if (siblings == nullptr) return;
    siblings->Remove(this);
    // Searches from the top down past smaller depths. Among depths 200, 100, 50, a new 100 stops
    // at the existing 100 and goes in after it.
    ChildList::Node* node = siblings->GetLast();
    while (node != nullptr && node->value->m_depth < m_depth) node = node->prev;
    InsertAfter(*siblings, node);
}

void TQGfxDrawContext::RestackUnder() {
    ChildList* siblings = Siblings();
    if (siblings == nullptr) return;
    siblings->Remove(this);
    // Searches from the bottom up instead, so a new 100 among 200, 100, 50 goes in before the
    // existing 100.
    ChildList::Node* node = siblings->GetFirst();
    while (node != nullptr && node->value->m_depth > m_depth) node = node->next;
    siblings->InsertBefore(this, node != nullptr ? &node->value : nullptr);
}

void TQGfxDrawContext::PlaceAbove(TQGfxDrawContext* sibling) {
    ChildList* siblings = Siblings();
    if (siblings == nullptr) return;
    siblings->Remove(this);
    InsertAfter(*siblings, siblings->Find(sibling));
}

void TQGfxDrawContext::PlaceBelow(TQGfxDrawContext* sibling) {
    ChildList* siblings = Siblings();
    if (siblings == nullptr) return;
    siblings->Remove(this);
    siblings->InsertBefore(this, &sibling);  // at the tail when not found
}

void TQGfxDrawContext::SetDepth(int16_t depth, bool invalidate) {
    // Restacking at an unchanged depth would lift the context over its equals.
    if (depth == m_depth) return;
    m_depth = depth;
    Restack();
    if (invalidate) InvalidateParentAll();
}

// -------------------------------------------------------------- visibility

void TQGfxDrawContext::Show(bool invalidate) {
    if (m_visible) return;
    m_visible = true;
    if (invalidate) InvalidateParentAll();
}

void TQGfxDrawContext::Hide(bool invalidate) {
    if (!m_visible) return;
    m_visible = false;
    if (invalidate) InvalidateParentAll();
}
