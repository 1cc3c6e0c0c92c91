// A bare off-screen DirectDraw surface in system memory, in the pixel
// format of another DirectDraw surface, optionally with a source colour
// key, and with a counted drawing context whose origin is the buffer's
// top-left. The frame buffer keeps the pre-rendered frames in these.
#pragma once

#include <cstdint>

#include "foundation/TQAutoPtr.h"
#include "platform/DDraw.h"

class TQDXSurface;
class TQGfxDC;
class TQGfxSession;

class TQDXBuffer {
public:
    explicit TQDXBuffer(TQGfxSession* session);
    TQDXBuffer(const TQDXBuffer&) = delete;
    TQDXBuffer& operator=(const TQDXBuffer&) = delete;
    // Callers give back every context first.
    virtual ~TQDXBuffer();

    // Null when the surface gives no device context.
    virtual TQGfxDC* GetDC();
    virtual void ReleaseDC();

    // Takes effect at the next Create.
    void SetColourKey(COLORREF colour);
    // Makes the surface anew, right - left by bottom - top pixels in the
    // format of `formatSource`'s DirectDraw surface. One failed attempt is
    // retried; false after the second.
    bool Create(TQDXSurface* formatSource, LONG left, LONG top, LONG right, LONG bottom);

    IDirectDrawSurface2* GetSurface() const { return m_surface; }
    RECT GetRect() const { return RECT{m_left, m_top, m_right, m_bottom}; }
    bool HasColourKey() const { return m_hasColourKey; }
    COLORREF GetColourKey() const { return m_colourKey; }

private:
    void ReleaseSurface();
    bool Describe(IDirectDrawSurface2* formatSource, DDSURFACEDESC& description);

    TQGfxSession* m_session;                // not owned
    IDirectDrawSurface2* m_surface = nullptr;  // one reference
    LONG m_left = 0;
    LONG m_top = 0;
    LONG m_right = -1;
    LONG m_bottom = -1;
    TQAutoPtr<TQGfxDC> m_dc;
    HDC m_surfaceDC = nullptr;
    int32_t m_dcCount = 0;
    bool m_hasColourKey = false;
    COLORREF m_colourKey = 0;
};
