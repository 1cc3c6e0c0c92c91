// A window another program made (the screensaver daemon's, or a test's),
// watched through a connection of its own to the X server: SDL selects no
// input on such a window and never hears of its resizes, and it must never
// resize, move or map it.
#pragma once

namespace platform::sdl {

// Opens the connection and installs the X error handler: from then on any X
// error (the window destroyed, or never there) ends the process with one
// line on standard error and exit code 1, not Xlib's default exit. False
// when the display cannot be opened.
bool WatchForeignWindow(unsigned long id);
void StopWatchingForeignWindow();

// The window's size now. A window that is gone ends the process (above).
bool ForeignWindowSize(int* width, int* height);

}  // namespace platform::sdl
