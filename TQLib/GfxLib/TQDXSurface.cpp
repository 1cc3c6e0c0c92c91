/*
 * Wraps a DirectDraw surface and hands out device contexts and pixel locks on it. GetDC and Lock
 * first try to share one that is already open; otherwise they open one on the surface and adopt a
 * wrapper for it, which ReleaseDC and Unlock give back when the last use is dropped. A surface
 * found lost is restored and the call left by an exception, so callers must be ready for GetDC,
 * Lock and CheckLost to throw. The blitter is picked by comparing this surface's depth with its
 * root's.
 */
#include "GfxLib/TQDXSurface.h"

#include "GfxLib/TQAlphaSurface.h"
#include "GfxLib/TQDXBlitter.h"
#include "GfxLib/TQDXPixelValue.h"
#include "GfxLib/TQDXSurfaceLostException.h"
#include "GfxLib/TQDXSurfaceRestoreFailedException.h"
#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQGfxSession.h"
#include "GfxLib/TQGfxSurfaceDib.h"
#include "GfxLib/TQPixelFormat.h"
#include "GfxLib/effects/TQSimpleEffectBlitter.h"

TQDXSurface::TQDXSurface(TQGfxSurface* parent, TQGfxSession* session) : TQGfxSurface(parent, session) {}

TQDXSurface::~TQDXSurface() { ReleaseDDSurface(); }

void TQDXSurface::ReleaseDDSurface() {
    // The context and the lock go back first, because both calls still need the surface that is
    // released below.
    GiveBackDC();
    GiveBackLock();
    if (m_ddSurface != nullptr) m_ddSurface->Release();
    m_ddSurface = nullptr;
}

// ------------------------------------------------------------ blitters

void TQDXSurface::CreateBlitter() {
    SetBlitter(nullptr);
    switch (ChooseBlitter()) {
        case BlitterKind::kDirectDraw: SetBlitter(new TQDXBlitter(this, m_parent)); break;
        case BlitterKind::kEffect: SetBlitter(new TQSimpleEffectBlitter(this, m_parent)); break;
        case BlitterKind::kNone: break;
    }
}

TQDXSurface::BlitterKind TQDXSurface::ChooseBlitter() { return ChooseBlitterByRule(false); }

// With a 16-bit root and a 24-bit surface, strict gives kNone and otherwise kDirectDraw. An 8-bit
// root with a 24-bit surface gets the effect blitter either way. A missing root counts as depth 0.
TQDXSurface::BlitterKind TQDXSurface::ChooseBlitterByRule(bool strict) {
    if (m_blitMode == kBitMask || m_blitMode == kAlphaMask || m_blitMode == kThirtyTwoBit)
        return BlitterKind::kEffect;
    TQDXSurface* root = GetRoot();
    const int32_t rootDepth = root != nullptr ? root->GetFormatDepth() : 0;
    const int32_t depth = GetFormatDepth();
    if (rootDepth == 8 && depth == 24) return BlitterKind::kEffect;
    if (rootDepth != depth && strict) return BlitterKind::kNone;
    return BlitterKind::kDirectDraw;
}

int32_t TQDXSurface::GetFormatDepth() {
    if (m_ddSurface == nullptr) return GetBitsPerPixel();
    TQPixelFormat format;
    GetPixelFormat(format);
    return format.bitsPerPixel;
}

TQDXSurface* TQDXSurface::GetRoot() const {
    return m_parent != nullptr ? dynamic_cast<TQDXSurface*>(m_parent->GetSurface()) : nullptr;
}

// ------------------------------------------------------------ pixels

void TQDXSurface::GetPixelFormat(TQPixelFormat& format) {
    // Without a surface, or when the description cannot be read, the caller's format is left as it
    // was.
    if (m_ddSurface == nullptr) return;
    DDSURFACEDESC description{};
    description.dwSize = sizeof(description);
    if (m_ddSurface->GetSurfaceDesc(&description) != DD_OK) return;
    TQDXReadPixelFormat(description, format);
}

uint32_t TQDXSurface::ColourToPixel(COLORREF colour) {
    if (m_ddSurface == nullptr) return 0;
    TQPixelFormat format;
    GetPixelFormat(format);
    return TQDXColourToPixel(format, colour, m_session);
}

// ------------------------------------------------------------ contexts

POINT TQDXSurface::DCOrigin() const {
    if (!TQIsRectSet(m_sourceRect)) return POINT{m_extent.left, m_extent.top};
    // The source rectangle is in the same coordinates as the extent. With extent.left 100 and
    // source.left 130 the origin is 70, so drawing at x = 100 lands on surface column 30, the same
    // column that Lock reaches with its offset.
    return POINT{2 * m_extent.left - m_sourceRect.left, 2 * m_extent.top - m_sourceRect.top};
}

TQGfxDC* TQDXSurface::GetDC() {
    if (TQGfxDC* shared = ShareDC()) return shared;
    if (m_ddSurface == nullptr) return nullptr;
    HDC surfaceDC = nullptr;
    const HRESULT result = m_ddSurface->GetDC(&surfaceDC);
    // RecoverLost does not return, so the line below handles the other failures.
    if (result == DDERR_SURFACELOST) RecoverLost();
    if (result != DD_OK) return nullptr;
    TQGetSessionPalette(m_session);
    m_surfaceDC = surfaceDC;
    // The mask's context becomes the alpha side, so drawing through the wrapper marks coverage in
    // the mask as well.
    auto* dc = new TQGfxDC(surfaceDC, m_mask ? m_mask->GetDeviceContext() : nullptr);
    const POINT origin = DCOrigin();
    dc->SetOrigin(origin.x, origin.y);
    return AdoptDC(dc);
}

void TQDXSurface::ReleaseDC() {
    if (DropDC()) GiveBackDC();
}

// The context itself is already gone when this runs from ReleaseDC.
void TQDXSurface::GiveBackDC() {
    if (m_surfaceDC == nullptr) return;
    // The wrapper must go before the contexts do, since its destructor still selects the earlier
    // pens and brushes back into them.
    AdoptDC(nullptr);
    if (m_mask) m_mask->ReleaseDeviceContext();
    m_ddSurface->ReleaseDC(m_surfaceDC);
    m_surfaceDC = nullptr;
}

// ------------------------------------------------------------ locks

TQGfxSurfaceDib* TQDXSurface::Lock(uint32_t flags) {
    if (TQGfxSurfaceDib* shared = ShareLock()) return shared;
    if (m_ddSurface == nullptr) return nullptr;
    // DirectDraw wants surface coordinates, so the extent is moved to start at 0,0.
    RECT whole{0, 0, TQRectWidth(m_extent), TQRectHeight(m_extent)};
    DDSURFACEDESC description{};
    description.dwSize = sizeof(description);
    const HRESULT result = m_ddSurface->Lock(&whole, &description, DDLOCK_WAIT, nullptr);
    if (result == DDERR_SURFACELOST) RecoverLost();
    if (result != DD_OK) return nullptr;
    m_lockedAddress = description.lpSurface;
    TQPixelFormat format;
    TQDXReadPixelFormat(description, format);
    const bool offset = TQIsRectSet(m_sourceRect);
    const LONG dx = offset ? m_sourceRect.left - m_extent.left : 0;
    const LONG dy = offset ? m_sourceRect.top - m_extent.top : 0;
    // Moves the start by whole pixels and rows: at 16 bits a dx of 30 adds 60 bytes, and dy adds
    // that many pitches. m_lockedAddress keeps the unmoved address, which is the one Unlock must
    // be given.
    auto* bits = static_cast<uint8_t*>(m_lockedAddress) + format.bitsPerPixel * dx / 8 + format.pitch * dy;
    return AdoptLock(new TQGfxSurfaceDib(m_extent, format, flags, bits));
}

void TQDXSurface::Unlock() {
    if (DropLock()) GiveBackLock();
}

void TQDXSurface::GiveBackLock() {
    if (m_lockedAddress == nullptr) return;
    AdoptLock(nullptr);
    m_ddSurface->Unlock(m_lockedAddress);
    m_lockedAddress = nullptr;
}

// ------------------------------------------------------------ lost surfaces

void TQDXSurface::Restore() {
    if (m_ddSurface == nullptr) return;
    const HRESULT result = m_ddSurface->Restore();
    if (FAILED(result)) throw TQDXSurfaceRestoreFailedException(result);
    // Restore gives back the memory but not its contents, so everything has to be drawn again.
    InvalidateAll();
}

void TQDXSurface::CheckLost() {
    if (m_ddSurface != nullptr && m_ddSurface->IsLost() == DDERR_SURFACELOST) RecoverLost();
}

void TQDXSurface::RecoverLost() {
    // If this fails, its own exception leaves instead, so TQDXSurfaceLostException means that the
    // surface is usable again.
    Restore();
    throw TQDXSurfaceLostException();
}
