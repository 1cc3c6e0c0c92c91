// A DirectDraw surface. Surfaces of a flip chain share one Chain; each
// surface object sees the buffer in its slot (0: front, 1: back), and a flip
// rotates the buffers under them. Plain surfaces are a chain of one.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ddraw/Palette.h"
#include "ddraw/PixelBuffer.h"
#include "ddraw/RefCounted.h"
#include "ddraw/Session.h"
#include "platform/DDraw.h"

namespace platform::ddraw {

struct Chain {
    std::vector<std::unique_ptr<PixelBuffer>> buffers;  // front first
    std::vector<Surface*> members;                       // the surface objects over it
    Palette* palette = nullptr;                          // holds a reference
    bool lost = false;
    ~Chain();
};

class Surface final : public RefCounted<IDirectDrawSurface2> {
public:
    Surface(std::shared_ptr<Session> session, std::shared_ptr<Chain> chain, int slot, DWORD caps);
    ~Surface() override;

    HRESULT QueryInterface(REFIID riid, void** out) override;
    HRESULT Blt(RECT* dstRect, IDirectDrawSurface2* src, RECT* srcRect, DWORD flags, DDBLTFX* fx) override;
    HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface2* src, RECT* srcRect, DWORD trans) override;
    HRESULT Flip(IDirectDrawSurface2* target, DWORD flags) override;
    HRESULT GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface2** out) override;
    HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, HANDLE event) override;
    HRESULT Unlock(void* surfaceData) override;
    HRESULT GetDC(HDC* dc) override;
    HRESULT ReleaseDC(HDC dc) override;
    HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) override;
    HRESULT GetColorKey(DWORD flags, DDCOLORKEY* key) override;
    HRESULT GetPixelFormat(DDPIXELFORMAT* format) override;
    HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) override;
    HRESULT SetPalette(IDirectDrawPalette* palette) override;
    HRESULT GetPalette(IDirectDrawPalette** palette) override;
    HRESULT IsLost() override;
    HRESULT Restore() override;

    PixelBuffer& Buffer() { return *chain_->buffers[size_t(slot_)]; }
    const PixelFormat& Format() { return Buffer().Format(); }
    // The front surface owns its back buffer's object and hands it out.
    void AttachBackBuffer(Surface* back) { backBuffer_ = back; }
    void MarkLost() { chain_->lost = true; }
    bool Busy() const { return locks_ > 0 || dc_ != nullptr; }
    // Makes this primary surface what screen and window device contexts
    // draw on, until it is released.
    void BecomeScreen();
    // The front buffer as 0x00RRGGBB pixels.
    void ConvertFront(test::PresentedPicture& picture);
    // The view's frame `frame` begins on this shown chain: the lost-surface
    // fault may fall due.
    void ViewFrameBegins(long frame);

private:
    HRESULT BlitFrom(const RECT& dst, Surface& src, const RECT& srcArea, bool keyed);
    void DescribeInto(DDSURFACEDESC& desc);
    bool ChainBusy() const;
    // Shows the front buffer: a new frame, or the same one drawn on again.
    void Present(bool refresh = false);

    std::shared_ptr<Session> session_;
    std::shared_ptr<Chain> chain_;
    int slot_;
    DWORD caps_;
    std::optional<DDCOLORKEY> sourceKey_;
    std::optional<DDCOLORKEY> destKey_;
    int locks_ = 0;
    HDC dc_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    Surface* backBuffer_ = nullptr;  // holds a reference
    bool screen_ = false;
};

// The surface `surface` stands for, or null for an interface that is not ours.
Surface* AsSurface(IDirectDrawSurface2* surface);
RECT WholeRect(const PixelBuffer& buffer);
// Whether `rect` is non-empty and lies inside `buffer`.
bool RectInside(const RECT& rect, const PixelBuffer& buffer);

}  // namespace platform::ddraw
