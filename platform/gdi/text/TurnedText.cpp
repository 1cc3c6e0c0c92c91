#include "gdi/text/TurnedText.h"

#include <algorithm>
#include <cmath>

#include "gdi/text/TextFill.h"

namespace platform::gdi::text {
namespace {

// The baseline on the device: the first pen position and the unit vectors
// along the text and across it, towards the descent.
struct Baseline {
    double x;
    double y;
    Direction along;
    Direction down;

    double X(double s, double t) const { return x + s * along.x + t * down.x; }
    double Y(double s, double t) const { return y + s * along.y + t * down.y; }
    DeviceQuad Box(double s0, double s1, double t0, double t1) const {
        return DeviceQuad{{X(s0, t0), X(s1, t0), X(s1, t1), X(s0, t1)}, {Y(s0, t0), Y(s1, t0), Y(s1, t1), Y(s0, t1)}};
    }
};

double RoundHalfUp(double v) { return std::floor(v + 0.5); }

// A device coordinate as a whole pixel, pinned where rounded coordinates are.
LONG ToPixel(double v) { return LONG(std::clamp(RoundHalfUp(v), -1073741823.0, 1073741823.0)); }

// The alignment as distances along the baseline (to the pen's start) and
// across it (from the reference to the baseline), as upright text has them.
Baseline Place(POINT reference, UINT align, int width, const TEXTMETRIC& tm, Direction along) {
    int alongOffset = 0;
    if ((align & TA_CENTER) == TA_CENTER) alongOffset = -(width / 2);
    else if (align & TA_RIGHT) alongOffset = -width;
    int acrossOffset = tm.tmAscent;
    if ((align & TA_BASELINE) == TA_BASELINE) acrossOffset = 0;
    else if (align & TA_BOTTOM) acrossOffset = -tm.tmDescent;
    const Baseline origin{double(reference.x), double(reference.y), along, Direction{-along.y, along.x}};
    return Baseline{origin.X(alongOffset, acrossOffset), origin.Y(alongOffset, acrossOffset), along, origin.down};
}

void DrawGlyphs(HDC dc, SizedFont& font, int tenths, const uint8_t* text, const std::vector<int>& advances,
                const Baseline& b, COLORREF colour, const std::optional<RECT>& clip) {
    int64_t pen = 0;
    for (size_t i = 0; i < advances.size(); pen += advances[i++]) {
        const double x = RoundHalfUp(b.X(double(pen), 0)), y = RoundHalfUp(b.Y(double(pen), 0));
        // Glyphs far outside any bitmap are not even looked up.
        if (std::fabs(x) > kWidestBitmap || std::fabs(y) > kWidestBitmap) continue;
        const Glyph& glyph = font.GlyphOf(text[i], tenths);
        FillCoverage(dc, glyph.coverage.data(), glyph.width, glyph.height, int(x) + glyph.left, int(y) - glyph.top,
                     colour, clip);
    }
}

// A text that runs backwards (negative lpDx) has no cell and no lines, as
// upright text has none.
void DrawBand(HDC dc, const Baseline& b, int width, LineBand band, COLORREF colour, const std::optional<RECT>& clip) {
    if (width > 0) FillQuadInk(dc, b.Box(0, width, band.top, band.top + band.thickness), colour, clip);
}

// Past the text's end for left alignment, before its start for right
// alignment, unchanged when centred; in logical units.
void MoveCurrentPosition(HDC dc, POINT reference, UINT align, int width, Direction along) {
    int distance = align & TA_RIGHT ? -width : width;
    if ((align & TA_CENTER) == TA_CENTER) distance = 0;
    const POINT device{ToPixel(reference.x + distance * along.x), ToPixel(reference.y + distance * along.y)};
    SetCurrentPosition(dc, ToLogical(dc, device));
}

}  // namespace

void DrawTurnedString(HDC dc, const DcFont& dcFont, const TextFrame& frame, const uint8_t* text,
                      const std::vector<int>& advances, int width, POINT reference, const std::optional<RECT>& clip) {
    const TEXTMETRIC& tm = dcFont.font.Metrics();
    const TextState& state = dcFont.state;
    const Baseline b = Place(reference, state.align, width, tm, DirectionOf(frame.baseline));
    if (state.backgroundMode == OPAQUE && width > 0)
        FillQuadBackground(dc, b.Box(0, width, -tm.tmAscent, tm.tmDescent), state.backgroundColour, clip);
    DrawGlyphs(dc, dcFont.font, frame.glyphs, text, advances, b, state.textColour, clip);
    if (tm.tmUnderlined) DrawBand(dc, b, width, dcFont.font.Underline(), state.textColour, clip);
    if (tm.tmStruckOut) DrawBand(dc, b, width, dcFont.font.StrikeOut(), state.textColour, clip);
    if (state.align & TA_UPDATECP) MoveCurrentPosition(dc, reference, state.align, width, b.along);
}

}  // namespace platform::gdi::text
