// A tab stop of a paragraph: its kind and its position in pixels.
#pragma once

#include <cstdint>

struct TQTabStop {
    enum Kind : int32_t { kLeft = 0, kRight = 1, kCentre = 2, kDecimal = 3 };

    int32_t kind = kLeft;
    int32_t position = 0;

    bool operator==(const TQTabStop& other) const { return kind == other.kind && position == other.position; }
};
