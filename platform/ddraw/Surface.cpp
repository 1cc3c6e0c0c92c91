// Surface lifetime, descriptions, colour keys, palettes and loss.
#include "ddraw/Surface.h"

#include <algorithm>

#include "ddraw/Presenter.h"
#include "gdi/ScreenTarget.h"

namespace platform::ddraw {

namespace {

template <typename T>
void Forget(std::vector<T*>& list, T* item) {
    // std::remove only moves the kept items forward; erase then cuts off the tail. An item not in
    // the list changes nothing.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

// Runs when the last shared_ptr to the chain goes, and gives back the reference that SetPalette
// took.
Chain::~Chain() {
    if (palette) palette->Release();
}

Surface::Surface(std::shared_ptr<Session> session, std::shared_ptr<Chain> chain, int slot, DWORD caps)
    : session_(std::move(session)), chain_(std::move(chain)), slot_(slot), caps_(caps) {
    // The session and chain lists hold plain pointers without a reference; the destructor takes
    // this surface out of both.
    session_->surfaces.push_back(this);
    chain_->members.push_back(this);
}

Surface::~Surface() {
    // Outside pointers to this surface go first: the presenter's record, then the screen
    // callbacks. The device context is closed while chain_ still keeps its bitmap alive.
    ForgetShown(this);
    if (screen_) gdi::RemoveScreenTarget(this);
    if (dc_) ReleaseDC(dc_);
    if (backBuffer_) backBuffer_->Release();
    Forget(session_->surfaces, this);
    Forget(chain_->members, this);
}

void Surface::BecomeScreen() {
    screen_ = true;
    // The callbacks look the buffer up at each call, so GDI follows the front buffer as flips
    // rotate it. They hold this surface as a bare pointer, which the destructor withdraws through
    // RemoveScreenTarget.
    gdi::InstallScreenTarget(gdi::ScreenTarget{
        [](void* owner) { return static_cast<Surface*>(owner)->Buffer().Bitmap(); },
        [](void* owner) { static_cast<Surface*>(owner)->Present(true); }, this});
}

HRESULT Surface::QueryInterface(REFIID riid, void** out) {
    return Answer(riid == IID_IDirectDrawSurface2 || riid == IID_IDirectDrawSurface || riid == IID_IUnknown, out);
}

void Surface::DescribeInto(DDSURFACEDESC& desc) {
    const PixelBuffer& buffer = Buffer();
    // The caller's size must outlive the clearing, which wipes values left from earlier use.
    DWORD size = desc.dwSize;
    desc = DDSURFACEDESC{};
    desc.dwSize = size;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc.dwWidth = DWORD(buffer.Width());
    desc.dwHeight = DWORD(buffer.Height());
    desc.lPitch = buffer.Pitch();
    desc.ddpfPixelFormat = DescriptionOf(buffer.Format());
    desc.ddsCaps.dwCaps = caps_;
    // Only the surface in slot 0 reports back buffers: a chain of 3 buffers gives a count of 2.
    if (chain_->buffers.size() > 1 && slot_ == 0) {
        desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
        desc.dwBackBufferCount = DWORD(chain_->buffers.size() - 1);
    }
    if (sourceKey_) {
        desc.dwFlags |= DDSD_CKSRCBLT;
        desc.ddckCKSrcBlt = *sourceKey_;
    }
    if (destKey_) {
        desc.dwFlags |= DDSD_CKDESTBLT;
        desc.ddckCKDestBlt = *destKey_;
    }
}

HRESULT Surface::GetSurfaceDesc(DDSURFACEDESC* desc) {
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC)) return DDERR_INVALIDPARAMS;
    DescribeInto(*desc);
    return DD_OK;
}

HRESULT Surface::GetPixelFormat(DDPIXELFORMAT* format) {
    if (!format || format->dwSize != sizeof(DDPIXELFORMAT)) return DDERR_INVALIDPARAMS;
    *format = DescriptionOf(Format());
    return DD_OK;
}

HRESULT Surface::SetColorKey(DWORD flags, DDCOLORKEY* key) {
    // The source flag wins when both are given, here and in GetColorKey. A null key clears the
    // chosen slot.
    std::optional<DDCOLORKEY>* slot = (flags & DDCKEY_SRCBLT)    ? &sourceKey_
                                      : (flags & DDCKEY_DESTBLT) ? &destKey_
                                                                 : nullptr;
    if (!slot) return DDERR_INVALIDPARAMS;
    if (key) *slot = *key;
    else slot->reset();
    return DD_OK;
}

HRESULT Surface::GetColorKey(DWORD flags, DDCOLORKEY* key) {
    if (!key) return DDERR_INVALIDPARAMS;
    const std::optional<DDCOLORKEY>& slot = (flags & DDCKEY_SRCBLT) ? sourceKey_ : destKey_;
    if (!(flags & (DDCKEY_SRCBLT | DDCKEY_DESTBLT))) return DDERR_INVALIDPARAMS;
    if (!slot) return DDERR_NOCOLORKEY;
    *key = *slot;
    return DD_OK;
}

HRESULT Surface::SetPalette(IDirectDrawPalette* palette) {
    if (!Format().IsIndexed()) return DDERR_INVALIDPIXELFORMAT;
    Palette* ours = palette ? AsPalette(palette) : nullptr;
    if (palette && !ours) return DDERR_INVALIDOBJECT;
    // The new reference is taken before the old one is dropped, so setting the same palette again
    // cannot destroy it. The palette belongs to the chain, so all its surfaces see the change.
    if (ours) ours->AddRef();
    if (chain_->palette) chain_->palette->Release();
    chain_->palette = ours;
    return DD_OK;
}

HRESULT Surface::GetPalette(IDirectDrawPalette** palette) {
    if (!palette) return DDERR_INVALIDPARAMS;
    *palette = chain_->palette;
    if (!chain_->palette) return DDERR_NOPALETTEATTACHED;
    // The caller gets a reference of its own and must release it.
    chain_->palette->AddRef();
    return DD_OK;
}

HRESULT Surface::IsLost() { return chain_->lost ? DDERR_SURFACELOST : DD_OK; }

// Pixels survive a restore: the emulated display never really loses them,
// and callers repaint everything after a loss anyway.
HRESULT Surface::Restore() {
    if (!chain_->lost) return DD_OK;
    if (session_->config.faults.restoreFails) return DDERR_GENERIC;
    // Loss is kept on the chain, so restoring one surface brings back every surface over it.
    chain_->lost = false;
    return DD_OK;
}

Surface* AsSurface(IDirectDrawSurface2* surface) { return dynamic_cast<Surface*>(surface); }

RECT WholeRect(const PixelBuffer& buffer) { return RECT{0, 0, buffer.Width(), buffer.Height()}; }

// Right and bottom are exclusive: in a buffer 640 wide, right may be 640.
bool RectInside(const RECT& r, const PixelBuffer& buffer) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= buffer.Width() &&
           r.bottom <= buffer.Height();
}

}  // namespace platform::ddraw
