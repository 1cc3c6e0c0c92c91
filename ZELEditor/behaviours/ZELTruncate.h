// Floating point to a 32-bit integer, truncating toward zero as a plain
// conversion does, but defined for every value: beyond the range the
// result is the nearest end of it, and NaN gives 0.
#pragma once

#include <cmath>
#include <cstdint>

inline int32_t ZELTruncate(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return int32_t(value);
}
