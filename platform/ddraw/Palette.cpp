/*
 * Keeps a private copy of 256 colours and copies ranges of it in and out. Later changes to the
 * caller's array have no effect until SetEntries is called.
 */
#include "ddraw/Palette.h"

#include <algorithm>

namespace platform::ddraw {

Palette::Palette(DWORD caps, const PALETTEENTRY* entries) : caps_(caps) {
    std::copy(entries, entries + 256, entries_.begin());
}

HRESULT Palette::QueryInterface(REFIID riid, void** out) {
    return Answer(riid == IID_IDirectDrawPalette || riid == IID_IUnknown, out);
}

HRESULT Palette::GetCaps(DWORD* caps) {
    if (!caps) return DDERR_INVALIDPARAMS;
    *caps = caps_;
    return DD_OK;
}

HRESULT Palette::GetEntries(DWORD /*flags*/, DWORD base, DWORD count, PALETTEENTRY* entries) {
    // The base is tested first so that the unsigned 256 - base cannot wrap. Base 250 with count 6
    // passes, with count 7 it fails.
    if (!entries || base >= 256 || count > 256 - base) return DDERR_INVALIDPARAMS;
    std::copy_n(entries_.begin() + base, count, entries);
    return DD_OK;
}

HRESULT Palette::SetEntries(DWORD /*flags*/, DWORD start, DWORD count, PALETTEENTRY* entries) {
    if (!entries || start >= 256 || count > 256 - start) return DDERR_INVALIDPARAMS;
    std::copy_n(entries, count, entries_.begin() + start);
    return DD_OK;
}

Palette* AsPalette(IDirectDrawPalette* palette) { return dynamic_cast<Palette*>(palette); }

}  // namespace platform::ddraw
