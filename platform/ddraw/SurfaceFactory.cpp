// CreateSurface: the primary surface (alone or with a flip chain) and
// off-screen plain surfaces in system memory.
#include "ddraw/DirectDrawObject.h"

namespace platform::ddraw {

namespace {

constexpr DWORD kMaxBackBuffers = 3;

std::shared_ptr<Chain> MakeChain(int buffers, int width, int height, const PixelFormat& format) {
    auto chain = std::make_shared<Chain>();
    for (int i = 0; i < buffers; ++i) {
        std::unique_ptr<PixelBuffer> buffer = PixelBuffer::Create(width, height, format);
        // Returning drops the only reference to the chain, which frees the buffers already made;
        // callers never see a partial chain.
        if (!buffer) return nullptr;
        chain->buffers.push_back(std::move(buffer));
    }
    return chain;
}

}  // namespace

HRESULT DirectDrawObject::CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface2** out, IUnknown* outer) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    // The result is already null here, so a failure from now on leaves the caller with null.
    // Aggregation is not offered, hence outer must be null.
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC) || outer) return DDERR_INVALIDPARAMS;
    // ddsCaps counts only when its flag is set; without it caps is 0 and the request becomes an
    // off-screen surface.
    DWORD caps = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps : 0;
    if ((caps & DDSCAPS_VIDEOMEMORY) && (caps & DDSCAPS_SYSTEMMEMORY)) return DDERR_INVALIDCAPS;
    if ((caps & DDSCAPS_VIDEOMEMORY) && session_->config.faults.noVideoMemory) return DDERR_NODIRECTDRAWHW;
    if (caps & DDSCAPS_PRIMARYSURFACE) return CreatePrimary(*desc, out);
    return CreateOffscreen(*desc, out);
}

// The primary surface has the display mode's size and format. With
// DDSCAPS_FLIP it heads a chain of back buffers, which only an exclusive
// full-screen owner may create.
HRESULT DirectDrawObject::CreatePrimary(const DDSURFACEDESC& desc, IDirectDrawSurface2** out) {
    // A caller may not name a size or format, even one that matches the mode.
    if (desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT)) return DDERR_INVALIDPARAMS;
    DWORD caps = desc.ddsCaps.dwCaps;
    bool flipping = (caps & DDSCAPS_FLIP) != 0;
    DWORD backBuffers = 0;
    if (flipping) {
        if (!(caps & DDSCAPS_COMPLEX) || !(desc.dwFlags & DDSD_BACKBUFFERCOUNT)) return DDERR_INVALIDCAPS;
        backBuffers = desc.dwBackBufferCount;
        if (backBuffers == 0 || backBuffers > kMaxBackBuffers) return DDERR_INVALIDPARAMS;
        if (!session_->Exclusive()) return DDERR_NOEXCLUSIVEMODE;
        // A setting of 2 refuses chains of 2 or 3 back buffers but lets 1 through; 0 turns the
        // fault off.
        int refused = session_->config.faults.refusedBackBuffers;
        if (refused > 0 && backBuffers >= DWORD(refused)) return DDERR_OUTOFMEMORY;
    }
    const DisplayMode& mode = session_->current;
    // The extra buffer is the front. The mode's depth must be one that FormatOfDepth knows.
    std::shared_ptr<Chain> chain =
        MakeChain(int(backBuffers) + 1, mode.width, mode.height, *FormatOfDepth(mode.depth));
    if (!chain) return DDERR_OUTOFMEMORY;
    // Without a request for system memory the surface reports video memory; MakeChain allocates
    // the same way for both.
    DWORD memory = (caps & DDSCAPS_SYSTEMMEMORY) ? DDSCAPS_SYSTEMMEMORY : DDSCAPS_VIDEOMEMORY;
    DWORD chainCaps = caps & (DDSCAPS_FLIP | DDSCAPS_COMPLEX);
    auto* front = new Surface(session_, chain, 0,
                              DDSCAPS_PRIMARYSURFACE | DDSCAPS_VISIBLE | memory | chainCaps |
                                  (flipping ? DDSCAPS_FRONTBUFFER : 0));
    // One back surface object is made whatever the count; further buffers come into view as flips
    // rotate them into slot 1. Its first reference passes to the front surface, whose destructor
    // releases it.
    if (flipping) front->AttachBackBuffer(new Surface(session_, chain, 1, DDSCAPS_BACKBUFFER | memory | chainCaps));
    // The exclusive owner's primary surface is the screen that GDI draws on.
    if (session_->Exclusive()) front->BecomeScreen();
    *out = front;
    return DD_OK;
}

HRESULT DirectDrawObject::CreateOffscreen(const DDSURFACEDESC& desc, IDirectDrawSurface2** out) {
    if ((desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT)) return DDERR_INVALIDPARAMS;
    // At the limit a 32-bit surface takes 16384 * 4 * 16384 = 1,073,741,824 bytes, which still
    // fits a signed 32-bit int.
    if (desc.dwWidth == 0 || desc.dwHeight == 0 || desc.dwWidth > 16384 || desc.dwHeight > 16384)
        return DDERR_INVALIDPARAMS;
    std::optional<PixelFormat> format = (desc.dwFlags & DDSD_PIXELFORMAT)
                                            ? FormatFromDescription(desc.ddpfPixelFormat)
                                            : FormatOfDepth(session_->current.depth);
    if (!format) return DDERR_INVALIDPIXELFORMAT;
    std::shared_ptr<Chain> chain = MakeChain(1, int(desc.dwWidth), int(desc.dwHeight), *format);
    if (!chain) return DDERR_OUTOFMEMORY;
    DWORD caps = (desc.dwFlags & DDSD_CAPS) ? desc.ddsCaps.dwCaps : 0;
    // The default is the reverse of the primary's: system memory unless video memory was asked
    // for.
    if (!(caps & DDSCAPS_VIDEOMEMORY)) caps |= DDSCAPS_SYSTEMMEMORY;
    auto* surface = new Surface(session_, chain, 0, caps | DDSCAPS_OFFSCREENPLAIN);
    if (desc.dwFlags & DDSD_CKSRCBLT) {
        // SetColorKey takes a pointer to non-const and desc is const, hence the local copy.
        DDCOLORKEY key = desc.ddckCKSrcBlt;
        surface->SetColorKey(DDCKEY_SRCBLT, &key);
    }
    *out = surface;
    return DD_OK;
}

}  // namespace platform::ddraw
