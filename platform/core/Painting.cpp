// Update regions and the paint cycle.
#include <cstring>

#include "core/DeviceContext.h"
#include "core/Desktop.h"

using namespace platform::core;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    DesktopLock lock(DesktopMutex());
    if (!hwnd) {  // the whole desktop
        for (Window* w : WindowsLocked()) InvalidateLocked(*w, nullptr, erase != FALSE);
        return TRUE;
    }
    Window* w = FindWindowOrFailLocked(hwnd);
    if (!w) return FALSE;
    InvalidateLocked(*w, rect, erase != FALSE);
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    bool needsPaint;
    {
        DesktopLock lock(DesktopMutex());
        Window* w = FindWindowOrFailLocked(hwnd);
        if (!w) return FALSE;
        // An update rectangle counts only if it has both width and height: left 10, right 10 is
        // empty however tall it is, and no WM_PAINT goes out.
        needsPaint = w->Visible() && w->invalid.left < w->invalid.right && w->invalid.top < w->invalid.bottom;
    }
    // Sent after the lock's scope has ended; BeginPaint, called from the paint handler, takes the
    // lock for itself.
    if (needsPaint) SendMessage(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    if (!paint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool erase;
    std::memset(paint, 0, sizeof *paint);
    {
        DesktopLock lock(DesktopMutex());
        Window* w = FindWindowOrFailLocked(hwnd);
        if (!w) return nullptr;
        paint->rcPaint = w->invalid;
        erase = w->erasePending;
        // Taken and cleared in one locked step, before any message goes out, so an invalidation
        // made while painting is not wiped when the paint ends.
        w->invalid = RECT{};
        w->erasePending = false;
    }
    HDC dc = NewDeviceContext(HDC__::Kind::Paint, hwnd);
    paint->hdc = dc;
    // fErase tells the painter that the background still needs erasing.
    if (erase) paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
    return dc;
}

// Gives back only the device context. The update rectangle was already emptied in BeginPaint, so
// nothing is validated here.
BOOL EndPaint(HWND /*hwnd*/, const PAINTSTRUCT* paint) {
    if (!paint) return FALSE;
    ReleaseDeviceContext(paint->hdc);
    return TRUE;
}
