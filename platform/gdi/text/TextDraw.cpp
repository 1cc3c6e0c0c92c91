// TextOut and ExtTextOut: aliased glyphs through the raster core's coverage
// fill, the background cell, underline and strike-out, alignment and the
// current position. Upright text is drawn here; text turned by escapement,
// orientation or a rotating world transform by TurnedText.
#include <algorithm>
#include <numeric>
#include <optional>

#include "gdi/text/TextFill.h"
#include "gdi/text/TurnedText.h"

using namespace platform::gdi;
using namespace platform::gdi::text;

namespace {

RECT DeviceRect(HDC dc, const RECT& logical) {
    const POINT a = ToDevice(dc, POINT{logical.left, logical.top});
    const POINT b = ToDevice(dc, POINT{logical.right, logical.bottom});
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The ETO_OPAQUE rectangle: under a map that turns, the turned box its
// corners make rather than the box around two of them.
void FillOpaqueRect(HDC dc, const RECT& logical, const RECT& device, COLORREF colour) {
    if (!MapTurns(dc)) {
        FillDeviceRect(dc, device, colour);
        return;
    }
    const POINT corners[4] = {ToDevice(dc, POINT{logical.left, logical.top}),
                              ToDevice(dc, POINT{logical.right, logical.top}),
                              ToDevice(dc, POINT{logical.right, logical.bottom}),
                              ToDevice(dc, POINT{logical.left, logical.bottom})};
    DeviceQuad quad{};
    for (int i = 0; i < 4; ++i) {
        quad.x[i] = corners[i].x;
        quad.y[i] = corners[i].y;
    }
    FillQuadBackground(dc, quad, colour, std::nullopt);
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

void DrawUprightString(HDC dc, const DcFont& dcFont, const uint8_t* text, const std::vector<int>& advances, int width,
                      POINT reference, const std::optional<RECT>& clip) {
    const TEXTMETRIC& tm = dcFont.font.Metrics();
    const TextState& state = dcFont.state;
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

void DrawString(HDC dc, const DcFont& dcFont, const uint8_t* text, const std::vector<int>& advances, POINT reference,
                const std::optional<RECT>& clip) {
    // In 64 bits: advances from a file can be anything.
    const int64_t total = std::accumulate(advances.begin(), advances.end(), int64_t(0));
    const int width = int(std::clamp<int64_t>(total, -(int64_t(1) << 30), int64_t(1) << 30));
    const TextFrame frame = FrameOf(dc, dcFont.face.LogFont());
    if (frame.Upright()) DrawUprightString(dc, dcFont, text, advances, width, reference, clip);
    else DrawTurnedString(dc, dcFont, frame, text, advances, width, reference, clip);
}

}  // namespace

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
    const auto dcFont = FontOfDc(dc);
    if (!dcFont || (count > 0 && !text)) return FALSE;
    const std::optional<RECT> box = rect ? std::optional<RECT>(DeviceRect(dc, *rect)) : std::nullopt;
    if ((options & ETO_OPAQUE) && box) FillOpaqueRect(dc, *rect, *box, dcFont->state.backgroundColour);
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
