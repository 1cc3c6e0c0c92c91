// 32-bit signed arithmetic as the stored records were meant to be worked
// on: results wrap at 32 bits instead of overflowing, and a division by
// zero gives 0, so that any stored value gives a defined answer.
#pragma once

#include <cstdint>

namespace zel32 {

inline int32_t Wrap(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }
inline int32_t Add(int32_t a, int32_t b) { return Wrap(int64_t(a) + b); }
inline int32_t Sub(int32_t a, int32_t b) { return Wrap(int64_t(a) - b); }
inline int32_t Mul(int32_t a, int32_t b) { return Wrap(int64_t(a) * b); }
// Truncates toward zero.
inline int32_t Div(int32_t a, int32_t b) { return b == 0 ? 0 : Wrap(int64_t(a) / b); }

}  // namespace zel32
