// The arithmetic frames and actors do on stored numbers: the rounding and
// angle conversion they are specified with, and sums and spans that stay
// inside 32 bits whatever a document holds.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/WinGdi.h"

namespace ZELFrameMath {

// Bounding boxes grow from this minimum corner and from (0, 0).
constexpr int32_t kUnsetMinimum = 1000000;

inline int32_t Clamp(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

inline int32_t Add(int64_t a, int64_t b) { return Clamp(a + b); }
inline int32_t Span(int32_t low, int32_t high) { return Clamp(int64_t(high) - low); }

// A whole number in double to 32 bits; values beyond stop at its ends.
inline int32_t ToInt(double whole) {
    if (std::isnan(whole)) return 0;
    if (whole <= double(INT32_MIN)) return INT32_MIN;
    if (whole >= double(INT32_MAX)) return INT32_MAX;
    return int32_t(whole);
}

// v + 0.5 truncated toward zero.
inline int32_t Round(double value) { return ToInt(std::trunc(value + 0.5)); }
// floor(v + 0.5), for the edges that round that way.
inline int32_t Floor(double value) { return ToInt(std::floor(value + 0.5)); }

// Degrees to radians with the constants the frames have always used.
inline double Radians(double degrees) { return degrees * 3.1415926535 * 0.005555555555555556; }

// (percent * value + 50) / 100 in integers.
inline int32_t Percent(int32_t percent, int32_t value) { return Clamp((int64_t(percent) * value + 50) / 100); }

inline void Grow(RECT& box, POINT point) {
    box.left = std::min<LONG>(box.left, point.x);
    box.top = std::min<LONG>(box.top, point.y);
    box.right = std::max<LONG>(box.right, point.x);
    box.bottom = std::max<LONG>(box.bottom, point.y);
}

}  // namespace ZELFrameMath
