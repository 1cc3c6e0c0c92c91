// Where a sprite is shown for a coordinate a kind keeps in floating point:
// truncated, and kept within 2^24 pixels of the screen, far enough to be
// out of sight and near enough that the sprite's corners stay in range.
#pragma once

#include <algorithm>
#include <cstdint>

#include "ZELTruncate.h"

inline int32_t ZELSpritePlace(double value) {
    constexpr int32_t kFar = 1 << 24;
    return std::clamp(ZELTruncate(value), -kFar, kFar);
}
