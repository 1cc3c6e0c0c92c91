// The desktop as it was before the show covered it, captured once.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::ddraw {

struct DesktopImage {
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
    int width = 0;
    int height = 0;
    long generation = 0;  // a new number for every capture
};

// Captures on the first call; the window system calls it before it shows
// the first full-screen window, so the capture is of the desktop itself.
const DesktopImage& DesktopPicture();

}  // namespace platform::ddraw
