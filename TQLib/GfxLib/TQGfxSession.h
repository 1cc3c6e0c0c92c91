// The one way into DirectDraw for the presentation layer: the DirectDraw
// object of one window, its exclusive full-screen level, the display mode,
// surface creation, and the display palette of 8-bit modes, which it hands
// to the registered primary surface.
//
// DirectDraw is loaded when the first session needs it and let go when the
// last one that holds a DirectDraw object closes.
#pragma once

#include <cstdint>

#include "foundation/TQAutoPtr.h"
#include "platform/DDraw.h"

class TQGfxPalette;
class TQGfxPrimarySurface;

class TQGfxSession {
public:
    static constexpr int32_t DXFullScreenExclusive = 2;

    TQGfxSession(HWND window, int32_t mode);
    TQGfxSession(const TQGfxSession&) = delete;
    TQGfxSession& operator=(const TQGfxSession&) = delete;
    ~TQGfxSession();

    // -1 takes the desktop's depth. False leaves the session closed.
    bool Init(int32_t bitsPerPixel = -1);
    // Safe to call again; also on a session whose Init failed.
    void Close();
    // False keeps the depth the session had.
    bool SetDisplayMode(int32_t width, int32_t height, int32_t bitsPerPixel = -1);
    // DirectDraw's own result: callers tell DDERR_NODIRECTDRAWHW apart.
    HRESULT CreateSurface(DDSURFACEDESC& description, IDirectDrawSurface2** surface);
    // The surface that receives the display palette; null clears it.
    void SetPrimarySurface(TQGfxPrimarySurface* surface);
    // Made on first use, at any depth.
    TQGfxPalette* GetPalette();

    // The processor class (1, 10 or 11), found once per process.
    static int32_t GetCPUType();
    // Sessions now holding a DirectDraw object, and whether DirectDraw is
    // loaded for them.
    static int32_t GetSessionCount();
    static bool IsDirectDrawLoaded();

    IDirectDraw2* GetDirectDraw() const { return m_directDraw; }
    int32_t GetBitsPerPixel() const { return m_bitsPerPixel; }
    TQGfxPrimarySurface* GetPrimarySurface() const { return m_primarySurface; }
    HWND GetWindow() const { return m_window; }
    int32_t GetMode() const { return m_mode; }

private:
    bool LoadDirectDraw();
    bool CreateDirectDraw();
    void ReleaseDirectDraw();
    int32_t DesktopBitsPerPixel() const;
    // Makes the palette if there is none yet and gives it to the listener.
    void ProvidePalette();

    HWND m_window;
    int32_t m_mode;
    IDirectDraw2* m_directDraw = nullptr;
    int32_t m_bitsPerPixel = 0;
    TQAutoPtr<TQGfxPalette> m_palette;
    TQGfxPrimarySurface* m_primarySurface = nullptr;  // not owned
};

// The session's palette; null when there is no session to ask.
TQGfxPalette* TQGetSessionPalette(TQGfxSession* session);
