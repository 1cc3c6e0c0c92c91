// The flip chain: Flip rotates the buffers and presents the new front one.
#include <algorithm>

#include "ddraw/Presenter.h"
#include "ddraw/Surface.h"

namespace platform::ddraw {

bool Surface::ChainBusy() const {
    return std::any_of(chain_->members.begin(), chain_->members.end(), [](const Surface* s) { return s->Busy(); });
}

// With buffers [front, back, second back] a flip shows the back buffer and
// moves the older ones up one slot, so the back buffer then holds the frame
// shown one flip ago (one back buffer) or two flips ago (two).
HRESULT Surface::Flip(IDirectDrawSurface2* target, DWORD /*flags*/) {
    if (slot_ != 0 || chain_->buffers.size() < 2) return DDERR_NOTFLIPPABLE;
    if (target) {
        Surface* ours = AsSurface(target);
        if (!ours || ours->chain_ != chain_) return DDERR_INVALIDPARAMS;
    }
    if (chain_->lost) return DDERR_SURFACELOST;
    if (ChainBusy()) return DDERR_SURFACEBUSY;
    long at = session_->config.faults.loseSurfacesAtFlip;
    if (++session_->flips == at) {
        for (Surface* s : session_->surfaces) s->MarkLost();
        return DDERR_SURFACELOST;
    }
    std::rotate(chain_->buffers.begin(), chain_->buffers.begin() + 1, chain_->buffers.end());
    // Shown at the end of the view's frame, as the display refreshes.
    NoteFlipped(this);
    return DD_OK;
}

void Surface::ViewFrameBegins(long frame) {
    if (session_->config.faults.loseSurfacesAtFlip != frame) return;
    for (Surface* s : session_->surfaces) s->MarkLost();
}

void Surface::ConvertFront(test::PresentedPicture& picture) {
    ConvertToXrgb(Buffer(), chain_->palette ? chain_->palette->Entries() : DefaultPalette(), picture.pixels);
    picture.width = Buffer().Width();
    picture.height = Buffer().Height();
}

void Surface::Present(bool refresh) {
    PresentBuffer(Buffer(), chain_->palette ? chain_->palette->Entries() : DefaultPalette(), refresh);
}

HRESULT Surface::GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface2** out) {
    if (!caps || !out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!(caps->dwCaps & DDSCAPS_BACKBUFFER) || !backBuffer_) return DDERR_NOTFOUND;
    backBuffer_->AddRef();
    *out = backBuffer_;
    return DD_OK;
}

}  // namespace platform::ddraw
