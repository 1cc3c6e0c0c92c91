/*
 * Finds the font a DC draws with and works out how far each character moves the pen, in whole
 * device pixels. FontOfDc joins the face, sized for the DC's scale, with the DC's text state, and
 * Advances measures with the result. Where the caller brings its own logical steps, AdvancesFromDx
 * takes the place of Advances.
 */
#include "gdi/text/TextRun.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform::gdi::text {
namespace {

int DeviceLength(int logical, double scale) { return int(std::lround(logical * scale)); }

FontFace* FaceOfDcFont(const TextState& state) {
    if (FontFace* face = FaceOf(state.font)) return face;
    return FaceOf(StockFont(SYSTEM_FONT));
}

// The extra pixels of the k-th break character of a string.
int BreakExtra(int extra, int breaks, int k) {
    if (breaks <= 0) return 0;
    // The shares add up to `extra` exactly over `breaks` characters: 10 over 3 gives 4, 3, 3, and
    // -7 over 3 gives -3, -2, -2.
    const int share = extra / breaks;
    const int remainder = extra % breaks;  // carries the sign of `extra`
    return share + (k < std::abs(remainder) ? (remainder < 0 ? -1 : 1) : 0);
}

}  // namespace

std::optional<DcFont> FontOfDc(HDC dc) {
    TextState* state = TextStateOf(dc);
    if (!state) return std::nullopt;
    FontFace* face = FaceOfDcFont(*state);
    if (!face) return std::nullopt;
    // A mirrored axis has a negative scale, but font sizes and lengths need its magnitude.
    const double scaleX = std::fabs(LogicalToDeviceScaleX(dc));
    const double scaleY = std::fabs(LogicalToDeviceScaleY(dc));
    return DcFont{*face, face->AtScale(scaleX, scaleY), *state, scaleX, scaleY};
}

std::vector<int> Advances(const DcFont& dcFont, const uint8_t* text, int count) {
    const int characterExtra = DeviceLength(dcFont.state.characterExtra, dcFont.scaleX);
    const int justification = DeviceLength(dcFont.state.justificationExtra, dcFont.scaleX);
    const BYTE breakChar = dcFont.font.Metrics().tmBreakChar;
    std::vector<int> advances(static_cast<size_t>(count));
    // Break characters are counted from zero in each call, so every string shares out the
    // justification afresh.
    int breaksSeen = 0;
    for (int i = 0; i < count; ++i) {
        advances[i] = dcFont.font.Advance(text[i]) + characterExtra;
        if (text[i] == breakChar)
            advances[i] += BreakExtra(justification, dcFont.state.justificationBreaks, breaksSeen++);
    }
    return advances;
}

std::vector<int> AdvancesFromDx(double scaleX, const INT* dx, int count) {
    std::vector<int> advances(static_cast<size_t>(count));
    long long logical = 0;
    int previous = 0;
    for (int i = 0; i < count; ++i) {
        // Positions are rounded, not steps, so errors do not add up: steps 1, 1, 1 at scale 1.5
        // land on 2, 3, 5 and give advances 2, 1, 2.
        logical += dx[i];
        // Pinned short of 2^30, as device coordinates are, so that even a
        // step from one end to the other fits an int.
        constexpr long long kLimit = (1LL << 30) - 1;
        const int position = int(std::clamp<long long>(std::llround(double(logical) * scaleX), -kLimit, kLimit));
        advances[i] = position - previous;
        previous = position;
    }
    return advances;
}

// A scale of zero would divide by zero, so the device length is then returned unchanged.
int LogicalLength(int device, double scale) { return scale > 0 ? int(std::lround(device / scale)) : device; }

}  // namespace platform::gdi::text
