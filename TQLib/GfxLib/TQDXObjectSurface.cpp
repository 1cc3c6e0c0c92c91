/*
 * Builds the off-screen system-memory surface behind one layer of the scene. Initialise drops the
 * old surface and mask, has Describe fill in size, format and colour key, and lets the session
 * create the surface; then it warms it up, attaches the palette and, in the two mask modes, adds a
 * mask. ChooseFormat is the one rule for the pixel format. Describe and GetFormatDepth both go
 * through it, so a blitter chosen beforehand matches the surface that is made later.
 */
#include "GfxLib/TQDXObjectSurface.h"

#include "GfxLib/TQDXPixelValue.h"
#include "GfxLib/TQGfxBlitter.h"
#include "GfxLib/TQGfxPalette.h"
#include "GfxLib/TQGfxSession.h"
#include "GfxLib/effects/TQDIBAlphaSurface.h"

namespace {

constexpr DWORD kPlainFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
constexpr DWORD kSystemMemoryPlain = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;

DDPIXELFORMAT RgbFormat(DWORD bitCount) {
    DDPIXELFORMAT format{};
    format.dwSize = sizeof(format);
    format.dwFlags = DDPF_RGB;
    format.dwRGBBitCount = bitCount;
    format.dwRBitMask = 0xFF0000;
    format.dwGBitMask = 0x00FF00;
    format.dwBBitMask = 0x0000FF;
    return format;
}

// DirectDraw needs dwSize filled in before it writes to the structure. A null surface or a failed
// call gives false, and the format must then not be used.
bool ReadFormat(IDirectDrawSurface2* surface, DDPIXELFORMAT& format) {
    format = DDPIXELFORMAT{};
    format.dwSize = sizeof(format);
    return surface != nullptr && surface->GetPixelFormat(&format) == DD_OK;
}

}  // namespace

TQDXObjectSurface::TQDXObjectSurface(TQGfxSurface* parent, TQGfxSession* session) : TQDXSurface(parent, session) {}

// The mode is tested before the depth, so the 32-bit and mask modes ignore bitsPerPixel. On a
// 16-bit root in another mode, -1 or 16 gives the root's format and a request for 8 gives 24-bit
// RGB.
DDPIXELFORMAT TQDXObjectSurface::ChooseFormat(const DDPIXELFORMAT& rootFormat, int32_t blitMode,
                                              int32_t bitsPerPixel) {
    if (blitMode == kThirtyTwoBit) return RgbFormat(32);
    if (blitMode == kBitMask || blitMode == kAlphaMask) return rootFormat;
    if (bitsPerPixel == -1 || DWORD(bitsPerPixel) == rootFormat.dwRGBBitCount) return rootFormat;
    return RgbFormat(24);
}

// Before the surface exists the rule tells what it will be made in: the
// blitter is chosen before the surface is initialised.
int32_t TQDXObjectSurface::GetFormatDepth() {
    if (m_ddSurface != nullptr) return TQDXSurface::GetFormatDepth();
    TQDXSurface* root = GetRoot();
    DDPIXELFORMAT rootFormat{};
    if (root == nullptr || !ReadFormat(root->GetDDSurface(), rootFormat)) return GetBitsPerPixel();
    return int32_t(ChooseFormat(rootFormat, m_blitMode, m_bitsPerPixel).dwRGBBitCount);
}

bool TQDXObjectSurface::Initialise(const RECT& extent) {
    ReleaseDDSurface();
    SetMask(nullptr);
    m_extent = extent;
    TQDXSurface* root = GetRoot();
    if (root == nullptr || m_session == nullptr) return false;
    // Throws when the root was lost. The old surface and mask are already gone by now, so the
    // layer has no pixels until Initialise runs again.
    root->CheckLost();
    // Reads the blitter, so it has an effect only if one was set before this call.
    if (m_blitter && m_blitter->LeavesGaps()) m_transparent = true;
    DDSURFACEDESC description{};
    if (!Describe(description)) return false;
    // A failed creation is tried once more before giving up.
    if (m_session->CreateSurface(description, &m_ddSurface) != DD_OK &&
        m_session->CreateSurface(description, &m_ddSurface) != DD_OK)
        return false;
    WarmUp();
    AttachPalette();
    if (m_blitMode != kBitMask && m_blitMode != kAlphaMask) return true;
    auto* mask = new TQDIBAlphaSurface(this, m_session);
    // Attached before it is initialised, so it stays in place even when its own Initialise fails
    // and this method returns false.
    SetMask(mask);
    return mask->Initialise(m_extent, m_blitMode == kBitMask ? 1 : 8);
}

bool TQDXObjectSurface::Describe(DDSURFACEDESC& description) {
    DDPIXELFORMAT rootFormat{};
    if (!ReadFormat(GetRoot()->GetDDSurface(), rootFormat)) return false;
    // The root's depth replaces the -1 in the member itself, so a later call sees it as an
    // explicit request.
    if (m_blitMode <= kColourKey && m_bitsPerPixel == -1) m_bitsPerPixel = int32_t(rootFormat.dwRGBBitCount);
    description.dwSize = sizeof(description);
    description.ddpfPixelFormat = ChooseFormat(rootFormat, m_blitMode, m_bitsPerPixel);
    description.dwFlags = kPlainFlags;
    if (m_blitMode == kColourKey) {
        // The key is worked out from the format about to be requested, as there is no surface yet
        // to ask. Low and high ends are equal, so a single pixel value is keyed out.
        const DWORD key = TQDXColourToPixel(TQDXFormatOf(description.ddpfPixelFormat), m_colourKey, m_session);
        description.dwFlags |= DDSD_CKSRCBLT;
        description.ddckCKSrcBlt = DDCOLORKEY{key, key};
    }
    description.dwWidth = DWORD(TQRectWidth(m_extent));
    description.dwHeight = DWORD(TQRectHeight(m_extent));
    description.ddsCaps.dwCaps = kSystemMemoryPlain;
    return true;
}

void TQDXObjectSurface::WarmUp() {
    if (Lock(0) != nullptr) Unlock();
    if (GetDC() != nullptr) ReleaseDC();
}

// Fails quietly on surfaces without a palette of their own.
void TQDXObjectSurface::AttachPalette() {
    TQGfxPalette* palette = TQGetSessionPalette(m_session);
    IDirectDrawPalette* directDrawPalette = palette != nullptr ? palette->GetDirectDrawPalette() : nullptr;
    if (directDrawPalette != nullptr) m_ddSurface->SetPalette(directDrawPalette);
}
