// A draw context that owns pixels (its extent) and can carry draw contexts
// of its own. It paints itself onto its parent through its blitter, and
// repaints a dirty area by drawing its children back to front from the
// topmost opaque child that covers the whole area.
//
// Device contexts and locks are counted: the first GetDC or Lock creates
// the shared object, every later one returns it again, and the release that
// brings the count back to 0 destroys it. The classes that own real pixels
// implement them with the protected Share/Adopt/Drop helpers.
#pragma once

#include <cstdint>

#include "GfxLib/TQGfxDrawContext.h"
#include "foundation/TQAutoPtr.h"
#include "platform/WinGdi.h"

class TQAlphaSurface;
class TQGfxBlitter;
class TQGfxDC;
class TQGfxSurfaceNotify;
class TQPalette;
struct TQGfxSurfaceDib;
struct TQPixelFormat;

class TQGfxSurface : public TQGfxDrawContext {
public:
    enum BlitMode : int32_t { kOpaque = 0, kColourKey = 1, kBitMask = 2, kAlphaMask = 3, kThirtyTwoBit = 4 };

    TQGfxSurface(TQGfxSurface* parent, TQGfxSession* session);
    ~TQGfxSurface() override;

    // Tells the listeners, then grows the dirty area as a draw context does.
    void Invalidate(const RECT& rect) override;
    // Through the blitter, which knows where on the parent the area shows.
    void InvalidateParent(const RECT& rect) override;
    void DrawTo(const RECT& rect) override;
    TQGfxSurface* GetSurface() override { return this; }
    bool CanDraw() override;
    void SetParent(TQGfxSurface* surface) override;
    void Draw(const RECT& rect) override;

    virtual void CreateBlitter() = 0;
    // Takes ownership; the previous blitter is deleted.
    virtual void SetBlitter(TQGfxBlitter* blitter);
    virtual bool Initialise(const RECT& extent) = 0;
    // Resizes rect about its centre to the scaled extent; clipRect stays.
    virtual void SetScale(float xScale, float yScale, bool invalidate);
    // From the common space into this surface's pixels. rect itself maps to
    // the source rectangle; any other rectangle is moved to the extent and
    // its size scaled. An empty rect maps nothing and gives an empty result.
    virtual void MapToSurface(RECT& rect);
    virtual void OffsetFromExtent(RECT& rect);
    virtual void SetSourceRect(const RECT& source, bool invalidate);
    virtual void GetPixelFormat(TQPixelFormat& format) = 0;
    virtual uint32_t ColourToPixel(COLORREF colour) = 0;
    // The session's palette; null without a session.
    virtual TQPalette* GetPalette();
    virtual TQGfxDC* GetDC() = 0;
    virtual void ReleaseDC() = 0;
    virtual TQGfxSurfaceDib* Lock(uint32_t flags) = 0;
    virtual void Unlock() = 0;

    void SetBlitMode(int32_t mode) { m_blitMode = mode; }
    // Source colour keying, applied when the surface is next initialised.
    void SetColourKey(uint32_t colour);
    // The requested depth, or the session's when -1 was requested.
    int32_t GetBitsPerPixel() const;
    void SetBitsPerPixel(int32_t bitsPerPixel) { m_bitsPerPixel = bitsPerPixel; }
    // sourceRect, or the extent while it is not set.
    RECT GetSourceRect() const;
    // Sets (value non-zero) or clears the part of a 1-bit mask within the
    // rectangle, or writes value into every byte of an 8-bit mask there.
    void ClearMask(const RECT& rect, uint8_t value);
    // Paints `colour` into every pixel of the extent whose mask bit equals
    // maskValue; at 4, 8, 16 (as 5-5-5) and 24 bits.
    void FillWhereMask(uint32_t colour, int maskValue);
    // Rebuilds the whole mask from the pixels: those matching the colour
    // within the tolerance (0-255) transparent, all others opaque. For
    // blit modes 2 and 3 only; see effects/TQMaskFromColour.h.
    void MaskFromColour(uint32_t colour, int tolerance);

    void SetBlitClip(const RECT& clip) { m_blitClip = clip; }
    const RECT& GetBlitClip() const { return m_blitClip; }
    const RECT& GetExtent() const { return m_extent; }
    TQGfxBlitter* GetBlitter() const { return m_blitter.Get(); }
    int32_t GetBlitMode() const { return m_blitMode; }
    uint32_t GetColourKey() const { return m_colourKey; }
    TQAlphaSurface* GetMask() const { return m_mask.Get(); }
    // Takes ownership; the previous mask is deleted.
    void SetMask(TQAlphaSurface* mask);
    void AddListener(TQGfxSurfaceNotify* listener) { m_listeners.AddTail(listener); }
    void RemoveListener(TQGfxSurfaceNotify* listener) { m_listeners.Remove(listener); }

protected:
    // The context already handed out, counted once more; null when none is.
    TQGfxDC* ShareDC();
    // Hands out a new context as the first of its count.
    TQGfxDC* AdoptDC(TQGfxDC* dc);
    // Counts one release. True when it was the last: the context is then
    // deleted and the caller gives back what it was made over.
    bool DropDC();
    TQGfxSurfaceDib* ShareLock();
    TQGfxSurfaceDib* AdoptLock(TQGfxSurfaceDib* lockedBits);
    bool DropLock();

    RECT m_extent = kTQRectNotSet;
    RECT m_sourceRect = kTQRectNotSet;
    RECT m_blitClip = kTQRectNotSet;
    TQAutoPtr<TQGfxBlitter> m_blitter;
    TQAutoPtr<TQGfxDC> m_dc;
    int32_t m_dcCount = 0;
    TQAutoPtr<TQGfxSurfaceDib> m_lockedBits;
    int32_t m_lockCount = 0;
    int32_t m_blitMode = kOpaque;
    uint32_t m_colourKey = 0;
    int32_t m_bitsPerPixel = -1;
    TQList<TQGfxSurfaceNotify*> m_listeners;  // not owned
    TQAutoPtr<TQAlphaSurface> m_mask;
};
