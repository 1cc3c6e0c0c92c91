// An off-screen DirectDraw surface placed on the display root: one layer
// of the scene. Its pixels take the root's format unless another depth is
// asked for (then 24-bit RGB) or the 32-bit mode needs its own, and in
// colour-key mode carry the key as a source colour key.
#pragma once

#include <cstdint>

#include "GfxLib/TQDXSurface.h"
#include "GfxLib/TQGfxSurfaceNotify.h"

class TQDXObjectSurface : public TQDXSurface, public TQGfxSurfaceNotify {
public:
    TQDXObjectSurface(TQGfxSurface* parent, TQGfxSession* session);

    bool Initialise(const RECT& extent) override;
    // Surfaces of another depth than the root's are not drawn.
    BlitterKind ChooseBlitter() override { return ChooseBlitterByRule(true); }
    void AreaChanged(const RECT&) override {}

    // The format the rule gives on a root of `rootFormat` for `blitMode`
    // and the requested depth (-1: the root's).
    static DDPIXELFORMAT ChooseFormat(const DDPIXELFORMAT& rootFormat, int32_t blitMode, int32_t bitsPerPixel);

protected:
    int32_t GetFormatDepth() override;
    // The description of the surface to make over the extent.
    bool Describe(DDSURFACEDESC& description);
    // A first lock and device context, so that neither is first made in
    // the middle of a frame.
    void WarmUp();
    void AttachPalette();
};
