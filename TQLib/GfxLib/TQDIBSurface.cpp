/*
 * Keeps a surface's pixels in a DIB section and lends them out through a device context, a lock
 * record or a blitter. Initialise and CreateFromHeader both drop the old pixels, prepare a header
 * with its masks or colours, make the section from it and end in TakeExtent. The header is kept
 * after that: format, colour conversion and palette are read from it, and its absence marks a
 * surface without pixels. The context and the lock are made over the section, so FreePixels closes
 * both before the bitmap is deleted.
 */
#include "GfxLib/TQDIBSurface.h"

#include <algorithm>
#include <cstring>

#include "GfxLib/TQAlphaSurface.h"
#include "GfxLib/TQDefaultPalette.h"
#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQGfxPalette.h"
#include "GfxLib/TQGfxSession.h"
#include "GfxLib/TQGfxSurfaceDib.h"
#include "GfxLib/TQMaskDIBBuffer.h"
#include "GfxLib/TQPackedDib.h"
#include "GfxLib/TQPixelFormat.h"
#include "GfxLib/effects/TQDIBAlphaSurface.h"
#include "GfxLib/effects/TQGDIBlitter.h"
#include "GfxLib/effects/TQSimpleEffectBlitter.h"

namespace {

constexpr size_t kHeaderBytes = sizeof(BITMAPINFOHEADER);
constexpr size_t kMaskBytes = 12;
constexpr uint32_t kFiveSixFiveMasks[3] = {0xF800, 0x07E0, 0x001F};
constexpr uint32_t kNoPixel = 0xFFFFFFFF;

// 1 bit gives 2 entries, 4 bits 16 and 8 bits 256; deeper pixels hold their colour themselves and
// need no table.
size_t TableEntries(int depth) { return depth <= 8 ? size_t(1) << std::max(depth, 0) : 0; }

// The screen context for making sections and contexts, released on leaving.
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

TQDIBSurface::TQDIBSurface(TQGfxSurface* parent, TQGfxSession* session) : TQGfxSurface(parent, session) {}

TQDIBSurface::~TQDIBSurface() { FreePixels(); }

// An open context or lock would otherwise outlive the pixels it was made
// over; their holders' later releases then find nothing to release.
void TQDIBSurface::FreePixels() {
    GiveBackDC();
    AdoptLock(nullptr);
    if (m_bitmap != nullptr) DeleteObject(m_bitmap);
    m_bitmap = nullptr;
    m_bits = nullptr;
    m_header.reset();
    m_palette.Reset();
}

// For a null window GetDC gives the context of the whole screen, so a surface without a session
// can still make its section.
HWND TQDIBSurface::Window() const { return m_session != nullptr ? m_session->GetWindow() : nullptr; }

// ------------------------------------------------------------ making

void TQDIBSurface::AllocateHeader(int depth, LONG width, LONG height) {
    // The masks or colours follow the 40 header bytes directly: 12 bytes for the three masks at 16
    // bits, 1024 for 256 colours at 8, none at 24 or 32.
    const size_t extra = depth == 16 ? kMaskBytes : 4 * TableEntries(depth);
    m_header = std::make_unique<uint8_t[]>(kHeaderBytes + extra);
    std::memset(m_header.get(), 0, kHeaderBytes + extra);
    BITMAPINFOHEADER& h = Header()->bmiHeader;
    h.biSize = kHeaderBytes;
    h.biBitCount = WORD(depth);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
}

void TQDIBSurface::FillColourTable(int depth) {
    RGBQUAD* table = Header()->bmiColors;
    if (depth == 1) table[1] = RGBQUAD{255, 255, 255, 0};
    if (depth != 8) return;
    const TQPalette* palette = TQGetSessionPalette(m_session);
    if (palette == nullptr || palette->GetColourTable() == nullptr) {
        TQFillDefaultColourTable(table);
        return;
    }
    const int count = std::min(palette->GetCount(), kTQMaxPaletteColours);
    std::memcpy(table, palette->GetColourTable(), sizeof(RGBQUAD) * size_t(count));
}

// Only the colours the image has are read; the rest of the table stays
// black.
void TQDIBSurface::CopyColourTable(const BITMAPINFO& source, int depth) {
    RGBQUAD* table = Header()->bmiColors;
    if (depth == 1) table[1] = RGBQUAD{255, 255, 255, 0};
    if (depth != 4 && depth != 8) return;
    // Bounded by the table's room, 16 colours at 4 bits and 256 at 8, so that a larger count in
    // the image header can't write past the allocation.
    const uint64_t count = std::min<uint64_t>(TQDibColourCount(source.bmiHeader), TableEntries(depth));
    // The colours are looked for biSize bytes in, which also steps over headers longer than 40
    // bytes.
    const auto* colours = reinterpret_cast<const uint8_t*>(&source) + source.bmiHeader.biSize;
    std::memcpy(table, colours, sizeof(RGBQUAD) * size_t(count));
}

bool TQDIBSurface::CreateSection() {
    ScreenDC screen(Window());
    m_bitmap = CreateDIBSection(screen.Get(), Header(), DIB_RGB_COLORS, &m_bits, nullptr, 0);
    if (m_bitmap != nullptr && m_bits != nullptr) return true;
    if (m_bitmap != nullptr) DeleteObject(m_bitmap);
    m_bitmap = nullptr;
    m_bits = nullptr;
    // Without a header the format, colour and palette methods treat the surface as one that has no
    // pixels.
    m_header.reset();
    return false;
}

bool TQDIBSurface::Initialise(const RECT& extent) {
    FreePixels();
    if (m_bitsPerPixel == -1) m_bitsPerPixel = GetBitsPerPixel();
    const int depth = m_bitsPerPixel;
    // Top minus bottom is negative, which makes the rows top-down: an extent from 10 to 110 gives
    // a height of -100.
    AllocateHeader(depth, TQRectWidth(extent), extent.top - extent.bottom);
    FillColourTable(depth);
    if (depth == 16) {
        // GDI reads 16-bit pixels as 5-5-5 unless BI_BITFIELDS says that masks follow the header.
        Header()->bmiHeader.biCompression = BI_BITFIELDS;
        std::memcpy(m_header.get() + kHeaderBytes, kFiveSixFiveMasks, kMaskBytes);
    }
    return CreateSection() && TakeExtent(extent);
}

bool TQDIBSurface::CreateFromHeader(const BITMAPINFO* header) {
    FreePixels();
    if (header == nullptr) return false;
    const BITMAPINFOHEADER& source = header->bmiHeader;
    const int depth = source.biBitCount;
    // A top-down image header has a negative height; the surface is top-down
    // and as tall either way.
    const LONG height = source.biHeight < 0 ? -source.biHeight : source.biHeight;
    AllocateHeader(depth, source.biWidth, -height);
    CopyColourTable(*header, depth);
    return CreateSection() && TakeExtent(RECT{0, 0, source.biWidth, height});
}

bool TQDIBSurface::TakeExtent(const RECT& extent) {
    m_extent = extent;
    if (m_blitMode == kBitMask || m_blitMode == kAlphaMask) {
        auto* mask = new TQDIBAlphaSurface(this, m_session);
        SetMask(mask);
        return mask->Initialise(extent, m_blitMode == kBitMask ? 1 : 8);
    }
    InvalidateAll();
    return true;
}

// ------------------------------------------------------------ blitters

// GDI copies opaque pixels of any depth; keys, masks and dithering 24 bits
// onto an 8-bit parent need the effect blitter.
void TQDIBSurface::CreateBlitter() {
    TQGfxSurface* destination = m_parent != nullptr ? m_parent->GetSurface() : nullptr;
    TQPixelFormat parentFormat;
    if (destination != nullptr) destination->GetPixelFormat(parentFormat);
    // A 24-bit surface on an 8-bit parent takes the effect blitter even in opaque mode; on a
    // 16-bit parent the same opaque surface goes to GDI.
    const bool dithers = parentFormat.bitsPerPixel == 8 && GetBitsPerPixel() == 24;
    if (dithers || m_blitMode != kOpaque)
        SetBlitter(new TQSimpleEffectBlitter(this, destination));
    else
        SetBlitter(new TQGDIBlitter(this, destination));
}

// ------------------------------------------------------------ pixels

void TQDIBSurface::GetPixelFormat(TQPixelFormat& format) {
    if (m_header) format.SetFromDibHeader(*Header());
}

uint32_t TQDIBSurface::ColourToPixel(COLORREF colour) {
    if (!m_header) return kNoPixel;
    const int depth = Header()->bmiHeader.biBitCount;
    if (depth == 24 || depth == 32)
        return uint32_t(GetRValue(colour)) << 16 | uint32_t(GetGValue(colour)) << 8 | GetBValue(colour);
    if (depth != 15 && depth != 16) return kNoPixel;
    // 16-bit sections come in two layouts, 5-6-5 from Initialise and 5-5-5 from CreateFromHeader,
    // so the masks are taken from the header each time.
    TQPixelFormat format;
    GetPixelFormat(format);
    return format.PixelFromColour(colour);
}

TQPalette* TQDIBSurface::GetPalette() {
    if (!m_header || Header()->bmiHeader.biBitCount != 8) return TQGfxSurface::GetPalette();
    if (!m_palette) m_palette.Set(new TQGfxPalette(Header()->bmiColors, kTQMaxPaletteColours, m_session));
    return m_palette.Get();
}

// ------------------------------------------------------------ contexts

HPALETTE TQDIBSurface::ContextPalette() {
    // m_palette exists once GetPalette has been called on an 8-bit surface; until then the context
    // takes the session's palette.
    TQPalette* palette = m_palette ? m_palette.Get() : TQGetSessionPalette(m_session);
    return palette != nullptr ? palette->GetHPalette() : nullptr;
}

TQGfxDC* TQDIBSurface::GetDC() {
    if (TQGfxDC* shared = ShareDC()) return shared;
    if (m_bitmap == nullptr) return nullptr;
    ScreenDC screen(Window());
    m_memoryDC = CreateCompatibleDC(screen.Get());
    if (m_memoryDC == nullptr) return nullptr;
    m_previousBitmap = SelectObject(m_memoryDC, m_bitmap);
    // The mask's context is opened along with the surface's own and held until GiveBackDC releases
    // it.
    auto* dc = new TQGfxDC(m_memoryDC, m_mask ? m_mask->GetDeviceContext() : nullptr);
    dc->SetOrigin(m_extent.left, m_extent.top);
    dc->SelectPalette(ContextPalette());
    return AdoptDC(dc);
}

void TQDIBSurface::ReleaseDC() {
    if (DropDC()) GiveBackDC();
}

// The context itself is already gone when this runs from ReleaseDC.
void TQDIBSurface::GiveBackDC() {
    if (m_memoryDC == nullptr) return;
    AdoptDC(nullptr);
    if (m_mask) m_mask->ReleaseDeviceContext();
    // The section has to be selected out before the context goes, since GDI won't delete a bitmap
    // that is still selected and FreePixels deletes it next.
    SelectObject(m_memoryDC, m_previousBitmap);
    DeleteDC(m_memoryDC);
    m_memoryDC = nullptr;
    m_previousBitmap = nullptr;
}

// ------------------------------------------------------------ locks

TQGfxSurfaceDib* TQDIBSurface::Lock(uint32_t flags) {
    if (TQGfxSurfaceDib* shared = ShareLock()) return shared;
    if (m_bits == nullptr) return nullptr;
    return AdoptLock(new TQGfxSurfaceDib(*Header(), m_bits, m_extent, flags));
}

void TQDIBSurface::Unlock() { DropLock(); }

void TQDIBSurface::CopyBitsTo(TQMaskDIBBuffer& buffer) const {
    const BITMAPINFO* target = buffer.GetHeader();
    if (target == nullptr || !m_header || m_bits == nullptr || buffer.GetBits() == nullptr) return;
    // Equal headers mean the same width, height, depth and row order, so the buffer's image size
    // also fits these bits. Colour tables lie beyond the compared bytes and may differ.
    if (std::memcmp(target, m_header.get(), kHeaderBytes) != 0) return;
    std::memcpy(buffer.GetBits(), m_bits, size_t(buffer.GetImageSize()));
}
