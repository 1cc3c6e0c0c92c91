// What a DirectDraw object and all its surfaces share: the emulated display,
// the faults being injected and the list of live surfaces, which the
// lost-surface fault reaches all at once. Surfaces keep it alive, so one
// that outlives its DirectDraw object still works.
#pragma once

#include <vector>

#include "ddraw/Config.h"

namespace platform::ddraw {

class Surface;

struct Session {
    Config config;
    DisplayMode desktop;
    DisplayMode current;
    DWORD cooperativeLevel = 0;
    long flips = 0;
    std::vector<Surface*> surfaces;

    bool Exclusive() const { return (cooperativeLevel & DDSCL_EXCLUSIVE) != 0; }
};

}  // namespace platform::ddraw
