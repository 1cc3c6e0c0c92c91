// Windows, window classes and per-thread message queues. Everything here is
// guarded by DesktopMutex(); window procedures are always called with it
// released, since they re-enter the window calls.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Win32.h"

namespace platform::core {

struct MessageQueue {
    DWORD threadId = 0;
    std::deque<MSG> posted;  // posted messages and input, in arrival order
    bool quitPosted = false;
    int quitCode = 0;
    std::condition_variable wake;
    bool waitingInBackend = false;  // blocked in the display driver, not on `wake`
};

struct WindowClass {
    WNDCLASS info{};  // lpszClassName and lpszMenuName point into the strings below
    std::string name;
    std::string menuName;
    bool hasMenuName = false;
    HINSTANCE instance = nullptr;
    ATOM atom = 0;
    int liveWindows = 0;
};

struct Window {
    enum class State { Creating, Alive, Destroying };

    HWND handle = nullptr;
    State state = State::Creating;
    std::shared_ptr<WindowClass> windowClass;
    std::shared_ptr<MessageQueue> queue;  // of the creating thread
    WNDPROC proc = nullptr;
    std::string title;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect{};  // screen coordinates, or the parent's client coordinates for a child
    HWND parent = nullptr;
    HMENU menu = nullptr;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::vector<BYTE> extra;  // cbWndExtra bytes
    bool maximized = false;
    RECT invalid{};  // bounding box of the update region, client coordinates
    bool erasePending = false;
    uint64_t shownOrder = 0;  // when it last became visible; the latest is the input target

    bool Visible() const { return (style & WS_VISIBLE) != 0; }
    bool TopLevel() const { return (style & WS_CHILD) == 0; }
    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
};

std::mutex& DesktopMutex();
using DesktopLock = std::unique_lock<std::mutex>;

// The calling thread's queue, made on first use. Caller holds the lock.
std::shared_ptr<MessageQueue> CurrentQueueLocked();

HWND AddWindowLocked(std::unique_ptr<Window> window);
// A window that exists (being created, alive or being destroyed), else null.
Window* FindWindowLocked(HWND hwnd);
void RemoveWindowLocked(HWND hwnd);
// All windows in creation order.
std::vector<Window*> WindowsLocked();
bool IsDescendantLocked(HWND hwnd, HWND ancestor);

// Finds a live window or sets ERROR_INVALID_WINDOW_HANDLE.
Window* FindWindowOrFailLocked(HWND hwnd);

// Class registry, keyed by instance and case-folded name.
std::shared_ptr<WindowClass> FindClassLocked(HINSTANCE instance, LPCSTR name);

// Calls the window procedure, or returns 0 for a window that is gone.
LRESULT CallWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Takes the lock, wakes the queue's waiter: the post side of the queue.
void PostToQueueLocked(const std::shared_ptr<MessageQueue>& queue, const MSG& msg);

POINT CursorPosition();
void SetCursorPosition(int x, int y);

}  // namespace platform::core
