// A rectangle placed on a parent surface that knows how to paint itself
// there: one node of the retained drawing tree. Changes only record dirty
// areas; Update on the root repaints them.
//
// rect, clipRect and dirtyRect share the root surface's pixel space. For a
// surface that is blitted from part of its own pixels, rect is that source
// area and clipRect the destination on the parent. Children are kept in
// drawing order, first = bottom, by decreasing depth (smaller is nearer).
#pragma once

#include <cstdint>

#include "GfxLib/TQGfxRect.h"
#include "foundation/TQList.h"
#include "platform/Win32.h"

class TQGfxSession;
class TQGfxSurface;

class TQGfxDrawContext {
public:
    using ChildList = TQList<TQGfxDrawContext*>;
    static constexpr int16_t kDefaultDepth = 100;

    // With a parent the context joins its children at once (by Restack).
    TQGfxDrawContext(TQGfxSurface* parent, TQGfxSession* session);
    TQGfxDrawContext(const TQGfxDrawContext&) = delete;
    TQGfxDrawContext& operator=(const TQGfxDrawContext&) = delete;
    // Leaves the parent's children.
    virtual ~TQGfxDrawContext();

    virtual void GetPosition(POINT& point);
    virtual void MoveTo(const POINT& point, bool invalidate);
    // clipRect follows while it equals rect. With invalidate, the old and
    // the new rect are invalidated on the parent.
    virtual void SetRect(const RECT& rect, bool invalidate);
    virtual void SetClipRect(const RECT& rect, bool invalidate);
    // Grows dirtyRect and tells the parent; empty rectangles are ignored.
    virtual void Invalidate(const RECT& rect);
    virtual void InvalidateAll();
    virtual void InvalidateParent(const RECT& rect);
    virtual void InvalidateParentAll();
    // Repaints dirtyRect (after the children, when recursing) and clears it.
    virtual void Update(bool recurse);
    virtual void DrawTo(const RECT& rect) = 0;
    virtual TQGfxSurface* GetSurface();
    virtual bool CanDraw();
    virtual void SetParent(TQGfxSurface* surface);
    // Re-inserts by depth, over the siblings of equal depth.
    virtual void Restack();
    // Re-inserts by depth, under the siblings of equal depth.
    virtual void RestackUnder();
    // Directly over `sibling`; at the very bottom when it is not a sibling.
    virtual void PlaceAbove(TQGfxDrawContext* sibling);
    // Directly under `sibling`; at the very top when it is not a sibling.
    virtual void PlaceBelow(TQGfxDrawContext* sibling);
    virtual void Draw(const RECT& rect) = 0;
    virtual void BeginDraw();
    virtual void EndDraw();

    void SetDepth(int16_t depth, bool invalidate);
    // Both invalidate clipRect, the area the object covers on its parent;
    // rect may be a source area elsewhere.
    void Show(bool invalidate);
    void Hide(bool invalidate);

    TQGfxSurface* GetParent() const { return m_parent; }
    TQGfxSession* GetSession() const { return m_session; }
    const RECT& GetRect() const { return m_rect; }
    const RECT& GetClipRect() const { return m_clipRect; }
    const RECT& GetDirtyRect() const { return m_dirtyRect; }
    const ChildList& GetChildren() const { return m_children; }
    bool IsTransparent() const { return m_transparent; }
    void SetTransparent(bool transparent) { m_transparent = transparent; }
    bool IsVisible() const { return m_visible; }
    int16_t GetDepth() const { return m_depth; }

protected:
    TQGfxSurface* m_parent;   // not owned
    TQGfxSession* m_session;  // not owned
    RECT m_rect = kTQRectNotSet;
    RECT m_clipRect = kTQRectNotSet;
    RECT m_dirtyRect = kTQRectNotSet;
    ChildList m_children;  // not owned
    bool m_transparent = false;
    bool m_visible = true;
    int16_t m_depth = kDefaultDepth;

private:
    // The parent's children; null without a parent.
    ChildList* Siblings() const;
    void InsertAfter(ChildList& list, ChildList::Node* node);
};
