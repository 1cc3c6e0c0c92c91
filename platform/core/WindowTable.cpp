/*
 * Keeps the process-wide table of windows, one message queue for each thread that needs one, and
 * the cursor position. A window gets its handle when it is added; other code then passes handles
 * around and looks them up again under DesktopMutex, because the pointer is good only while that
 * lock is held. Functions ending in Locked expect the caller to hold the mutex.
 * CallWindowProcedure takes it itself and must be entered without it.
 */
#include "core/WindowTable.h"

#include <atomic>
#include <map>

#include "core/DisplayDriver.h"

namespace platform::core {
namespace {

struct Desktop {
    std::mutex mutex;
    std::map<uintptr_t, std::unique_ptr<Window>> windows;  // handles only grow: creation order
    uintptr_t nextHandle = 0x10000;
};

// Never destroyed: windows may outlive static destruction in a careless exit.
Desktop& TheDesktop() {
    static Desktop* desktop = new Desktop;
    return *desktop;
}

// Windows share this pointer, so the queue outlives its thread while a window still refers to it.
thread_local std::shared_ptr<MessageQueue> t_queue;

// Atomics, so the position can be read and set without DesktopMutex.
std::atomic<int32_t> g_cursorX{0};
std::atomic<int32_t> g_cursorY{0};

}  // namespace

std::mutex& DesktopMutex() { return TheDesktop().mutex; }

std::shared_ptr<MessageQueue> CurrentQueueLocked() {
    if (!t_queue) {
        t_queue = std::make_shared<MessageQueue>();
        t_queue->threadId = GetCurrentThreadId();
    }
    return t_queue;
}

// The table takes ownership. Pointers to the window stay put as others come and go, until
// RemoveWindowLocked frees it.
HWND AddWindowLocked(std::unique_ptr<Window> window) {
    Desktop& d = TheDesktop();
    uintptr_t id = d.nextHandle;
    d.nextHandle += 2;  // never reused, so a stale handle can only fail
    window->handle = reinterpret_cast<HWND>(id);
    HWND hwnd = window->handle;
    d.windows.emplace(id, std::move(window));
    return hwnd;
}

// Null is never found, since handles start at 0x10000; walks up the parent chain end on this.
Window* FindWindowLocked(HWND hwnd) {
    Desktop& d = TheDesktop();
    auto it = d.windows.find(reinterpret_cast<uintptr_t>(hwnd));
    return it == d.windows.end() ? nullptr : it->second.get();
}

Window* FindWindowOrFailLocked(HWND hwnd) {
    Window* window = FindWindowLocked(hwnd);
    if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

void RemoveWindowLocked(HWND hwnd) { TheDesktop().windows.erase(reinterpret_cast<uintptr_t>(hwnd)); }

std::vector<Window*> WindowsLocked() {
    std::vector<Window*> all;
    for (auto& entry : TheDesktop().windows) all.push_back(entry.second.get());
    return all;
}

// A window counts as its own descendant: the walk compares the window itself before its parents.
bool IsDescendantLocked(HWND hwnd, HWND ancestor) {
    for (Window* w = FindWindowLocked(hwnd); w; w = FindWindowLocked(w->parent))
        if (w->handle == ancestor) return true;
    return false;
}

// Calls the procedure directly on the calling thread, past the queue. Only the lookup is locked,
// because the procedure may call back into functions that take DesktopMutex.
LRESULT CallWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = nullptr;
    {
        DesktopLock lock(DesktopMutex());
        if (Window* window = FindWindowOrFailLocked(hwnd)) proc = window->proc;
    }
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// Takes no lock itself: the caller must already hold DesktopMutex.
void PostToQueueLocked(const std::shared_ptr<MessageQueue>& queue, const MSG& msg) {
    queue->posted.push_back(msg);
    queue->wake.notify_all();
    // A thread blocked in the display driver does not hear the condition variable and has to be
    // woken through the driver.
    if (queue->waitingInBackend) WakeDisplayDriver();
}

POINT CursorPosition() { return POINT{g_cursorX.load(), g_cursorY.load()}; }

void SetCursorPosition(int x, int y) {
    g_cursorX = x;
    g_cursorY = y;
}

}  // namespace platform::core
