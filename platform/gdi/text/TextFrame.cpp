#include "gdi/text/TextFrame.h"

#include <cmath>
#include <numbers>

#include "gdi/Mapping.h"

namespace platform::gdi::text {
namespace {

bool Advanced(HDC dc) {
    const HDC__* context = FindDeviceContext(dc);
    return context && context->state.graphicsMode == GM_ADVANCED;
}

// The turn the logical-to-device map gives the x axis, when it rotates at
// all. Maps that only scale or mirror leave text upright, as they always
// have: only a rotation is composed with the font's angles.
int WorldRotation(HDC dc) {
    if (!MapTurns(dc)) return 0;
    const HDC__* context = FindDeviceContext(dc);
    const DPoint origin = ToDeviceExact(context->state, 0, 0);
    const DPoint x = ToDeviceExact(context->state, 1, 0);
    const double degrees = std::atan2(-(x.y - origin.y), x.x - origin.x) * 180 / std::numbers::pi;
    if (!std::isfinite(degrees)) return 0;
    return NormalisedTenths(std::llround(degrees * 10));
}

}  // namespace

bool MapTurns(HDC dc) {
    const HDC__* context = FindDeviceContext(dc);
    return context && !KeepsAxes(context->state);
}

int NormalisedTenths(long long tenths) { return int(((tenths % 3600) + 3600) % 3600); }

TextFrame FrameOf(HDC dc, const LOGFONT& font) {
    if (!Advanced(dc)) {
        const int angle = NormalisedTenths(font.lfEscapement);
        return TextFrame{angle, angle};
    }
    const int world = WorldRotation(dc);
    return TextFrame{NormalisedTenths(font.lfEscapement + (long long)world),
                     NormalisedTenths(font.lfOrientation + (long long)world)};
}

bool ExtentsOnTheirSide(HDC dc, const LOGFONT& font) {
    if (!Advanced(dc)) return false;
    const int apart = NormalisedTenths((long long)font.lfOrientation - font.lfEscapement);
    return apart == 900 || apart == 2700;
}

Direction DirectionOf(int tenths) {
    switch (NormalisedTenths(tenths)) {
    case 0: return {1, 0};
    case 900: return {0, -1};
    case 1800: return {-1, 0};
    case 2700: return {0, 1};
    default: {
        const double radians = tenths * std::numbers::pi / 1800;
        return {std::cos(radians), -std::sin(radians)};
    }
    }
}

}  // namespace platform::gdi::text
