// Logical to device coordinates: the world transform (GM_ADVANCED only),
// then the window-to-viewport map of the mapping mode.
#pragma once

#include "gdi/DeviceContext.h"

namespace platform::gdi {

DPoint ToDeviceExact(const DcState& s, double x, double y);
POINT ToDevicePoint(const DcState& s, POINT logical);
// Whether the whole map keeps rectangles axis-aligned (no rotation or shear).
bool KeepsAxes(const DcState& s);
// Device length of a logical length in x (pen widths).
double DeviceScaleX(const DcState& s);
// A logical box as a device box with left <= right and top <= bottom.
RECT ToDeviceBox(const DcState& s, int left, int top, int right, int bottom);

inline LONG RoundToLong(double v) { return LONG(v < 0 ? -static_cast<long long>(-v + 0.5) : static_cast<long long>(v + 0.5)); }

}  // namespace platform::gdi
