// The DirectDraw object: cooperative level, the emulated display modes, and
// the factory of surfaces and palettes.
#pragma once

#include <memory>

#include "ddraw/RefCounted.h"
#include "ddraw/Session.h"
#include "ddraw/Surface.h"

namespace platform::ddraw {

class DirectDrawObject final : public RefCounted<IDirectDraw2> {
public:
    explicit DirectDrawObject(std::shared_ptr<Session> session) : session_(std::move(session)) {}
    // Releasing the object gives the desktop its own mode back.
    ~DirectDrawObject() override { UseMode(session_->desktop); }

    HRESULT QueryInterface(REFIID riid, void** out) override;
    HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) override;
    HRESULT EnumDisplayModes(DWORD flags, DDSURFACEDESC* desc, void* context,
                             LPDDENUMMODESCALLBACK callback) override;
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bpp, DWORD refreshRate, DWORD flags) override;
    HRESULT RestoreDisplayMode() override;
    HRESULT GetDisplayMode(DDSURFACEDESC* desc) override;
    HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface2** out, IUnknown* outer) override;
    HRESULT CreatePalette(DWORD flags, PALETTEENTRY* entries, IDirectDrawPalette** out, IUnknown* outer) override;
    HRESULT FlipToGDISurface() override { return DD_OK; }
    HRESULT WaitForVerticalBlank(DWORD /*flags*/, HANDLE /*event*/) override { return DD_OK; }

private:
    // Makes `mode` the display's; any mode but the desktop's is emulated,
    // and programs see it as the screen.
    void UseMode(const DisplayMode& mode);

    HRESULT CreatePrimary(const DDSURFACEDESC& desc, IDirectDrawSurface2** out);
    HRESULT CreateOffscreen(const DDSURFACEDESC& desc, IDirectDrawSurface2** out);

    std::shared_ptr<Session> session_;
};

// The description of a display mode as EnumDisplayModes reports it.
DDSURFACEDESC DescribeMode(const DisplayMode& mode);

}  // namespace platform::ddraw
