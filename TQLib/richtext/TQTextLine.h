// One laid-out line: its top, its ascent and descent (the greatest of its
// runs', shifted for sub- and superscripts) and the range of layout runs
// it holds.
#pragma once

#include <cstddef>
#include <cstdint>

struct TQTextLine {
    int32_t y = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    size_t firstRun = 0;
    size_t runCount = 0;
};
