/*
 * Keeps a mask or alpha plane in a DIB section that can be drawn on through GDI or reached
 * directly through a lock. Initialise builds the header, creates the bitmap and clears it. The
 * memory context, the TQGfxDC around it and the lock are made on first request and counted, so
 * nested calls share one object and the last release destroys it. GetDC is built on
 * GetDeviceContext and holds one count of it. FreePlane drops everything whatever the counts say.
 */
#include "GfxLib/effects/TQDIBAlphaSurface.h"

#include <cstring>

#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQGfxRect.h"
#include "GfxLib/TQGfxSession.h"
#include "GfxLib/TQGfxSurfaceDib.h"
#include "GfxLib/TQPixelFormat.h"

namespace {

constexpr size_t kHeaderBytes = sizeof(BITMAPINFOHEADER);

class ScreenDC {
public:
    explicit ScreenDC(HWND window) : m_window(window), m_dc(::GetDC(window)) {}
    ~ScreenDC() {
        if (m_dc != nullptr) ::ReleaseDC(m_window, m_dc);
    }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    HDC Get() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

}  // namespace

TQDIBAlphaSurface::TQDIBAlphaSurface(TQGfxSurface* owner, TQGfxSession* session)
    : m_owner(owner), m_session(session), m_sourceRect(kTQRectNotSet), m_extent(kTQRectNotSet) {}

TQDIBAlphaSurface::~TQDIBAlphaSurface() { FreePlane(); }

void TQDIBAlphaSurface::FreePlane() {
    // The order matters: the wrapper goes before the context it draws on, and the bitmap is
    // selected out before DeleteObject, which fails on a bitmap still selected into a context.
    m_dc.Reset();
    m_gfxDCCount = 0;
    if (m_memoryDC != nullptr) {
        SelectObject(m_memoryDC, m_previousBitmap);
        DeleteDC(m_memoryDC);
    }
    m_memoryDC = nullptr;
    m_previousBitmap = nullptr;
    m_dcCount = 0;
    m_lockedBits.Reset();
    m_lockCount = 0;
    if (m_bitmap != nullptr) DeleteObject(m_bitmap);
    m_bitmap = nullptr;
    // The pixels belong to the DIB section and went with the bitmap, so only the pointer is
    // cleared.
    m_bits = nullptr;
    m_header.reset();
}

HWND TQDIBAlphaSurface::Window() const { return m_session != nullptr ? m_session->GetWindow() : nullptr; }

void TQDIBAlphaSurface::BuildHeader(const RECT& extent, int32_t depth) {
    // One colour per possible pixel value: depth 1 needs 40 + 4 * 2 = 48 bytes, depth 8 needs 40 +
    // 4 * 256 = 1064.
    const size_t entries = size_t(1) << depth;
    const size_t bytes = kHeaderBytes + 4 * entries;
    m_header = std::make_unique<uint8_t[]>(bytes);
    std::memset(m_header.get(), 0, bytes);
    BITMAPINFOHEADER& h = Header()->bmiHeader;
    h.biSize = kHeaderBytes;
    h.biWidth = TQRectWidth(extent);
    h.biHeight = extent.top - extent.bottom;  // top-down
    h.biPlanes = 1;
    h.biBitCount = WORD(depth);
    // Black to white: index i is the grey i, so a mask value reads as its
    // own grey whichever way it is drawn.
    for (size_t i = 0; i < entries; ++i) {
        // At depth 1 the second entry must be 255, not 1, to be white.
        const BYTE grey = BYTE(depth == 1 ? i * 255 : i);
        Header()->bmiColors[i] = RGBQUAD{grey, grey, grey, 0};
    }
}

bool TQDIBAlphaSurface::Initialise(const RECT& extent, int32_t depth) {
    // The old plane goes first, so a refused depth or a failed creation leaves no plane at all.
    FreePlane();
    if (depth != 1 && depth != 8) return false;
    BuildHeader(extent, depth);
    {
        ScreenDC screen(Window());
        m_bitmap = CreateDIBSection(screen.Get(), Header(), DIB_RGB_COLORS, &m_bits, nullptr, 0);
    }
    if (m_bitmap == nullptr || m_bits == nullptr) {
        FreePlane();
        return false;
    }
    // Set before Clear, which paints m_extent.
    m_extent = extent;
    Clear();
    return true;
}

void TQDIBAlphaSurface::Clear() {
    // Asked for as a colour context, because an alpha context would paint white.
    TQGfxDC* dc = GetDC(false);
    if (dc == nullptr) return;
    dc->SetBrush(RGB(0, 0, 0));
    dc->SetPen(RGB(0, 0, 0));
    dc->Rectangle(m_extent);
    ReleaseDC();
}

void TQDIBAlphaSurface::MoveTo(const POINT& point) {
    const LONG dx = point.x - m_extent.left;
    const LONG dy = point.y - m_extent.top;
    // Both rectangles shift by the same amount, so the offset between them, which Lock and Origin
    // work from, stays the same and no pixels move.
    m_extent = TQOffsetRect(m_extent, dx, dy);
    if (TQIsRectSet(m_sourceRect)) m_sourceRect = TQOffsetRect(m_sourceRect, dx, dy);
}

void TQDIBAlphaSurface::GetPixelFormat(TQPixelFormat& format) {
    if (m_header) format.SetFromDibHeader(*Header());
}

// ------------------------------------------------------------ contexts

HDC TQDIBAlphaSurface::GetDeviceContext() {
    if (m_memoryDC != nullptr) {
        ++m_dcCount;
        return m_memoryDC;
    }
    if (m_bitmap == nullptr) return nullptr;
    ScreenDC screen(Window());
    m_memoryDC = CreateCompatibleDC(screen.Get());
    if (m_memoryDC == nullptr) return nullptr;
    // The bitmap that was selected before is kept so that it can be put back before the context is
    // deleted.
    m_previousBitmap = SelectObject(m_memoryDC, m_bitmap);
    m_dcCount = 1;
    return m_memoryDC;
}

void TQDIBAlphaSurface::ReleaseDeviceContext() {
    if (m_memoryDC == nullptr || --m_dcCount > 0) return;
    SelectObject(m_memoryDC, m_previousBitmap);
    DeleteDC(m_memoryDC);
    m_memoryDC = nullptr;
    m_previousBitmap = nullptr;
    m_dcCount = 0;
}

POINT TQDIBAlphaSurface::Origin() const {
    if (!TQIsRectSet(m_sourceRect)) return POINT{m_extent.left, m_extent.top};
    // With the extent's left at 100 and the source's at 110, the origin is 2 * 100 - 110 = 90; the
    // extent's left then lies 10 past the origin, the same dx that Lock uses.
    return POINT{2 * m_extent.left - m_sourceRect.left, 2 * m_extent.top - m_sourceRect.top};
}

TQGfxDC* TQDIBAlphaSurface::GetDC(bool asAlpha) {
    // An open context is shared as it is: asAlpha counts only on the call that creates it.
    if (m_dc) {
        ++m_gfxDCCount;
        return m_dc.Get();
    }
    HDC dc = GetDeviceContext();
    if (dc == nullptr) return nullptr;
    m_dc.Set(new TQGfxDC(asAlpha ? nullptr : dc, asAlpha ? dc : nullptr));
    const POINT origin = Origin();
    m_dc->SetOrigin(origin.x, origin.y);
    m_gfxDCCount = 1;
    return m_dc.Get();
}

void TQDIBAlphaSurface::ReleaseDC() {
    if (!m_dc || --m_gfxDCCount > 0) return;
    m_gfxDCCount = 0;
    m_dc.Reset();
    ReleaseDeviceContext();
}

// ------------------------------------------------------------ locks

TQGfxSurfaceDib* TQDIBAlphaSurface::Lock(const RECT&, uint32_t flags) {
    // A nested lock gets the same object, so its flags have no effect; the rectangle is ignored
    // and the whole extent is locked.
    if (m_lockedBits) {
        ++m_lockCount;
        return m_lockedBits.Get();
    }
    if (m_bits == nullptr) return nullptr;
    TQPixelFormat format;
    format.SetFromDibHeader(*Header());
    LONG dx = 0, dy = 0;
    if (TQIsRectSet(m_sourceRect)) dx = m_sourceRect.left - m_extent.left, dy = m_sourceRect.top - m_extent.top;
    // With the source rectangle 16 pixels to the right, this skips 16 bytes at depth 8 and 2 bytes
    // at depth 1.
    uint8_t* topLeft = static_cast<uint8_t*>(m_bits) + dx * format.bitsPerPixel / 8 + dy * format.pitch;
    m_lockedBits.Set(new TQGfxSurfaceDib(m_extent, format, flags, topLeft));
    m_lockCount = 1;
    return m_lockedBits.Get();
}

void TQDIBAlphaSurface::Unlock() {
    if (!m_lockedBits || --m_lockCount > 0) return;
    m_lockCount = 0;
    m_lockedBits.Reset();
}
