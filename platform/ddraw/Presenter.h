// Turning the front buffer into the 0x00RRGGBB picture the backends show.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ddraw/PixelBuffer.h"
#include "platform/DDraw.h"

namespace platform::ddraw {

// `palette` is used for 8-bit pixels only.
void ConvertToXrgb(const PixelBuffer& buffer, const std::array<PALETTEENTRY, 256>& palette,
                   std::vector<uint32_t>& out);
// Converts and hands the picture to platform::Present (a new frame) or, with
// `refresh`, to platform::Refresh; the last picture is kept for tests.
void PresentBuffer(const PixelBuffer& buffer, const std::array<PALETTEENTRY, 256>& palette, bool refresh = false);
// The flip chain whose front buffer the display shows now: a flip makes
// its chain the shown one and marks the picture changed. Nothing is
// converted until a picture is asked for.
class Surface;
void NoteFlipped(Surface* front);
void ForgetShown(Surface* surface);
// Whether a flip happened since the last call; clears the mark.
bool TakeShownChanged();
// A frame of the view begins on the shown chain.
void ViewFrameBegins(long frame);
// The shown front buffer as 0x00RRGGBB pixels, converted now; null when no
// chain has flipped.
const test::PresentedPicture* ConvertShown();
// The default 256 colours of an 8-bit display without a palette.
const std::array<PALETTEENTRY, 256>& DefaultPalette();

}  // namespace platform::ddraw
