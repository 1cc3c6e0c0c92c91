// A DC's font and the pixel advances of a string on it, shared by the
// measuring and the drawing calls.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "gdi/text/FontFace.h"

namespace platform::gdi::text {

// The font selected into a DC, at the DC's scales.
struct DcFont {
    FontFace& face;
    SizedFont& font;
    TextState& state;
    double scaleX;  // logical to device, magnitudes
    double scaleY;
};

// Null for a handle that is no DC or a DC without a usable font.
std::optional<DcFont> FontOfDc(HDC dc);

// Device advances of each byte: the glyph's advance plus the character extra
// and, on break characters, the justification extra. The justification
// pixels are shared as GDI shares them: each break gets extra / breaks and
// the first extra % breaks of them one pixel more.
std::vector<int> Advances(const DcFont& dcFont, const uint8_t* text, int count);

// Device advances from lpDx (logical units), rounded at the cumulative
// positions so that scaling does not drift; no extra is added, lpDx says
// where each character goes.
std::vector<int> AdvancesFromDx(double scaleX, const INT* dx, int count);

// A device length back to logical units.
int LogicalLength(int device, double scale);

}  // namespace platform::gdi::text
