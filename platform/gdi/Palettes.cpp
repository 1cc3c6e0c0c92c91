// Logical palettes. An 8-bit device bitmap takes the colours of the
// palette realized on its DC; DIB sections keep their own colour tables.
#include <algorithm>
#include <cstring>

#include "gdi/DeviceContext.h"

using namespace platform::gdi;

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    // Only version 0x300 with at least one entry is accepted, so palettes made here are never
    // empty.
    if (!palette || palette->palVersion != 0x300 || !palette->palNumEntries) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto object = std::make_unique<PaletteObject>();
    // The entries are copied, so the caller may free its LOGPALETTE at once. The array is declared
    // with one element but really holds palNumEntries.
    object->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return Register(std::move(object));
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL /*forceBackground*/) {
    HDC__* context = FindDeviceContext(dc);
    if (!context || !FindPalette(palette)) return nullptr;
    HPALETTE previous = context->state.palette;
    // Selecting changes no pixels or colour tables; that waits for RealizePalette.
    context->state.palette = palette;
    return previous;
}

UINT RealizePalette(HDC dc) {
    HDC__* context = FindDeviceContext(dc);
    if (!context) return GDI_ERROR;
    // The cast is unchecked and relies on the state holding a palette or null. SelectPalette keeps
    // to this by storing only handles that FindPalette accepts.
    auto* palette = static_cast<PaletteObject*>(context->state.palette);
    Surface* s = SurfaceOf(*context);
    if (s && s->bpp == 8 && !s->isDib && palette) {
        // An 8-bit bitmap has at most 256 colours, so further palette entries are not used. With a
        // shorter palette, say 20 entries, colours 20 and up stay as they were.
        size_t count = std::min<size_t>(256, palette->entries.size());
        for (size_t i = 0; i < count; ++i) {
            const PALETTEENTRY& e = palette->entries[i];
            s->colours[i] = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
        }
    }
    // The result is the full palette size, whether or not any colours were written to a bitmap.
    return palette ? UINT(palette->entries.size()) : 0;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT entries, PALETTEENTRY* out) {
    PaletteObject* p = FindPalette(palette);
    if (!p) return 0;
    if (!out) return UINT(p->entries.size());
    // This must precede the subtraction below, which is unsigned and would wrap round to a huge
    // count.
    if (start >= p->entries.size()) return 0;
    // With 20 entries and start 15, a request for 10 is cut to 5.
    UINT count = std::min<UINT>(entries, UINT(p->entries.size()) - start);
    std::memcpy(out, p->entries.data() + start, count * sizeof(PALETTEENTRY));
    return count;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT entries, const PALETTEENTRY* in) {
    PaletteObject* p = FindPalette(palette);
    // Stock palettes are shared between DCs and can't be edited. A bitmap that has already taken
    // its colours keeps them until the palette is realized again.
    if (!p || p->stock || !in || start >= p->entries.size()) return 0;
    UINT count = std::min<UINT>(entries, UINT(p->entries.size()) - start);
    std::memcpy(p->entries.data() + start, in, count * sizeof(PALETTEENTRY));
    return count;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour) {
    PaletteObject* p = FindPalette(palette);
    if (!p || p->entries.empty()) return CLR_INVALID;
    std::vector<RGBQUAD> table;
    // Rebuilt on each call in the channel order NearestIndex expects; order is kept, so its index
    // is also the palette index.
    for (const PALETTEENTRY& e : p->entries) table.push_back(RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0});
    return UINT(NearestIndex(table, colour));
}
