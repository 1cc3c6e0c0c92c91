// A position computed by a behaviour as the sprite is given it: kept within
// a long way of the screen, so that the sprite's own rectangle arithmetic
// cannot overflow. A sprite sent that far is out of sight either way.
#pragma once

#include <algorithm>
#include <cstdint>

#include "ZELTruncate.h"

inline constexpr int32_t kZELFarOff = 1 << 24;

inline int32_t ZELScreenCoordinate(int32_t value) { return std::clamp(value, -kZELFarOff, kZELFarOff); }
inline int32_t ZELScreenCoordinate(double value) { return ZELScreenCoordinate(ZELTruncate(value)); }

// A modulus for rand() over a screen size, or over what a margin leaves of
// it: never 0, so that a view too small still places sprites on its edge.
inline int32_t ZELScreenDivisor(int32_t size) { return std::max(size, 1); }
