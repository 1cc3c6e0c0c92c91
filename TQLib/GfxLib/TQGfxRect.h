// Rectangle arithmetic of the drawing tree. Right and bottom are exclusive;
// (0, 0, -1, -1) marks a rectangle that is not set, and any rectangle whose
// right lies left of its left counts as not set. A rectangle with no width
// or no height is empty for drawing.
#pragma once

#include "platform/Win32.h"

inline constexpr RECT kTQRectNotSet{0, 0, -1, -1};

constexpr bool TQIsRectSet(const RECT& r) { return r.right >= r.left; }
constexpr bool TQIsRectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
constexpr LONG TQRectWidth(const RECT& r) { return r.right - r.left; }
constexpr LONG TQRectHeight(const RECT& r) { return r.bottom - r.top; }

constexpr bool TQRectsEqual(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

constexpr bool TQRectContains(const RECT& r, LONG x, LONG y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

constexpr RECT TQOffsetRect(const RECT& r, LONG dx, LONG dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The common part; empty (not necessarily "not set") when there is none.
constexpr RECT TQIntersectRects(const RECT& a, const RECT& b) {
    return RECT{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
}

// The smallest rectangle holding both. An empty or unset rectangle adds
// nothing, so (0, 0, -1, -1) never drags the union to the origin; two of
// them give "not set".
constexpr RECT TQUnionRects(const RECT& a, const RECT& b) {
    if (TQIsRectEmpty(a)) return TQIsRectEmpty(b) ? kTQRectNotSet : b;
    if (TQIsRectEmpty(b)) return a;
    return RECT{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}
