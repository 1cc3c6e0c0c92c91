// A surface whose pixels are a DirectDraw surface: its pixel format and
// pixel values, counted device contexts and locks over the DirectDraw
// surface, and the recovery of a lost surface, which restores it, marks all
// of it for redrawing and abandons the frame by an exception.
#pragma once

#include <cstdint>

#include "GfxLib/TQGfxSurface.h"
#include "platform/DDraw.h"

class TQDXSurface : public TQGfxSurface {
public:
    // Which blitter draws a surface on its root.
    enum class BlitterKind { kNone, kDirectDraw, kEffect };

    TQDXSurface(TQGfxSurface* parent, TQGfxSession* session);
    ~TQDXSurface() override;

    void CreateBlitter() override;
    void GetPixelFormat(TQPixelFormat& format) override;
    uint32_t ColourToPixel(COLORREF colour) override;
    TQGfxDC* GetDC() override;
    void ReleaseDC() override;
    TQGfxSurfaceDib* Lock(uint32_t flags) override;
    void Unlock() override;
    // Restores the DirectDraw surface (TQDXSurfaceRestoreFailedException
    // when it cannot) and invalidates all of this surface.
    virtual void Restore();

    // A lost surface is restored, then TQDXSurfaceLostException is thrown.
    void CheckLost();
    // The blitter the choice rule gives for this surface on its root.
    virtual BlitterKind ChooseBlitter();
    // The parent's surface, when it is a DirectDraw one.
    TQDXSurface* GetRoot() const;
    IDirectDrawSurface2* GetDDSurface() const { return m_ddSurface; }

protected:
    // The depth this surface's pixels have, or will have once made.
    virtual int32_t GetFormatDepth();
    // The rule itself; `strict` (object surfaces) draws nothing across
    // depths, where the display root's own rule still blits.
    BlitterKind ChooseBlitterByRule(bool strict);
    void ReleaseDDSurface();
    // Restore, then the exception, for a call that found the surface lost.
    [[noreturn]] void RecoverLost();
    // The origin of the context: drawing at the extent's top-left reaches
    // the source rectangle's top-left.
    POINT DCOrigin() const;

    IDirectDrawSurface2* m_ddSurface = nullptr;  // one reference
    void* m_lockedAddress = nullptr;

private:
    void GiveBackDC();
    void GiveBackLock();

    HDC m_surfaceDC = nullptr;
};
