/*
 * Creates a primary flip chain and keeps its back buffer current from frame to frame. BeginDraw
 * files the frame's dirty rectangle in m_history and widens it by what the back buffer missed;
 * EndDraw writes the frame rate, flips and moves m_current on. The two must be called in pairs,
 * since the history slots are chosen by m_current. Restore and SetPalette work on the front
 * surface, while m_ddSurface holds the back buffer.
 */
#include "GfxLib/TQDXFlipSurface.h"

#include <cstdio>
#include <cstring>

#include "GfxLib/TQDXSurfaceRestoreFailedException.h"
#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQGfxPalette.h"
#include "GfxLib/TQGfxSession.h"
#include "GfxLib/TQSurfaceDC.h"

namespace {

constexpr DWORD kChainFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
constexpr DWORD kChainCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
constexpr DWORD kVideoChain = kChainCaps | DDSCAPS_VIDEOMEMORY;
constexpr DWORD kSystemChain = kChainCaps | DDSCAPS_SYSTEMMEMORY;

constexpr uint32_t kRateWindowMs = 2000;
constexpr int kRateTextHalfWidth = 30;

// Mathematical modulo: the buffer before buffer 0 is the last one.
int32_t Wrap(int32_t index, int32_t count) { return (index % count + count) % count; }

}  // namespace

TQDXFlipSurface::TQDXFlipSurface(TQGfxSession* session) : TQDXSurface(nullptr, session) {}

// The back buffer is the chain's, but our reference to it is our own.
TQDXFlipSurface::~TQDXFlipSurface() {
    ReleaseDDSurface();
    if (m_frontSurface != nullptr) m_frontSurface->Release();
    m_frontSurface = nullptr;
    // Another surface may have registered since; its entry is left in place.
    if (m_session != nullptr && m_session->GetPrimarySurface() == this) m_session->SetPrimarySurface(nullptr);
}

// ------------------------------------------------------------ the chain

HRESULT TQDXFlipSurface::CreateChain(DWORD backBuffers, DWORD caps) {
    DDSURFACEDESC description{};
    description.dwSize = sizeof(description);
    description.dwFlags = kChainFlags;
    description.dwBackBufferCount = backBuffers;
    description.ddsCaps.dwCaps = caps;
    return m_session->CreateSurface(description, &m_frontSurface);
}

bool TQDXFlipSurface::Initialise(const RECT& extent) {
    m_extent = extent;
    if (m_session == nullptr) return false;
    DWORD backBuffers = 2, caps = kVideoChain;
    HRESULT result = CreateChain(backBuffers, caps);
    if (result == DDERR_NODIRECTDRAWHW) result = CreateChain(backBuffers, caps = kSystemChain);
    // Tried after a failure of either kind, with the memory caps used last: system memory if there
    // was no DirectDraw hardware, video memory otherwise.
    if (result != DD_OK) result = CreateChain(backBuffers = 1, caps);
    if (result != DD_OK) return false;
    m_current = 0;
    // The front buffer counts too, so two back buffers make 3.
    m_bufferCount = int32_t(backBuffers) + 1;
    DDSCAPS backBuffer{DDSCAPS_BACKBUFFER};
    if (m_frontSurface->GetAttachedSurface(&backBuffer, &m_ddSurface) != DD_OK) return false;
    // Makes the first BeginDraw take in m_rect, whatever has been invalidated.
    for (RECT& area : m_history) area = m_rect;
    m_session->SetPrimarySurface(this);
    return true;
}

void TQDXFlipSurface::Restore() {
    if (m_frontSurface == nullptr) return TQDXSurface::Restore();
    const HRESULT result = m_frontSurface->Restore();
    if (FAILED(result)) throw TQDXSurfaceRestoreFailedException(result);
    // Restoring brings back the memory but not its pixels, so the picture has to be drawn again.
    InvalidateAll();
}

// ------------------------------------------------------------ drawing

// The back buffer last held the picture of several frames ago: it also
// needs what the other buffers were given since.
void TQDXFlipSurface::BeginDraw() {
    if (m_bufferCount < 2) return;
    // Filed before the widening, so a slot holds one frame's own changes. With three buffers and
    // m_current 1, this frame goes to slot 0, slot 1 holds the frame two back and slot 2 the
    // previous one; the back buffer was last drawn three frames ago and missed both.
    m_history[Wrap(m_current - 1, m_bufferCount)] = m_dirtyRect;
    m_dirtyRect = TQUnionRects(m_dirtyRect, m_history[m_current]);
    if (m_bufferCount == 3) m_dirtyRect = TQUnionRects(m_dirtyRect, m_history[Wrap(m_current + 1, 3)]);
}

void TQDXFlipSurface::EndDraw() {
    if (m_showFrameRate) {
        CountFrame();
        // The rate stays -1 until the first measuring window of over two seconds has closed.
        if (m_framesPerSecond != -1) DrawFrameRate();
    }
    if (m_frontSurface == nullptr) return;
    m_frontSurface->Flip(nullptr, DDFLIP_WAIT);
    m_current = Wrap(m_current + 1, m_bufferCount);
}

void TQDXFlipSurface::CountFrame() {
    const uint32_t now = timeGetTime();
    ++m_rateFrames;
    if (m_rateStart == -1) {
        m_rateStart = int32_t(now);
        return;
    }
    // Unsigned subtraction stays right when timeGetTime wraps round to 0.
    const uint32_t elapsed = now - uint32_t(m_rateStart);
    if (elapsed <= kRateWindowMs) return;
    // 150 frames in 2500 ms give 150 * 1000 / 2500 = 60.
    m_framesPerSecond = int32_t(uint32_t(m_rateFrames) * 1000 / elapsed);
    m_rateStart = int32_t(now);
    m_rateFrames = 0;
}

// Inverted, so it reads on any picture; invalidated, so the next frame
// paints it over.
void TQDXFlipSurface::DrawFrameRate() {
    TQSurfaceDC dc(*this);
    if (dc.GetDC() == nullptr) return;
    char text[32];
    std::snprintf(text, sizeof(text), "%d FPS", m_framesPerSecond);
    const int x = TQRectWidth(m_rect) / 2 - kRateTextHalfWidth;
    const SIZE size = dc.GetDC()->TextOutInverted(x, 0, text, int(std::strlen(text)));
    Invalidate(RECT{x, 0, x + size.cx, size.cy});
}

// ------------------------------------------------------------ geometry

void TQDXFlipSurface::MapToSurface(RECT& rect) {
    TQDXSurface::MapToSurface(rect);
    rect = TQOffsetRect(rect, m_offset.x, m_offset.y);
}

void TQDXFlipSurface::OffsetFromExtent(RECT& rect) {
    TQDXSurface::OffsetFromExtent(rect);
    rect = TQOffsetRect(rect, m_offset.x, m_offset.y);
}

void TQDXFlipSurface::Invalidate(const RECT& rect) { TQGfxDrawContext::Invalidate(rect); }

// ------------------------------------------------------------ palette

void TQDXFlipSurface::SetPalette(TQGfxPalette* palette) {
    // IsLost returns an error while the surface's memory is lost, and the palette is then left
    // unset.
    if (m_frontSurface == nullptr || palette == nullptr || FAILED(m_frontSurface->IsLost())) return;
    if (IDirectDrawPalette* directDrawPalette = palette->GetDirectDrawPalette())
        m_frontSurface->SetPalette(directDrawPalette);
}

void TQDXFlipSurface::Refresh() { RefreshTree(*this); }
