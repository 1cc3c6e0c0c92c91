// Logical to device coordinates: the world transform (GM_ADVANCED only),
// then the window-to-viewport map of the mapping mode.
#pragma once

#include <cstdint>

#include "gdi/DeviceContext.h"

namespace platform::gdi {

DPoint ToDeviceExact(const DcState& s, double x, double y);
POINT ToDevicePoint(const DcState& s, POINT logical);
// The device point of the logical corner (x + w, y + h), summed in doubles:
// a position and an extent from a file can reach past 32 bits together.
POINT ToDeviceCorner(const DcState& s, int x, int y, int w, int h);
// Whether the whole map keeps rectangles axis-aligned (no rotation or shear).
bool KeepsAxes(const DcState& s);
// Device length of a logical length in x (pen widths).
double DeviceScaleX(const DcState& s);
// A logical box as a device box with left <= right and top <= bottom.
RECT ToDeviceBox(const DcState& s, int left, int top, int right, int bottom);

// Rounds half away from zero. Coordinates from files can be anything, so a
// value that is no number or lies beyond 2^30 is pinned there: far outside
// any bitmap, with room left for the small adjustments shapes make to their
// boxes without overflowing.
inline LONG RoundToLong(double v) {
    constexpr double kLimit = 1073741823.0;
    if (!(v == v)) return 0;
    if (v >= kLimit) return LONG(kLimit);
    if (v <= -kLimit) return LONG(-kLimit);
    return LONG(v < 0 ? -static_cast<long long>(-v + 0.5) : static_cast<long long>(v + 0.5));
}

// The same for sums and differences of integer coordinates, made in 64
// bits: positions and extents from files can reach past 32 bits together.
inline int PinnedCoordinate(int64_t v) {
    constexpr int64_t kLimit = 1073741823;
    return int(v > kLimit ? kLimit : v < -kLimit ? -kLimit : v);
}

}  // namespace platform::gdi
