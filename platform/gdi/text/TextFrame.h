// The directions a DC's text is drawn in on the device: the baseline's
// (escapement) and the glyphs' (orientation), each composed with the
// rotation of an advanced-mode world transform.
#pragma once

#include "platform/WinGdi.h"

namespace platform::gdi::text {

// Angles in tenths of a degree, counter-clockwise as seen on the y-down
// device, in [0, 3600).
struct TextFrame {
    int baseline = 0;
    int glyphs = 0;
    bool Upright() const { return baseline == 0 && glyphs == 0; }
};

// Reduces any angle in tenths of a degree to [0, 3600).
int NormalisedTenths(long long tenths);

// In GM_COMPATIBLE the escapement turns both the baseline and the glyphs
// and the world is never rotated; in GM_ADVANCED the orientation turns the
// glyphs on their own and a rotating world transform turns both.
TextFrame FrameOf(HDC dc, const LOGFONT& font);

// Whether the DC's logical-to-device map turns its axes (GM_ADVANCED with a
// world transform that rotates or shears).
bool MapTurns(HDC dc);

// Whether GetTextExtentPoint reports the string's box on its side: in
// GM_ADVANCED with the glyphs a quarter turn from the baseline.
bool ExtentsOnTheirSide(HDC dc, const LOGFONT& font);

// The unit vector of an angle in tenths, in y-down device coordinates;
// exact at multiples of a quarter turn.
struct Direction {
    double x;
    double y;
};
Direction DirectionOf(int tenths);

}  // namespace platform::gdi::text
