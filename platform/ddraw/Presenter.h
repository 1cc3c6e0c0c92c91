// Turning the front buffer into the 0x00RRGGBB picture the backends show.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ddraw/PixelBuffer.h"

namespace platform::ddraw {

// `palette` is used for 8-bit pixels only.
void ConvertToXrgb(const PixelBuffer& buffer, const std::array<PALETTEENTRY, 256>& palette,
                   std::vector<uint32_t>& out);
// Converts and hands the picture to platform::Present (a new frame) or, with
// `refresh`, to platform::Refresh; the last picture is kept for tests.
void PresentBuffer(const PixelBuffer& buffer, const std::array<PALETTEENTRY, 256>& palette, bool refresh = false);
// The default 256 colours of an 8-bit display without a palette.
const std::array<PALETTEENTRY, 256>& DefaultPalette();

}  // namespace platform::ddraw
