// TextOut and ExtTextOut: aliased glyphs through the raster core's coverage
// fill, the background cell, underline and strike-out, alignment and the
// current position. Escapement and orientation are not applied: text is
// always drawn horizontally.
#include <algorithm>
#include <numeric>
#include <optional>

#include "gdi/text/TextRun.h"

using namespace platform::gdi;
using namespace platform::gdi::text;

namespace {

std::optional<RECT> Intersect(const RECT& a, const RECT& b) {
    const RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) return std::nullopt;
    return r;
}

RECT DeviceRect(HDC dc, const RECT& logical) {
    const POINT a = ToDevice(dc, POINT{logical.left, logical.top});
    const POINT b = ToDevice(dc, POINT{logical.right, logical.bottom});
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Hands the part of a coverage block inside `clip` (all of it without one)
// to the raster core.
void FillCoverage(HDC dc, const uint8_t* coverage, int width, int height, int x, int y, COLORREF colour,
                  const std::optional<RECT>& clip) {
    if (width <= 0 || height <= 0) return;
    RECT box{x, y, x + width, y + height};
    if (clip) {
        const std::optional<RECT> inside = Intersect(box, *clip);
        if (!inside) return;
        box = *inside;
    }
    const uint8_t* first = coverage + std::ptrdiff_t(box.top - y) * width + (box.left - x);
    FillMask(dc, CoverageMask{first, box.right - box.left, box.bottom - box.top, width}, box.left, box.top, colour);
}

void FillBackground(HDC dc, const RECT& box, COLORREF colour, const std::optional<RECT>& clip) {
    const std::optional<RECT> inside = clip ? Intersect(box, *clip) : std::optional<RECT>(box);
    if (inside) FillDeviceRect(dc, *inside, colour);
}

// Where the text's left edge and baseline fall for the DC's alignment.
struct Placement {
    int left;
    int baseline;
};

Placement Place(POINT reference, UINT align, int width, const TEXTMETRIC& tm) {
    Placement p{reference.x, reference.y + tm.tmAscent};
    if ((align & TA_CENTER) == TA_CENTER) p.left = reference.x - width / 2;
    else if (align & TA_RIGHT) p.left = reference.x - width;
    if ((align & TA_BASELINE) == TA_BASELINE) p.baseline = reference.y;
    else if (align & TA_BOTTOM) p.baseline = reference.y - tm.tmDescent;
    return p;
}

// The current position after the text: past its end for left alignment,
// before its start for right alignment, unchanged when centred.
int AdvancedX(POINT reference, UINT align, int width) {
    if ((align & TA_CENTER) == TA_CENTER) return reference.x;
    return align & TA_RIGHT ? reference.x - width : reference.x + width;
}

// No bitmap reaches beyond this many device pixels; a line of text from a
// file can be billions of pixels long.
constexpr int64_t kWidestBitmap = 1 << 16;

void DrawBand(HDC dc, const Placement& p, int width, LineBand band, COLORREF colour,
              const std::optional<RECT>& clip) {
    const int64_t left = std::max<int64_t>(p.left, -1);
    const int64_t right = std::min<int64_t>(int64_t(p.left) + width, kWidestBitmap);
    if (right <= left) return;
    const std::vector<uint8_t> solid(size_t(right - left) * band.thickness, 0xFF);
    FillCoverage(dc, solid.data(), int(right - left), band.thickness, int(left), p.baseline + band.top, colour, clip);
}

void DrawGlyphs(HDC dc, SizedFont& font, const uint8_t* text, const std::vector<int>& advances, const Placement& p,
                COLORREF colour, const std::optional<RECT>& clip) {
    int64_t pen = p.left;
    for (size_t i = 0; i < advances.size(); ++i, pen += advances[i - 1]) {
        // Glyphs far outside any bitmap are not even looked up.
        if (pen < -kWidestBitmap || pen > kWidestBitmap) continue;
        const Glyph& glyph = font.GlyphOf(text[i]);
        FillCoverage(dc, glyph.coverage.data(), glyph.width, glyph.height, int(pen) + glyph.left,
                     p.baseline - glyph.top, colour, clip);
    }
}

void DrawString(HDC dc, const DcFont& dcFont, const uint8_t* text, const std::vector<int>& advances, POINT reference,
              const std::optional<RECT>& clip) {
    const TEXTMETRIC& tm = dcFont.font.Metrics();
    const TextState& state = dcFont.state;
    // In 64 bits: advances from a file can be anything.
    const int64_t total = std::accumulate(advances.begin(), advances.end(), int64_t(0));
    const int width = int(std::clamp<int64_t>(total, -(int64_t(1) << 30), int64_t(1) << 30));
    const Placement p = Place(reference, state.align, width, tm);
    if (state.backgroundMode == OPAQUE)
        FillBackground(dc, RECT{p.left, p.baseline - tm.tmAscent, p.left + width, p.baseline + tm.tmDescent},
                       state.backgroundColour, clip);
    DrawGlyphs(dc, dcFont.font, text, advances, p, state.textColour, clip);
    if (tm.tmUnderlined) DrawBand(dc, p, width, dcFont.font.Underline(), state.textColour, clip);
    if (tm.tmStruckOut) DrawBand(dc, p, width, dcFont.font.StrikeOut(), state.textColour, clip);
    if (state.align & TA_UPDATECP) {
        const POINT moved = ToLogical(dc, POINT{AdvancedX(reference, state.align, width), reference.y});
        SetCurrentPosition(dc, POINT{moved.x, CurrentPosition(dc).y});
    }
}

}  // namespace

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
    const auto dcFont = FontOfDc(dc);
    if (!dcFont || (count > 0 && !text)) return FALSE;
    const std::optional<RECT> box = rect ? std::optional<RECT>(DeviceRect(dc, *rect)) : std::nullopt;
    if ((options & ETO_OPAQUE) && box) FillDeviceRect(dc, *box, dcFont->state.backgroundColour);
    if (count == 0) return TRUE;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    const int n = int(std::min<UINT>(count, 0x7FFFFFFF));
    const std::vector<int> advances = dx ? AdvancesFromDx(dcFont->scaleX, dx, n) : Advances(*dcFont, bytes, n);
    const bool updateCp = dcFont->state.align & TA_UPDATECP;
    const POINT reference = ToDevice(dc, updateCp ? CurrentPosition(dc) : POINT{x, y});
    DrawString(dc, *dcFont, bytes, advances, reference, (options & ETO_CLIPPED) ? box : std::nullopt);
    return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
    if (count < 0) return FALSE;
    return ExtTextOut(dc, x, y, 0, nullptr, text, UINT(count), nullptr);
}
