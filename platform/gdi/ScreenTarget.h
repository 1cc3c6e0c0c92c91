// What screen, window and paint device contexts draw on. While a DirectDraw
// owner holds the screen it installs its front buffer here, so GDI drawing
// on the full-screen window lands in the emulated display as it would on
// the real one. Without it, the screen context reads the desktop picture
// and window drawing reaches no pixels (it is still recorded for tests).
#pragma once

#include "gdi/Objects.h"

namespace platform::gdi {

struct ScreenTarget {
    // The bitmap of the buffer being shown now (it changes with every flip).
    HBITMAP (*frontBuffer)(void* owner);
    // Window drawing finished: the owner shows the front buffer again.
    void (*windowDrawn)(void* owner);
    void* owner;
};

void InstallScreenTarget(const ScreenTarget& target);
// Only the owner that installed the target removes it.
void RemoveScreenTarget(void* owner);

// The pixels a context of `kind` (not a memory context) draws on, or null.
// Windows are taken to lie at the screen's origin, as the full-screen view
// does.
Surface* ScreenSurface(bool forWindow);
// Called when a window or paint context goes away.
void WindowContextReleased();

}  // namespace platform::gdi
