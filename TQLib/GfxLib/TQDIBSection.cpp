/*
 * Lays out a bitmap header with its colour table, has GDI make a DIB section from it, and selects
 * the section into a memory context made for it. The header must be built first, since the section
 * takes its size and colours from it. The constructor carries on after a failed step, so a
 * half-made object has null members, and the destructor tests each handle before undoing it.
 */
#include "GfxLib/TQDIBSection.h"

#include <algorithm>
#include <cstring>

#include "GfxLib/TQPackedDib.h"
#include "GfxLib/TQPalette.h"
#include "foundation/TQApp.h"

namespace {

constexpr uint32_t kModule = 103;
constexpr uint32_t kSectionFailed = 9;
constexpr uint32_t kContextFailed = 10;

void Report(uint32_t code) {
    if (TQApp* app = TQGetApp()) app->ReportError(kModule, code);
}

}  // namespace

TQDIBSection::TQDIBSection(int width, int height, int bitCount, TQPalette* palette) {
    HDC screen = ::GetDC(nullptr);
    BuildHeader(width, height, bitCount, palette);
    m_bitmap = CreateDIBSection(screen, GetInfo(), DIB_RGB_COLORS, &m_bits, nullptr, 0);
    if (m_bitmap == nullptr) {
        m_bits = nullptr;
        Report(kSectionFailed);
    }
    m_dc = CreateCompatibleDC(screen);
    if (m_dc == nullptr) Report(kContextFailed);
    if (m_dc != nullptr && m_bitmap != nullptr) m_previousBitmap = SelectObject(m_dc, m_bitmap);
    if (screen != nullptr) ReleaseDC(nullptr, screen);
}

TQDIBSection::~TQDIBSection() {
    // GDI doesn't delete a bitmap that is still selected into a context, so the previous one goes
    // back first.
    if (m_previousBitmap != nullptr) SelectObject(m_dc, m_previousBitmap);
    if (m_dc != nullptr) DeleteDC(m_dc);
    if (m_bitmap != nullptr) DeleteObject(m_bitmap);
}

void TQDIBSection::BuildHeader(int width, int height, int bitCount, TQPalette* palette) {
    const size_t tableEntries = bitCount <= 8 ? size_t(1) << std::max(bitCount, 0) : 0;
    const size_t bytes = sizeof(BITMAPINFOHEADER) + 4 * tableEntries;
    m_info = std::make_unique<uint8_t[]>(bytes);
    std::memset(m_info.get(), 0, bytes);
    GetInfo()->bmiHeader = TQMakeDibHeader(width, height, bitCount);
    RGBQUAD* table = GetInfo()->bmiColors;
    if (bitCount == 8) {
        // A palette without colours gives the default ones, not a copy
        // from nowhere.
        TQPalette fallback;
        const TQPalette* source = palette;
        if (source == nullptr || source->GetColourTable() == nullptr) {
            fallback.SetDefault();
            source = &fallback;
        }
        // The table has room for 256 colours, and a palette with fewer leaves the remaining
        // entries black from the memset.
        std::memcpy(table, source->GetColourTable(), sizeof(RGBQUAD) * std::min(source->GetCount(), 256));
    }
    if (bitCount == 1) table[1] = RGBQUAD{255, 255, 255, 0};
}
