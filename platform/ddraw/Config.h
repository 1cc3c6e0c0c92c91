// What the emulated display offers and which faults it injects, read from
// ZEL_MODES and ZEL_FAULTS each time a DirectDraw object is created.
#pragma once

#include <string>
#include <vector>

namespace platform::ddraw {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int depth = 32;  // 8, 15, 16, 24 or 32; 15 is reported as 16 bits
    bool operator==(const DisplayMode&) const = default;
};

struct Faults {
    bool noDirectDraw = false;       // DirectDrawCreate fails
    bool noVideoMemory = false;      // video-memory surfaces give DDERR_NODIRECTDRAWHW
    bool restoreFails = false;       // Restore of a lost surface fails
    int refusedBackBuffers = 0;      // chains with this many back buffers or more fail (0: none)
    // Every surface is lost from this Flip, or from this frame of the view
    // showing the chain, whichever comes first (0: never).
    long loseSurfacesAtFlip = 0;
    std::vector<DisplayMode> refusedModes;
};

struct Config {
    std::vector<DisplayMode> modes;
    Faults faults;
};

// The six sizes at 8, 16, 24 and 32 bits.
std::vector<DisplayMode> DefaultModes();
// "640x480x16,800x600x32". A malformed or empty list gives the default list.
std::vector<DisplayMode> ParseModes(const std::string& text);
// Comma-separated faults; unknown ones are ignored.
Faults ParseFaults(const std::string& text);
// Both, from the environment as it is now.
Config ReadConfig();

}  // namespace platform::ddraw
