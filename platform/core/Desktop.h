// What the display backends ask of the window system.
#pragma once

#include "core/DisplayDriver.h"
#include "core/WindowTable.h"

namespace platform::core {

// The most recent visible top-level window: where input goes.
HWND InputTargetWindow();
// The desktop changed from `before` to `after`: maximised and full-screen
// windows follow it, then the input target is sent WM_DISPLAYCHANGE.
void DisplayChanged(ScreenMode before, ScreenMode after);
// Tells the backend which window (if any) is now the full-screen one.
void SyncDisplayWindow();
// The backend stopped: it shows nothing any more.
void ForgetDisplayWindow();

// Whether ShowCursor's count leaves the cursor shown.
bool CursorVisible();

// Adds `rect` (client coordinates; null: all of it) to the window's update
// region. Caller holds the lock.
void InvalidateLocked(Window& window, const RECT* rect, bool erase);

}  // namespace platform::core
