// The message queue calls. Retrieval order follows Win32: posted messages
// (input included) in order, then WM_QUIT, then WM_PAINT.
#include <chrono>

#include "core/Desktop.h"

namespace platform::core {
namespace {

// As a window filter, this value selects messages that have no window.
const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(intptr_t(-1));
// Longest single wait inside the backend; the loop re-checks the queue after it.
constexpr uint32_t kBackendWaitMs = 100;

struct Filter {
    HWND hwnd;
    UINT min;
    UINT max;

    // Both limits are inclusive, and 0 with 0 means no limit: 5 to 9 accepts 9 but not 10.
    bool InRange(UINT message) const { return (min == 0 && max == 0) || (message >= min && message <= max); }

    bool TakesWindowLocked(HWND target) const {
        if (!hwnd) return true;
        // Tested before the descendant check, because this value is not a real window.
        if (hwnd == kThreadMessagesOnly) return target == nullptr;
        return target && IsDescendantLocked(target, hwnd);
    }
};

MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return MSG{hwnd, message, wParam, lParam, timeGetTime(), CursorPosition()};
}

// The first message the filter lets through, removed when asked.
bool TakeLocked(MessageQueue& queue, const Filter& filter, bool remove, MSG* msg) {
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        if (!filter.InRange(it->message) || !filter.TakesWindowLocked(it->hwnd)) continue;
        *msg = *it;
        if (remove) queue.posted.erase(it);
        return true;
    }
    // WM_QUIT ignores the filters, as Win32 documents.
    if (queue.quitPosted) {
        *msg = MakeMessage(nullptr, WM_QUIT, WPARAM(queue.quitCode), 0);
        // WM_QUIT is kept as a flag outside the posted list, so it comes out only when no posted
        // message matches, and a peek without removal leaves it pending.
        if (remove) queue.quitPosted = false;
        return true;
    }
    // WM_PAINT is not queued either: it is made on demand from a visible window of this queue
    // whose invalid rectangle has an area. One with left 10 and right 10 is empty and gives none.
    if (!filter.InRange(WM_PAINT)) return false;
    for (Window* w : WindowsLocked()) {
        if (w->queue.get() != &queue || !w->Visible() || !filter.TakesWindowLocked(w->handle)) continue;
        if (w->invalid.left >= w->invalid.right || w->invalid.top >= w->invalid.bottom) continue;
        *msg = MakeMessage(w->handle, WM_PAINT, 0, 0);  // stays until the window is validated
        return true;
    }
    return false;
}

bool FilterWindowValidLocked(HWND hwnd) {
    return !hwnd || hwnd == kThreadMessagesOnly || FindWindowOrFailLocked(hwnd);
}

// Called and left with the lock held, but it is released during the wait so that other threads can
// post. It may return with no message ready, so GetMessage has to look again.
void WaitForMessages(DesktopLock& lock, MessageQueue& queue) {
    if (WaitsInDisplayDriver()) {
        // Set before the lock is dropped, so a thread that takes the lock next can see that this
        // one is not waiting on queue.wake.
        queue.waitingInBackend = true;
        lock.unlock();
        StartedDisplayDriver().waitEvents(kBackendWaitMs);
        lock.lock();
        queue.waitingInBackend = false;
        return;
    }
    const DisplayDriver* driver = DisplayDriverIfStarted();
    uint32_t delay = driver ? driver->msUntilInput() : INFINITE;
    if (delay == INFINITE) queue.wake.wait(lock);
    else queue.wake.wait_for(lock, std::chrono::milliseconds(delay));
}

}  // namespace
}  // namespace platform::core

using namespace platform::core;

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg = platform::core::MakeMessage(hwnd, message, wParam, lParam);
    DesktopLock lock(DesktopMutex());
    std::shared_ptr<MessageQueue> queue;
    if (!hwnd) {
        queue = CurrentQueueLocked();
    } else {
        Window* w = FindWindowOrFailLocked(hwnd);
        if (!w) return FALSE;
        // The message goes to the window's own queue, not to the caller's.
        queue = w->queue;
    }
    PostToQueueLocked(queue, msg);
    return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Runs the procedure before returning and bypasses the queue, so a sent message overtakes
    // posted ones.
    return CallWindowProcedure(hwnd, message, wParam, lParam);
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Pumped before the search, so that input which has just arrived can be found by this same
    // call.
    PumpDisplayEvents();
    DesktopLock lock(DesktopMutex());
    if (!FilterWindowValidLocked(hwnd)) return FALSE;
    return TakeLocked(*CurrentQueueLocked(), Filter{hwnd, filterMin, filterMax}, (removeFlags & PM_REMOVE) != 0, msg);
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        // An error is -1, which also counts as true, so a loop that tests only for nonzero would
        // not stop on it.
        return -1;
    }
    Filter filter{hwnd, filterMin, filterMax};
    while (true) {
        PumpDisplayEvents();
        DesktopLock lock(DesktopMutex());
        // Checked on every pass, because the window may be destroyed while the lock is released
        // during a wait.
        if (!FilterWindowValidLocked(hwnd)) return -1;
        std::shared_ptr<MessageQueue> queue = CurrentQueueLocked();
        if (TakeLocked(*queue, filter, true, msg)) return msg->message != WM_QUIT;
        WaitForMessages(lock, *queue);
    }
}

// No character messages are made: nothing in the player reads WM_CHAR.
BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: return TRUE;
    default: return FALSE;
    }
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg || !msg->hwnd) return 0;
    return CallWindowProcedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) {
    DesktopLock lock(DesktopMutex());
    std::shared_ptr<MessageQueue> queue = CurrentQueueLocked();
    // A second call before the flag is taken merges with the first, and the later exit code wins.
    queue->quitPosted = true;
    queue->quitCode = exitCode;
    queue->wake.notify_all();
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 passes through WM_SYSCOMMAND and WM_CLOSE before DestroyWindow. Each step is sent
        // to the window again, so its procedure can step in at either one.
        if (wParam == VK_F4 && (lParam & KF_ALTDOWN_LPARAM)) SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCOMMAND:
        // Win32 uses the low four bits of the command internally, so they are masked off: 0xF063
        // still matches SC_CLOSE, 0xF060.
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_ERASEBKGND: {
        WNDCLASS info{};
        RECT client;
        {
            // The class data and size are copied under the lock, and the fill runs after it is
            // released.
            DesktopLock lock(DesktopMutex());
            Window* w = FindWindowOrFailLocked(hwnd);
            if (!w) return 0;
            info = w->windowClass->info;
            client = RECT{0, 0, w->Width(), w->Height()};
        }
        // Returning 0 tells the sender that the background was not erased.
        if (!info.hbrBackground) return 0;
        return FillRect(reinterpret_cast<HDC>(wParam), &client, info.hbrBackground) ? 1 : 0;
    }
    case WM_PAINT: {
        // Validates, so that a procedure leaving painting to the default does
        // not get WM_PAINT for ever.
        PAINTSTRUCT paint;
        if (BeginPaint(hwnd, &paint)) EndPaint(hwnd, &paint);
        return 0;
    }
    default: return 0;
    }
}
