#include "sdl/ForeignWindow.h"

#include <X11/Xlib.h>
#include <errno.h>
#include <unistd.h>

#include <cstdio>

namespace platform::sdl {
namespace {

Display* g_display = nullptr;
unsigned long g_window = 0;

// Xlib's default handler prints several lines and exits; a window destroyed
// under the show is an expected end and says so once. Nothing is left to
// save, and the exit must not wait on other threads: _exit.
int OnXError(Display* display, XErrorEvent* error) {
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "%s: the X window 0x%lx is gone or does not exist (%s)\n", program_invocation_short_name,
                 g_window, text);
    std::fflush(stderr);
    _exit(1);
}

}  // namespace

bool WatchForeignWindow(unsigned long id) {
    g_window = id;
    if (!g_display) g_display = XOpenDisplay(nullptr);
    if (!g_display) return false;
    XSetErrorHandler(&OnXError);
    return true;
}

void StopWatchingForeignWindow() {
    if (g_display) XCloseDisplay(g_display);
    g_display = nullptr;
}

bool ForeignWindowSize(int* width, int* height) {
    if (!g_display) return false;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(g_display, Window(g_window), &attributes)) return false;
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

}  // namespace platform::sdl
