// What a window reports about itself, and the per-thread odds and ends:
// the active window, the cursor, the screen metrics.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "core/Desktop.h"

namespace platform::core {
namespace {

// The cursor shows while this is 0 or more, so one hide from the start gives -1 and hides it.
std::atomic<int> g_cursorCount{0};  // a mouse is present: the cursor starts shown
thread_local HWND t_activeWindow = nullptr;

// Copies at most maxCount - 1 characters, terminates them and returns the length without the
// terminator: "Window" with maxCount 4 gives "Win" and 3. A null buffer or a maxCount below 1
// gives 0 and writes nothing.
int CopyText(const std::string& text, LPSTR out, int maxCount) {
    if (!out || maxCount <= 0) return 0;
    size_t n = std::min(text.size(), size_t(maxCount - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return int(n);
}

// A window rectangle in screen coordinates (children are stored relative to
// their parent, whose client area starts at its window origin).
RECT ScreenRectLocked(const Window& w) {
    RECT r = w.rect;
    // Adds each ancestor's origin up to and including the first top-level one, whose rect is
    // already in screen coordinates. A child at (10, 20) in a top-level window at (100, 50) ends
    // up at (110, 70).
    if (!w.TopLevel())
        for (const Window* p = FindWindowLocked(w.parent); p; p = p->TopLevel() ? nullptr : FindWindowLocked(p->parent)) {
            r.left += p->rect.left;
            r.right += p->rect.left;
            r.top += p->rect.top;
            r.bottom += p->rect.top;
        }
    return r;
}

bool ExtraSlot(Window& w, int index, size_t* offset) {
    // The index is a byte offset, and a whole LONG_PTR must fit behind it: with 16 extra bytes and
    // an 8-byte LONG_PTR, 0 to 8 are accepted. Negative values are refused before the cast to
    // size_t would make them huge.
    if (index < 0 || size_t(index) + sizeof(LONG_PTR) > w.extra.size()) return false;
    *offset = size_t(index);
    return true;
}

}  // namespace

bool CursorVisible() { return g_cursorCount >= 0; }

}  // namespace platform::core

using namespace platform::core;

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    DesktopLock lock(DesktopMutex());
    Window* w = FindWindowOrFailLocked(hwnd);
    if (!w || !rect) return FALSE;
    *rect = ScreenRectLocked(*w);
    return TRUE;
}

// No non-client area is modelled: the client area is the whole window.
BOOL GetClientRect(HWND hwnd, RECT* rect) {
    DesktopLock lock(DesktopMutex());
    Window* w = FindWindowOrFailLocked(hwnd);
    if (!w || !rect) return FALSE;
    *rect = RECT{0, 0, w->Width(), w->Height()};
    return TRUE;
}

// Returns the value that was replaced. A 0 can therefore be a genuine old value as well as a
// failure.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    DesktopLock lock(DesktopMutex());
    Window* w = FindWindowOrFailLocked(hwnd);
    if (!w) return 0;
    LONG_PTR previous = 0;
    size_t offset;
    switch (index) {
    case GWLP_USERDATA: previous = w->userData; w->userData = value; break;
    case GWL_STYLE: previous = LONG_PTR(w->style); w->style = DWORD(value); break;
    case GWL_EXSTYLE: previous = LONG_PTR(w->exStyle); w->exStyle = DWORD(value); break;
    default:
        if (!ExtraSlot(*w, index, &offset)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        // memcpy because the offset need not be aligned for a LONG_PTR.
        std::memcpy(&previous, &w->extra[offset], sizeof previous);
        std::memcpy(&w->extra[offset], &value, sizeof value);
    }
    return previous;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    DesktopLock lock(DesktopMutex());
    Window* w = FindWindowOrFailLocked(hwnd);
    if (!w) return 0;
    size_t offset;
    switch (index) {
    case GWLP_USERDATA: return w->userData;
    case GWL_STYLE: return LONG_PTR(w->style);
    case GWL_EXSTYLE: return LONG_PTR(w->exStyle);
    default:
        if (!ExtraSlot(*w, index, &offset)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        LONG_PTR value;
        std::memcpy(&value, &w->extra[offset], sizeof value);
        return value;
    }
}

// The title is copied under the lock; 0 means an empty title, an unusable buffer or an unknown
// window.
int GetWindowText(HWND hwnd, LPSTR text, int maxCount) {
    DesktopLock lock(DesktopMutex());
    Window* w = FindWindowOrFailLocked(hwnd);
    return w ? CopyText(w->title, text, maxCount) : 0;
}

// Gives the name as spelled at registration, not the case-folded form used as the lookup key.
int GetClassName(HWND hwnd, LPSTR className, int maxCount) {
    DesktopLock lock(DesktopMutex());
    Window* w = FindWindowOrFailLocked(hwnd);
    return w ? CopyText(w->windowClass->name, className, maxCount) : 0;
}

// Must be called without DesktopMutex, since IsWindow takes it and a std::mutex cannot be locked
// twice by one thread. No activation message is sent.
HWND SetActiveWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // A window destroyed since it was made active is reported as null, not as a stale handle.
    HWND previous = IsWindow(t_activeWindow) ? t_activeWindow : nullptr;
    t_activeWindow = hwnd;
    return previous;
}

// Changes only the calling thread's active window. shownOrder stays as it was, so
// InputTargetWindow still picks the window shown last.
BOOL SetForegroundWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    SetActiveWindow(hwnd);
    return TRUE;
}

// The system cursors are numbers; a handle that names one is all that is needed.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR cursorName) {
    uintptr_t id = reinterpret_cast<uintptr_t>(cursorName);
    // Both ends of the range are accepted. A non-null instance, which would name a module's own
    // resource, fails.
    if (instance || id < 32512 || id > 32651) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HCURSOR>(id);
}

// Calls are counted, so two hides need two shows: 0, -1, -2, -1, 0. The driver hears the resulting
// state only if it has started; until then the count alone keeps it.
int ShowCursor(BOOL show) {
    int count = show ? ++g_cursorCount : --g_cursorCount;
    if (const DisplayDriver* driver = DisplayDriverIfStarted()) driver->showCursor(count >= 0);
    return count;
}

// An index not listed gives 0 and sets no error.
int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN: return Screen().width;
    case SM_CYSCREEN: return Screen().height;
    default: return 0;
    }
}
