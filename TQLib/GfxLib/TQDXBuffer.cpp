/*
 * Makes a system-memory DirectDraw surface from a description filled in by Describe, and lends out
 * one drawing context that its callers share by count. The rectangle given to Create sets both the
 * surface's size and the context's origin. The surface's device context is fetched at the first
 * GetDC and goes back at the last ReleaseDC.
 */
#include "GfxLib/TQDXBuffer.h"

#include "GfxLib/TQDXPixelValue.h"
#include "GfxLib/TQDXSurface.h"
#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQGfxSession.h"

namespace {

constexpr DWORD kPlainFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
constexpr DWORD kSystemMemoryPlain = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;

}  // namespace

TQDXBuffer::TQDXBuffer(TQGfxSession* session) : m_session(session) {}

TQDXBuffer::~TQDXBuffer() { ReleaseSurface(); }

void TQDXBuffer::ReleaseSurface() {
    if (m_surface != nullptr) m_surface->Release();
    m_surface = nullptr;
}

void TQDXBuffer::SetColourKey(COLORREF colour) {
    m_hasColourKey = true;
    m_colourKey = colour;
}

bool TQDXBuffer::Create(TQDXSurface* formatSource, LONG left, LONG top, LONG right, LONG bottom) {
    ReleaseSurface();
    m_left = left, m_top = top, m_right = right, m_bottom = bottom;
    IDirectDrawSurface2* source = formatSource != nullptr ? formatSource->GetDDSurface() : nullptr;
    DDSURFACEDESC description{};
    if (m_session == nullptr || !Describe(source, description)) return false;
    if (m_session->CreateSurface(description, &m_surface) == DD_OK) return true;
    return m_session->CreateSurface(description, &m_surface) == DD_OK;
}

bool TQDXBuffer::Describe(IDirectDrawSurface2* formatSource, DDSURFACEDESC& description) {
    description.dwSize = sizeof(description);
    description.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    if (formatSource == nullptr || formatSource->GetPixelFormat(&description.ddpfPixelFormat) != DD_OK) return false;
    description.dwFlags = kPlainFlags | (m_hasColourKey ? DDSD_CKSRCBLT : 0);
    description.dwHeight = DWORD(m_bottom - m_top);
    description.dwWidth = DWORD(m_right - m_left);
    description.ddsCaps.dwCaps = kSystemMemoryPlain;
    if (m_hasColourKey) {
        // The key is a value in the surface's own pixel format, so the format has to be read
        // first; equal low and high ends key out a single value.
        const DWORD key = TQDXColourToPixel(TQDXFormatOf(description.ddpfPixelFormat), m_colourKey, m_session);
        description.ddckCKSrcBlt = DDCOLORKEY{key, key};
    }
    return true;
}

TQGfxDC* TQDXBuffer::GetDC() {
    if (!m_dc) {
        if (m_surface == nullptr || m_surface->GetDC(&m_surfaceDC) != DD_OK) return nullptr;
        m_dc.Set(new TQGfxDC(m_surfaceDC, nullptr));
        m_dc->SetOrigin(m_left, m_top);
    }
    ++m_dcCount;
    return m_dc.Get();
}

void TQDXBuffer::ReleaseDC() {
    // Two GetDC calls need two releases: the first takes the count from 2 to 1 and leaves the
    // context open.
    if (!m_dc || --m_dcCount > 0) return;
    m_dcCount = 0;
    // The drawing context was made over the handle, so it goes before the handle is given back.
    m_dc.Reset();
    m_surface->ReleaseDC(m_surfaceDC);
    m_surfaceDC = nullptr;
}
