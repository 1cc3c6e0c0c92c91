/*
 * Builds the 256-entry log palette that a session's display needs and makes a DirectDraw palette
 * from it on demand. Without a session the base class's log palette is used and no DirectDraw
 * palette is made.
 */
#include "GfxLib/TQGfxPalette.h"

#include "GfxLib/TQGfxSession.h"
#include "platform/DDraw.h"

namespace {

// Entries 0-9 and 246-255 are the system's static colours.
bool IsStaticEntry(int index) { return index < 10 || index >= 246; }

}  // namespace

void TQGfxPalette::BuildLogPalette() {
    if (m_session == nullptr) {
        TQPalette::BuildLogPalette();
        return;
    }
    AllocateLogPalette(kTQMaxPaletteColours);
    PALETTEENTRY* entries = MutableLogPalette()->palPalEntry;
    const RGBQUAD* colours = GetColourTable();
    for (int i = 0; i < GetCount(); ++i) {
        // Indexes 10 to 245 get PC_NOCOLLAPSE, which stops GDI from matching them to colours
        // already in the system palette; 9 and 246 get no flag.
        const BYTE flags = IsStaticEntry(i) ? 0 : PC_NOCOLLAPSE;
        entries[i] = PALETTEENTRY{colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue, flags};
    }
}

TQGfxPalette::~TQGfxPalette() {
    if (m_directDrawPalette != nullptr) m_directDrawPalette->Release();
}

// A session's log palette always has 256 entries (BuildLogPalette), which
// is what an 8-bit DirectDraw palette reads.
IDirectDrawPalette* TQGfxPalette::GetDirectDrawPalette() {
    // No reference is added for the caller, who must not release the result.
    if (m_directDrawPalette != nullptr) return m_directDrawPalette;
    IDirectDraw2* directDraw = m_session != nullptr ? m_session->GetDirectDraw() : nullptr;
    const LOGPALETTE* logPalette = GetLogPalette();
    if (directDraw == nullptr || logPalette == nullptr || logPalette->palNumEntries != kTQMaxPaletteColours)
        return nullptr;
    auto* entries = const_cast<PALETTEENTRY*>(logPalette->palPalEntry);
    // A failure leaves the pointer null, so the next call tries again.
    if (directDraw->CreatePalette(DDPCAPS_8BIT, entries, &m_directDrawPalette, nullptr) != DD_OK)
        m_directDrawPalette = nullptr;
    return m_directDrawPalette;
}
