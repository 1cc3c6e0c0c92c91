// Turning the front buffer into the 0x00RRGGBB picture the backends show.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ddraw/PixelBuffer.h"
#include "platform/DDraw.h"

namespace platform::ddraw {

// Rows top to bottom - 1; empty when top >= bottom.
struct RowRange {
    int top;
    int bottom;
};

// The raw rows of the picture last converted, to tell which rows changed.
struct ShownCopy {
    int width = 0;
    int height = 0;
    size_t rowBytes = 0;
    std::array<PALETTEENTRY, 256> palette{};
    std::vector<uint8_t> rows;
};

// `palette` is used for 8-bit pixels only.
void ConvertToXrgb(const PixelBuffer& buffer, const std::array<PALETTEENTRY, 256>& palette,
                   std::vector<uint32_t>& out);
// Converts only the rows that differ from `copy` (all of them when the size
// or the palette changed), keeping `out` and `copy` up to date.
RowRange ConvertChangedRows(const PixelBuffer& buffer, const std::array<PALETTEENTRY, 256>& palette,
                            ShownCopy& copy, std::vector<uint32_t>& out);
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
// The rows the last ConvertShown changed.
RowRange ShownRows();
// The default 256 colours of an 8-bit display without a palette.
const std::array<PALETTEENTRY, 256>& DefaultPalette();

}  // namespace platform::ddraw
