/*
 * Decides which surface screen and window contexts draw on, and tells the owner of an installed
 * target when window drawing is done. ScreenSurface marks the target as touched when a window
 * obtains its front buffer; WindowContextReleased consumes that mark and calls the owner. One
 * mutex guards the shared state.
 */
#include "gdi/ScreenTarget.h"

#include <cstring>
#include <mutex>

#include "ddraw/DesktopPicture.h"

namespace platform::gdi {
namespace {

struct ScreenState {
    std::mutex mutex;
    bool installed = false;
    // A window context reached the front buffer since it was last shown.
    bool windowTouched = false;
    ScreenTarget target{};
    Surface desktop;  // the desktop picture as a 32-bit surface
    long desktopGeneration = -1;
};

ScreenState& State() {
    // The state is never destroyed, so it can still be used while other statics are torn down at
    // exit.
    static ScreenState* state = new ScreenState;
    return *state;
}

// Rebuilt whenever the desktop picture was captured again.
Surface* DesktopSurface(ScreenState& s) {
    const ddraw::DesktopImage& image = ddraw::DesktopPicture();
    if (image.width <= 0 || image.height <= 0) return nullptr;
    if (s.desktopGeneration != image.generation) {
        s.desktop = Surface{};
        if (!AllocateSurface(s.desktop, image.width, image.height, 32, true)) return nullptr;
        SetChannelMasks(s.desktop, 0, 0, 0);
        for (int y = 0; y < image.height; ++y)
            std::memcpy(s.desktop.Row(y), image.pixels.data() + size_t(y) * size_t(image.width),
                        size_t(image.width) * 4);
        // Recorded only after the copy, so a failed allocation is tried again on the next call.
        // The caller must hold the mutex.
        s.desktopGeneration = image.generation;
    }
    return &s.desktop;
}

}  // namespace

void InstallScreenTarget(const ScreenTarget& target) {
    ScreenState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.target = target;
    s.installed = true;
}

void RemoveScreenTarget(void* owner) {
    ScreenState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.installed && s.target.owner == owner) s.installed = false;
}

Surface* ScreenSurface(bool forWindow) {
    ScreenState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.installed) {
        // frontBuffer runs with the mutex held, so it must not call back into this interface. If
        // its bitmap is not found the result is null, without falling back to the desktop.
        BitmapObject* bitmap = FindBitmap(s.target.frontBuffer(s.target.owner));
        if (forWindow && bitmap) s.windowTouched = true;
        return bitmap ? &bitmap->surface : nullptr;
    }
    return forWindow ? nullptr : DesktopSurface(s);
}

void WindowContextReleased() {
    ScreenTarget target;
    {
        ScreenState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        // Contexts that only measured or made memory contexts show nothing new.
        if (!s.installed || !s.windowTouched) return;
        s.windowTouched = false;
        target = s.target;
    }
    // Called on a copy after the lock is released, so the owner may call ScreenSurface from here
    // without deadlock.
    target.windowDrawn(target.owner);
}

}  // namespace platform::gdi
