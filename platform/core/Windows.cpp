// Window lifetime, visibility and geometry, and the full-screen window that
// the backend shows.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "core/Desktop.h"
#include "ddraw/DesktopPicture.h"

namespace platform::core {
namespace {

// Source of Window::shownOrder. The first window shown gets 1, and 0 means never shown.
std::atomic<uint64_t> g_showCounter{0};

RECT ScreenRect(ScreenMode screen) { return RECT{0, 0, screen.width, screen.height}; }

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A candidate for the backend must be a visible top-level popup that covers the screen exactly;
// one pixel off and it does not count.
bool IsFullScreenLocked(const Window& w, ScreenMode screen) {
    return w.Visible() && w.TopLevel() && (w.style & WS_POPUP) && SameRect(w.rect, ScreenRect(screen));
}

WINDOWPOS PositionOf(const Window& w) {
    return WINDOWPOS{w.handle, nullptr, int(w.rect.left), int(w.rect.top), w.Width(), w.Height(), 0};
}

// Trims the update box after a resize. Left and top are never negative, as InvalidateLocked clamps
// them. A box from x 50 to 200 becomes 50 to 100 in a window 100 wide, and is emptied in one 40
// wide.
void ClipInvalidLocked(Window& w) {
    RECT& r = w.invalid;
    r.right = std::min<LONG>(r.right, w.Width());
    r.bottom = std::min<LONG>(r.bottom, w.Height());
    if (r.left >= r.right || r.top >= r.bottom) r = RECT{};
}

// The backend's view of which window it shows, guarded by its own mutex
// since it is compared outside the desktop lock.
struct Announced {
    std::mutex mutex;
    HWND hwnd = nullptr;
    int width = 0;
    int height = 0;
};

Announced& TheAnnounced() {
    static Announced* announced = new Announced;
    return *announced;
}

// Drops messages queued for a window that no longer exists.
void PurgeLocked(Window& w) {
    auto& posted = w.queue->posted;
    posted.erase(std::remove_if(posted.begin(), posted.end(), [&](const MSG& m) { return m.hwnd == w.handle; }),
                 posted.end());
}

// Last step of destruction, called without the lock. WM_NCDESTROY goes out while the handle still
// works; the window is then looked up again, since the procedure may have removed it.
void FinishDestroy(HWND hwnd) {
    CallWindowProcedure(hwnd, WM_NCDESTROY, 0, 0);
    DesktopLock lock(DesktopMutex());
    if (Window* w = FindWindowLocked(hwnd)) {
        // Must come before RemoveWindowLocked, which frees the window that `w` points to.
        PurgeLocked(*w);
        w->windowClass->liveWindows--;
        RemoveWindowLocked(hwnd);
    }
}

}  // namespace

// Grows the update region, kept as one bounding box: {0,0,10,10} plus {50,50,60,60} becomes
// {0,0,60,60}. A null rect means the whole client area. An erase request stays pending even if
// later calls do not ask for one.
void InvalidateLocked(Window& w, const RECT* rect, bool erase) {
    if (!w.Visible()) return;  // a hidden window has nothing on screen to repair
    RECT add = rect ? *rect : RECT{0, 0, w.Width(), w.Height()};
    add.left = std::max<LONG>(add.left, 0);
    add.top = std::max<LONG>(add.top, 0);
    add.right = std::min<LONG>(add.right, w.Width());
    add.bottom = std::min<LONG>(add.bottom, w.Height());
    if (add.left >= add.right || add.top >= add.bottom) return;
    RECT& r = w.invalid;
    // An empty box is replaced, not merged; a union with {0,0,0,0} would stretch the new area to
    // the window's corner.
    if (r.left >= r.right || r.top >= r.bottom) {
        r = add;
    } else {
        r = RECT{std::min(r.left, add.left), std::min(r.top, add.top), std::max(r.right, add.right),
                 std::max(r.bottom, add.bottom)};
    }
    if (erase) w.erasePending = true;
}

// The visible top-level window shown last gets the input, or null if there is none. Windows being
// destroyed are passed over.
HWND InputTargetWindow() {
    DesktopLock lock(DesktopMutex());
    Window* best = nullptr;
    for (Window* w : WindowsLocked())
        if (w->Visible() && w->TopLevel() && w->state != Window::State::Destroying &&
            (!best || w->shownOrder > best->shownOrder))
            best = w;
    return best ? best->handle : nullptr;
}

// Tells the driver when the full-screen window or its size has changed. Call it without
// DesktopMutex, after any change to visibility or geometry. The choice is made under the desktop
// lock, the comparison and driver calls under the Announced mutex alone.
void SyncDisplayWindow() {
    ScreenMode screen = Screen();
    HWND shown = nullptr;
    std::string title;
    int width = 0, height = 0;
    {
        DesktopLock lock(DesktopMutex());
        Window* best = nullptr;
        for (Window* w : WindowsLocked())
            if (IsFullScreenLocked(*w, screen) && w->state != Window::State::Destroying &&
                (!best || w->shownOrder > best->shownOrder))
                best = w;
        if (best) {
            shown = best->handle;
            // Copied, because the window may be destroyed once the lock is released.
            title = best->title;
            width = best->Width();
            height = best->Height();
        }
    }
    Announced& a = TheAnnounced();
    std::lock_guard<std::mutex> lock(a.mutex);
    // Only handle and size count, so repeated calls are cheap and a changed title alone is not
    // announced.
    if (shown == a.hwnd && width == a.width && height == a.height) return;
    const DisplayDriver& driver = StartedDisplayDriver();
    // The old window is reported gone before the new one is shown. A mere change of size skips
    // this and only repeats windowShown.
    if (a.hwnd && a.hwnd != shown) driver.windowGone(a.hwnd);
    if (shown) {
        // The desktop picture is taken before the window first covers it.
        ddraw::DesktopPicture();
        driver.windowShown(shown, title.c_str(), width, height);
    }
    a.hwnd = shown;
    a.width = width;
    a.height = height;
}

// Clears the record without telling the driver, so the next SyncDisplayWindow announces a
// full-screen window afresh.
void ForgetDisplayWindow() {
    Announced& a = TheAnnounced();
    std::lock_guard<std::mutex> lock(a.mutex);
    a.hwnd = nullptr;
    a.width = a.height = 0;
}

// Fits windows to a new screen mode, then sends each its new position, updates the backend and
// last tells the input target about the mode. Needs DesktopMutex released.
void DisplayChanged(ScreenMode before, ScreenMode after) {
    std::vector<std::pair<HWND, WINDOWPOS>> moved;
    {
        DesktopLock lock(DesktopMutex());
        for (Window* w : WindowsLocked()) {
            if (!w->Visible() || !w->TopLevel()) continue;
            // Only maximized windows and those covering the old screen exactly follow the mode.
            // Going from 640x480 to 800x600, a 640x480 window at the origin grows while a 300x200
            // one stays.
            if (!w->maximized && !SameRect(w->rect, ScreenRect(before))) continue;
            w->rect = ScreenRect(after);
            ClipInvalidLocked(*w);
            InvalidateLocked(*w, nullptr, true);
            // Handles are collected, not pointers: the procedures run after the lock is released
            // and may destroy a window further down the list, whose call then just returns 0.
            moved.emplace_back(w->handle, PositionOf(*w));
        }
    }
    for (auto& [hwnd, pos] : moved) CallWindowProcedure(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    SyncDisplayWindow();
    // Looked up only now, since the handlers above may have changed which window is on top. lParam
    // holds the width in the low word and the height in the high word: 800x600 gives 0x02580320.
    if (HWND target = InputTargetWindow())
        CallWindowProcedure(target, WM_DISPLAYCHANGE, WPARAM(after.bpp),
                            LPARAM(uint32_t(after.width) | uint32_t(after.height) << 16));
}

}  // namespace platform::core

using namespace platform::core;

// Adds the window in state Creating, sends WM_NCCREATE and WM_CREATE, marks it Alive and only then
// shows it. The handle already works inside those messages. Returns null if a handler refuses or
// destroys the window.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    HWND hwnd;
    {
        DesktopLock lock(DesktopMutex());
        if (parent && !FindWindowOrFailLocked(parent)) return nullptr;
        std::shared_ptr<WindowClass> windowClass = FindClassLocked(instance, className);
        if (!windowClass) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        auto w = std::make_unique<Window>();
        w->windowClass = windowClass;
        // Ties the window to the creating thread, the only one DestroyWindow lets destroy it.
        w->queue = CurrentQueueLocked();
        w->proc = windowClass->info.lpfnWndProc;
        w->title = windowName ? windowName : "";
        w->style = style & ~WS_VISIBLE;  // becomes visible through ShowWindow below
        w->exStyle = exStyle;
        // Negative sizes become 0: x 10 with width -5 gives left and right 10.
        w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
        w->parent = parent;
        w->menu = menu;
        w->instance = instance;
        w->extra.assign(size_t(windowClass->info.cbWndExtra), 0);
        // Counted before any message goes out, so a handler cannot unregister the class beneath
        // its own window. FinishDestroy takes it back on every failure path.
        windowClass->liveWindows++;
        hwnd = AddWindowLocked(std::move(w));
    }
    // Handlers see the caller's own style, WS_VISIBLE included, although the stored style lacks it
    // for now.
    CREATESTRUCT cs{param, instance, menu, parent, height, width, y, x, LONG(style), windowName, className, exStyle};
    // A zero answer refuses the window before WM_CREATE, so it skips WM_DESTROY and gets only
    // WM_NCDESTROY.
    if (!CallWindowProcedure(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        FinishDestroy(hwnd);
        return nullptr;
    }
    // After WM_CREATE a refusal goes through the full DestroyWindow, which also clears up children
    // the handler may have made.
    if (CallWindowProcedure(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    {
        DesktopLock lock(DesktopMutex());
        Window* w = FindWindowLocked(hwnd);
        if (!w || w->state != Window::State::Creating) return nullptr;  // destroyed while being created
        w->state = Window::State::Alive;
    }
    if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    // Handlers run by ShowWindow may have destroyed the window.
    return IsWindow(hwnd) ? hwnd : nullptr;
}

// Hides the window, sends WM_DESTROY, destroys the children and finally sends WM_NCDESTROY and
// frees it, so a parent hears WM_DESTROY before its children do.
BOOL DestroyWindow(HWND hwnd) {
    bool wasVisible;
    {
        DesktopLock lock(DesktopMutex());
        Window* w = FindWindowOrFailLocked(hwnd);
        if (!w) return FALSE;
        if (w->queue->threadId != GetCurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (w->state == Window::State::Destroying) return TRUE;  // already on its way out
        // Set under the same lock as the check above, so a handler that calls DestroyWindow again
        // returns at once instead of recursing.
        w->state = Window::State::Destroying;
        wasVisible = w->Visible();
        // Cleared before SyncDisplayWindow so that the backend moves on to another window, or to
        // none.
        w->style &= ~WS_VISIBLE;
    }
    if (wasVisible) SyncDisplayWindow();
    CallWindowProcedure(hwnd, WM_DESTROY, 0, 0);
    // Gathered after WM_DESTROY, so children the handler destroyed or added itself are accounted
    // for. A child that goes while its siblings are destroyed only fails the lookup.
    std::vector<HWND> children;
    {
        DesktopLock lock(DesktopMutex());
        for (Window* w : WindowsLocked())
            if (w->parent == hwnd) children.push_back(w->handle);
    }
    for (HWND child : children) DestroyWindow(child);
    FinishDestroy(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    DesktopLock lock(DesktopMutex());
    return FindWindowLocked(hwnd) != nullptr;
}

// Returns whether the window was visible before, not whether the call worked. Any command but
// SW_HIDE shows it.
BOOL ShowWindow(HWND hwnd, int cmdShow) {
    bool show = cmdShow != SW_HIDE;
    ScreenMode screen = Screen();
    bool wasVisible;
    {
        DesktopLock lock(DesktopMutex());
        Window* w = FindWindowOrFailLocked(hwnd);
        if (!w) return FALSE;
        wasVisible = w->Visible();
    }
    // Sent only when visibility will change, and before the style does, so the handler still sees
    // the old state.
    if (show != wasVisible) CallWindowProcedure(hwnd, WM_SHOWWINDOW, show, 0);
    WINDOWPOS pos;
    bool changed = false;
    {
        DesktopLock lock(DesktopMutex());
        // Looked up again, as the WM_SHOWWINDOW handler may have destroyed the window.
        Window* w = FindWindowLocked(hwnd);
        if (!w) return wasVisible;
        if (show) {
            if (cmdShow == SW_SHOWMAXIMIZED && w->TopLevel()) {
                w->maximized = true;
                if (!SameRect(w->rect, ScreenRect(screen))) {
                    w->rect = ScreenRect(screen);
                    ClipInvalidLocked(*w);
                    changed = true;
                }
            }
            if (!w->Visible()) {
                w->style |= WS_VISIBLE;
                // Showing a window that is already visible keeps its place; hiding and showing it
                // again makes it the newest and so the input target.
                w->shownOrder = ++g_showCounter;
                changed = true;
            }
            // Has to follow the WS_VISIBLE change, since InvalidateLocked ignores hidden windows.
            if (changed) InvalidateLocked(*w, nullptr, true);
        } else if (w->Visible()) {
            w->style &= ~WS_VISIBLE;
            w->invalid = RECT{};
            changed = true;
        }
        pos = PositionOf(*w);
    }
    // Skipped when nothing changed, so a repeated show or hide sends no message.
    if (changed) {
        CallWindowProcedure(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
        SyncDisplayWindow();
    }
    return wasVisible;
}

// Sends WM_WINDOWPOSCHANGED even if the rectangle stays the same. For a child, x and y are
// relative to its parent.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    WINDOWPOS pos;
    {
        DesktopLock lock(DesktopMutex());
        Window* w = FindWindowOrFailLocked(hwnd);
        if (!w) return FALSE;
        w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
        // From here on DisplayChanged resizes the window only if it covers the whole screen
        // exactly.
        w->maximized = false;
        // Needed even without a repaint, as a smaller window may leave part of the old update box
        // outside it.
        ClipInvalidLocked(*w);
        if (repaint) InvalidateLocked(*w, nullptr, true);
        pos = PositionOf(*w);
    }
    CallWindowProcedure(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    SyncDisplayWindow();
    return TRUE;
}
