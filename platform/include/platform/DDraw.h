// The DirectDraw surface the player's code is written against.
//
// Our own software DirectDraw: the same names, constants, structures, result
// codes and interface methods as the callers use, implemented in
// platform/ddraw. Display modes are emulated (the real display mode never
// changes); a flip presents the front buffer through platform::Present,
// scaled by the backend with its aspect kept. All pixel work is our own.
//
// Settings read at every DirectDrawCreate:
//   ZEL_MODES   the emulated mode list, e.g. "640x480x16,800x600x32"
//               (15 bits gives a 5-5-5 mode reported as 16 bits). Without
//               it: 640x480 ... 1600x1200 at 8, 16, 24 and 32 bits.
//   ZEL_FAULTS  comma-separated faults for tests: no-directdraw,
//               no-video-memory, no-back-buffers:N, refuse-mode:WxHxBPP,
//               lose-surfaces-at-frame:N, restore-fails.
//   ZEL_DESKTOP_IMAGE  a PNG used as the desktop snapshot.
//
// The objects are used from one thread, as the player's frame loop does.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/WinGdi.h"
#include "platform/Win32.h"

// ---------------------------------------------------------------- COM basics
struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
using IID = GUID;
using REFIID = const IID&;

inline bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}

inline bool FAILED(HRESULT hr) { return hr < 0; }
inline bool SUCCEEDED(HRESULT hr) { return hr >= 0; }

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002u);

// Interface ids. QueryInterface only ever runs between our own objects, so
// the values are ours.
inline constexpr IID IID_IUnknown = {0x5A454C00, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_IDirectDraw = {0x5A454C01, 0x4444, 0x0001, {'Z', 'E', 'L', 'D', 'D', 0, 0, 1}};
inline constexpr IID IID_IDirectDraw2 = {0x5A454C01, 0x4444, 0x0002, {'Z', 'E', 'L', 'D', 'D', 0, 0, 2}};
inline constexpr IID IID_IDirectDrawSurface = {0x5A454C02, 0x4444, 0x0001, {'Z', 'E', 'L', 'D', 'S', 0, 0, 1}};
inline constexpr IID IID_IDirectDrawSurface2 = {0x5A454C02, 0x4444, 0x0002, {'Z', 'E', 'L', 'D', 'S', 0, 0, 2}};
inline constexpr IID IID_IDirectDrawPalette = {0x5A454C03, 0x4444, 0x0001, {'Z', 'E', 'L', 'D', 'P', 0, 0, 1}};

// ------------------------------------------------------------- result codes
// DirectDraw's codes: severity 1, facility 0x876, then the error number.
constexpr HRESULT MakeDDHResult(uint32_t code) { return HRESULT(0x88760000u | code); }

constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_GENERIC = HRESULT(0x80004005u);        // E_FAIL
constexpr HRESULT DDERR_UNSUPPORTED = HRESULT(0x80004001u);    // E_NOTIMPL
constexpr HRESULT DDERR_OUTOFMEMORY = HRESULT(0x8007000Eu);    // E_OUTOFMEMORY
constexpr HRESULT DDERR_INVALIDPARAMS = HRESULT(0x80070057u);  // E_INVALIDARG
constexpr HRESULT DDERR_INVALIDCAPS = MakeDDHResult(100);
constexpr HRESULT DDERR_INVALIDMODE = MakeDDHResult(120);
constexpr HRESULT DDERR_INVALIDOBJECT = MakeDDHResult(130);
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = MakeDDHResult(145);
constexpr HRESULT DDERR_INVALIDRECT = MakeDDHResult(150);
constexpr HRESULT DDERR_NOCOLORKEY = MakeDDHResult(215);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = MakeDDHResult(225);
constexpr HRESULT DDERR_NOTFOUND = MakeDDHResult(255);
constexpr HRESULT DDERR_SURFACEBUSY = MakeDDHResult(430);
constexpr HRESULT DDERR_SURFACELOST = MakeDDHResult(450);
constexpr HRESULT DDERR_WASSTILLDRAWING = MakeDDHResult(540);
constexpr HRESULT DDERR_NODIRECTDRAWHW = MakeDDHResult(565);
constexpr HRESULT DDERR_NOPALETTEATTACHED = MakeDDHResult(572);
constexpr HRESULT DDERR_NOTFLIPPABLE = MakeDDHResult(582);
constexpr HRESULT DDERR_NOTLOCKED = MakeDDHResult(584);
constexpr HRESULT DDERR_DCALREADYCREATED = MakeDDHResult(620);

// ---------------------------------------------------------------- structures
struct DDCOLORKEY {
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
};

struct DDPIXELFORMAT {
    DWORD dwSize;
    DWORD dwFlags;  // DDPF_*
    DWORD dwFourCC;
    DWORD dwRGBBitCount;
    DWORD dwRBitMask;
    DWORD dwGBitMask;
    DWORD dwBBitMask;
    DWORD dwRGBAlphaBitMask;
};
static_assert(sizeof(DDPIXELFORMAT) == 32);

struct DDSCAPS {
    DWORD dwCaps;  // DDSCAPS_*
};

struct DDSURFACEDESC {
    DWORD dwSize;
    DWORD dwFlags;  // DDSD_*: which of the fields below are valid
    DWORD dwHeight;
    DWORD dwWidth;
    LONG lPitch;  // bytes from one row to the next
    DWORD dwBackBufferCount;
    DWORD dwRefreshRate;
    DWORD dwAlphaBitDepth;
    DWORD dwReserved;
    void* lpSurface;  // the locked pixels
    DDCOLORKEY ddckCKDestOverlay;
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS ddsCaps;
};

struct DDBLTFX {
    DWORD dwSize;
    DWORD dwDDFX;
    DWORD dwROP;
    DWORD dwFillColor;  // a pixel value in the destination's format (DDBLT_COLORFILL)
    DDCOLORKEY ddckDestColorkey;
    DDCOLORKEY ddckSrcColorkey;
};

// --------------------------------------------------------------------- flags
constexpr DWORD DDSD_CAPS = 0x00000001;
constexpr DWORD DDSD_HEIGHT = 0x00000002;
constexpr DWORD DDSD_WIDTH = 0x00000004;
constexpr DWORD DDSD_PITCH = 0x00000008;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x00000020;
constexpr DWORD DDSD_LPSURFACE = 0x00000800;
constexpr DWORD DDSD_PIXELFORMAT = 0x00001000;
constexpr DWORD DDSD_CKDESTBLT = 0x00004000;
constexpr DWORD DDSD_CKSRCBLT = 0x00010000;
constexpr DWORD DDSD_REFRESHRATE = 0x00040000;

constexpr DWORD DDSCAPS_BACKBUFFER = 0x00000004;
constexpr DWORD DDSCAPS_COMPLEX = 0x00000008;
constexpr DWORD DDSCAPS_FLIP = 0x00000010;
constexpr DWORD DDSCAPS_FRONTBUFFER = 0x00000020;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x00000040;
constexpr DWORD DDSCAPS_PALETTE = 0x00000100;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x00000200;
constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x00000800;
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x00004000;
constexpr DWORD DDSCAPS_VISIBLE = 0x00008000;

constexpr DWORD DDPF_ALPHAPIXELS = 0x00000001;
constexpr DWORD DDPF_PALETTEINDEXED8 = 0x00000020;
constexpr DWORD DDPF_RGB = 0x00000040;

constexpr DWORD DDCKEY_DESTBLT = 0x00000002;
constexpr DWORD DDCKEY_SRCBLT = 0x00000008;

constexpr DWORD DDBLT_COLORFILL = 0x00000400;
constexpr DWORD DDBLT_DDFX = 0x00000800;
constexpr DWORD DDBLT_KEYSRC = 0x00008000;
constexpr DWORD DDBLT_WAIT = 0x01000000;

constexpr DWORD DDBLTFAST_NOCOLORKEY = 0x00000000;
constexpr DWORD DDBLTFAST_SRCCOLORKEY = 0x00000001;
constexpr DWORD DDBLTFAST_DESTCOLORKEY = 0x00000002;
constexpr DWORD DDBLTFAST_WAIT = 0x00000010;

constexpr DWORD DDFLIP_WAIT = 0x00000001;

constexpr DWORD DDLOCK_SURFACEMEMORYPTR = 0x00000000;
constexpr DWORD DDLOCK_WAIT = 0x00000001;
constexpr DWORD DDLOCK_READONLY = 0x00000010;
constexpr DWORD DDLOCK_WRITEONLY = 0x00000020;

constexpr DWORD DDSCL_FULLSCREEN = 0x00000001;
constexpr DWORD DDSCL_NORMAL = 0x00000008;
constexpr DWORD DDSCL_EXCLUSIVE = 0x00000010;

constexpr DWORD DDPCAPS_8BIT = 0x00000004;
constexpr DWORD DDPCAPS_PRIMARYSURFACE = 0x00000010;
constexpr DWORD DDPCAPS_ALLOW256 = 0x00000040;

constexpr DWORD DDEDM_REFRESHRATES = 0x00000001;
constexpr DWORD DDEDM_STANDARDVGAMODES = 0x00000002;

constexpr HRESULT DDENUMRET_CANCEL = 0;
constexpr HRESULT DDENUMRET_OK = 1;

// ---------------------------------------------------------------- interfaces
// The first and second versions of the DirectDraw and surface interfaces are
// one interface here: QueryInterface for either id gives the same object.
class IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID riid, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

class IDirectDrawPalette : public IUnknown {
public:
    virtual HRESULT GetCaps(DWORD* caps) = 0;
    virtual HRESULT GetEntries(DWORD flags, DWORD base, DWORD count, PALETTEENTRY* entries) = 0;
    virtual HRESULT SetEntries(DWORD flags, DWORD start, DWORD count, PALETTEENTRY* entries) = 0;
};

class IDirectDrawSurface2 : public IUnknown {
public:
    // Copies `srcRect` of `src` (null: all of it) to `dstRect` (null: all of
    // this surface), stretching by nearest neighbour when the sizes differ.
    // With DDBLT_COLORFILL `src` is unused and fx->dwFillColor is written.
    virtual HRESULT Blt(RECT* dstRect, IDirectDrawSurface2* src, RECT* srcRect, DWORD flags, DDBLTFX* fx) = 0;
    virtual HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface2* src, RECT* srcRect, DWORD trans) = 0;
    // Rotates the chain: the back buffer becomes the front and is presented.
    virtual HRESULT Flip(IDirectDrawSurface2* target, DWORD flags) = 0;
    // DDSCAPS_BACKBUFFER on a primary chain: the back buffer. The returned
    // interface always means "the current back buffer", across flips.
    virtual HRESULT GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface2** out) = 0;
    virtual HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, HANDLE event) = 0;
    virtual HRESULT Unlock(void* surfaceData) = 0;
    // A GDI device context over the surface's own pixels: GDI drawing and
    // Lock see the same bytes.
    virtual HRESULT GetDC(HDC* dc) = 0;
    virtual HRESULT ReleaseDC(HDC dc) = 0;
    virtual HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) = 0;
    virtual HRESULT GetColorKey(DWORD flags, DDCOLORKEY* key) = 0;
    virtual HRESULT GetPixelFormat(DDPIXELFORMAT* format) = 0;
    virtual HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) = 0;
    virtual HRESULT SetPalette(IDirectDrawPalette* palette) = 0;
    virtual HRESULT GetPalette(IDirectDrawPalette** palette) = 0;
    virtual HRESULT IsLost() = 0;
    virtual HRESULT Restore() = 0;
};
using IDirectDrawSurface = IDirectDrawSurface2;

using LPDDENUMMODESCALLBACK = HRESULT (*)(DDSURFACEDESC* desc, void* context);

class IDirectDraw2 : public IUnknown {
public:
    virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) = 0;
    // Calls `callback` for every emulated mode until it returns
    // DDENUMRET_CANCEL. `desc` (may be null) filters by the sizes, depth and
    // refresh rate it marks valid.
    virtual HRESULT EnumDisplayModes(DWORD flags, DDSURFACEDESC* desc, void* context,
                                     LPDDENUMMODESCALLBACK callback) = 0;
    virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bpp, DWORD refreshRate, DWORD flags) = 0;
    virtual HRESULT RestoreDisplayMode() = 0;
    virtual HRESULT GetDisplayMode(DDSURFACEDESC* desc) = 0;
    virtual HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface2** out, IUnknown* outer) = 0;
    virtual HRESULT CreatePalette(DWORD flags, PALETTEENTRY* entries, IDirectDrawPalette** out,
                                  IUnknown* outer) = 0;
    virtual HRESULT FlipToGDISurface() = 0;
    virtual HRESULT WaitForVerticalBlank(DWORD flags, HANDLE event) = 0;
};
using IDirectDraw = IDirectDraw2;

using LPDIRECTDRAW = IDirectDraw*;
using LPDIRECTDRAW2 = IDirectDraw2*;
using LPDIRECTDRAWSURFACE = IDirectDrawSurface*;
using LPDIRECTDRAWSURFACE2 = IDirectDrawSurface2*;
using LPDIRECTDRAWPALETTE = IDirectDrawPalette*;
using LPDDSURFACEDESC = DDSURFACEDESC*;
using LPDDPIXELFORMAT = DDPIXELFORMAT*;

// Creates the DirectDraw object. `driver` must be null (the display);
// `outer` must be null. Fails with DDERR_NODIRECTDRAWHW under the
// no-directdraw fault.
HRESULT DirectDrawCreate(GUID* driver, IDirectDraw** out, IUnknown* outer);

namespace platform {

// The desktop as it looks before the show changes anything: 0x00RRGGBB
// pixels, top row first, width * height of them. On the SDL backend under
// X11 this is a capture of the root window; elsewhere (and headless) it is
// the PNG named by ZEL_DESKTOP_IMAGE, or else a fixed picture of the desktop
// size (a diagonal blue-grey gradient), so that runs stay repeatable.
// False only when no picture at all can be made.
bool CaptureDesktop(std::vector<uint32_t>& pixels, int& width, int& height);

namespace test {
// The last picture a DirectDraw flip presented, as handed to Present.
struct PresentedPicture {
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, width * height, top row first
    int width = 0;
    int height = 0;
};
const PresentedPicture& LastDirectDrawPicture();
// The screen context reads the desktop picture captured on first use; this
// makes the next use capture again (after a test changed ZEL_DESKTOP_IMAGE).
void ForgetDesktopPicture();
}  // namespace test

}  // namespace platform
