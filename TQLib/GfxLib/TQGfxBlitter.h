// Draws one surface (the source) onto another (the destination, the
// source's parent). The base clips the area to the source's destination
// area and to the destination's rectangle and hands the rectangles to
// BlitRects, which the real blitters implement.
#pragma once

#include "platform/Win32.h"

class TQGfxSurface;

class TQGfxBlitter {
public:
    TQGfxBlitter(TQGfxSurface* source, TQGfxSurface* destination);
    TQGfxBlitter(const TQGfxBlitter&) = delete;
    TQGfxBlitter& operator=(const TQGfxBlitter&) = delete;
    virtual ~TQGfxBlitter() = default;

    // Passes the area on to the destination, which is where it shows.
    virtual void Invalidate(const RECT& rect);
    // `source` is the source's rect (its pixels), `destination` its
    // clipRect (where they go), `area` the part of the destination to paint.
    virtual void BlitRects(const RECT& source, const RECT& destination, const RECT& area);
    virtual void Blit(const RECT& area);
    virtual bool CanBlit();
    // True when a blit may leave destination pixels untouched inside the
    // destination rectangle; such a source cannot hide what lies below it.
    virtual bool LeavesGaps();
    // True for blitters that work on locked pixels.
    virtual bool IsSoftwareBlitter();
    virtual void SetDestination(TQGfxSurface* destination);

    TQGfxSurface* GetSource() const { return m_source; }
    TQGfxSurface* GetDestination() const { return m_destination; }

protected:
    TQGfxSurface* m_source;       // not owned
    TQGfxSurface* m_destination;  // not owned
};
