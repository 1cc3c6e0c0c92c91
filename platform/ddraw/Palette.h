// A DirectDraw palette: 256 colours that 8-bit surfaces and the 8-bit
// display are seen through.
#pragma once

#include <array>

#include "ddraw/RefCounted.h"

namespace platform::ddraw {

class Palette final : public RefCounted<IDirectDrawPalette> {
public:
    Palette(DWORD caps, const PALETTEENTRY* entries);

    HRESULT QueryInterface(REFIID riid, void** out) override;
    HRESULT GetCaps(DWORD* caps) override;
    HRESULT GetEntries(DWORD flags, DWORD base, DWORD count, PALETTEENTRY* entries) override;
    HRESULT SetEntries(DWORD flags, DWORD start, DWORD count, PALETTEENTRY* entries) override;

    const std::array<PALETTEENTRY, 256>& Entries() const { return entries_; }

private:
    DWORD caps_;
    std::array<PALETTEENTRY, 256> entries_;
};

// The palette `palette` stands for, or null for an interface that is not ours.
Palette* AsPalette(IDirectDrawPalette* palette);

}  // namespace platform::ddraw
