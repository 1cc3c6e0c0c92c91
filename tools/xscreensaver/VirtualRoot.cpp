/*
 * Searches the direct children of the root window for a __SWM_VROOT mark and falls back to the
 * real root. It uses a display connection of its own, closed before the id is returned.
 */
#include "VirtualRoot.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace hack {
namespace {

// The window a top-level child names as the virtual root, or 0.
Window MarkedRoot(Display* display, Window child, Atom vroot) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    // Xlib delivers format 32 items as C longs, 8 bytes each on 64-bit Linux, so the value is read
    // as a Window and not as a 32-bit integer.
    if (XGetWindowProperty(display, child, vroot, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
        found = *reinterpret_cast<Window*>(data);
    // A property that fails the tests above can still come with a buffer.
    if (data) XFree(data);
    return found;
}

}  // namespace

unsigned long FindVirtualRoot() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 0;
    Window root = DefaultRootWindow(display);
    Window found = root;
    Atom vroot = XInternAtom(display, "__SWM_VROOT", False);
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            if (Window marked = MarkedRoot(display, children[i], vroot)) {
                found = marked;
                break;
            }
        }
        if (children) XFree(children);
    }
    XCloseDisplay(display);
    return found;
}

}  // namespace hack
