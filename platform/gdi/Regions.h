// Regions as lists of disjoint rectangles, kept in y-x bands so that equal
// areas have equal lists.
#pragma once

#include <vector>

#include "gdi/DeviceContext.h"

namespace platform::gdi {

using RectList = std::vector<RECT>;

inline bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }
RECT Intersect(const RECT& a, const RECT& b);
// RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF (a minus b), RGN_COPY (a).
RectList Combine(const RectList& a, const RectList& b, int mode);
RectList Normalized(const RectList& rects);
RECT Bounds(const RectList& rects);
int RegionKind(const RectList& rects);  // NULLREGION, SIMPLEREGION or COMPLEXREGION

// Where drawing on `dc` may write, in device pixels: its clip region
// within the bounds of `surface`.
RectList DrawableArea(const HDC__& dc, const Surface& surface);

}  // namespace platform::gdi
