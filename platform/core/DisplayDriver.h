// A display backend is a record of operations, one instance per backend;
// ZEL_VIDEO chooses which. The core starts it lazily and calls it only on
// the thread that started it, except for `wake`.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace platform::core {

struct ScreenMode {
    int width;
    int height;
    int bpp;  // as Windows reports the desktop: 32 for XRGB8888
};

struct DisplayDriver {
    const char* name;
    // False when there is no display; every other operation must then still
    // be safe to call (and do nothing).
    bool (*init)(const Settings& settings);
    void (*quit)();
    ScreenMode (*screenMode)();
    // The full-screen window became visible (or changed); the backend shows it.
    void (*windowShown)(HWND hwnd, const char* title, int width, int height);
    void (*windowGone)(HWND hwnd);
    // Turns pending input into messages (posted, or sent for the system close).
    void (*pumpEvents)();
    // Blocks until input may be pending, `wake` is called, or the timeout
    // passes. Null: the backend has nothing to wait on, the core waits alone.
    void (*waitEvents)(uint32_t timeoutMs);
    void (*wake)();
    // Milliseconds until pending scripted input falls due by the real clock;
    // INFINITE when nothing is due by time alone.
    uint32_t (*msUntilInput)();
    void (*present)(const uint32_t* pixels, int width, int height, int pitch, long frameIndex);
    // At the end of a view frame: whether the picture is to be converted and
    // presented (`changed`: a flip happened since the last frame).
    bool (*wantsFrame)(long frameIndex, bool changed);
    // After it, presented or not: waits for the display's next refresh.
    // Null: nothing to wait for.
    void (*frameShown)(bool presented);
    void (*messageBox)(const char* caption, const char* text, UINT type);  // null: none
    void (*showCursor)(bool visible);
};

extern const DisplayDriver kSdlDriver;
extern const DisplayDriver kHeadlessDriver;

// The backend of ZEL_VIDEO, started on first use. Never null.
const DisplayDriver& StartedDisplayDriver();
// The backend if something has started it, else null (no start).
const DisplayDriver* DisplayDriverIfStarted();
bool DisplayAvailable();
// The screen as programs see it: the emulated display mode while a
// DirectDraw owner holds one, else the real desktop.
ScreenMode Screen();
// The real desktop, whatever mode is emulated.
ScreenMode RealScreen();
// Sets (or, with null, ends) the emulated display mode. Full-screen windows
// follow the change and hear of it as they would of a real mode change.
void SetEmulatedScreen(const ScreenMode* mode);
// Lets the backend deliver input; only on the thread that started it.
void PumpDisplayEvents();
// Whether the calling thread may wait inside the backend.
bool WaitsInDisplayDriver();
void WakeDisplayDriver();
void StopDisplayDriver();

}  // namespace platform::core
