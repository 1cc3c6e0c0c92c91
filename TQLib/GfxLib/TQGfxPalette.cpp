#include "GfxLib/TQGfxPalette.h"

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
        const BYTE flags = IsStaticEntry(i) ? 0 : PC_NOCOLLAPSE;
        entries[i] = PALETTEENTRY{colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue, flags};
    }
}
