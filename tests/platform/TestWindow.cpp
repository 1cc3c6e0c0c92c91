/*
 * Gives each test a registered window class and settings of its own, and records what its windows
 * are sent. The window procedure stores a message first, then offers it to the test's override,
 * and only without an answer passes it to `DefWindowProc`. The record and the override are static
 * because a window procedure has no fixture object to reach; `SetUp` therefore resets both for
 * each test. Settings are applied before anything else and restored last.
 */
#include "TestWindow.h"

WindowFixture::Override& WindowFixture::CurrentOverride() {
    static Override override;
    return override;
}

void WindowFixture::SetUp() {
    settings_ = std::make_unique<ScopedSettings>(Variables());
    Received().clear();
    SetOverride(nullptr);
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = RecordingProcedure;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kClassName;
    ASSERT_NE(RegisterClass(&wc), 0);
}

void WindowFixture::TearDown() {
    // An override may hold references to locals of the test that has just ended, so it goes before
    // `DestroyWindow` sends further messages.
    SetOverride(nullptr);
    // Tests may destroy windows themselves, hence the `IsWindow` check. The class can be
    // unregistered only once its windows are gone.
    for (HWND hwnd : created_)
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
    Drain();
    UnregisterClass(kClassName, GetModuleHandle(nullptr));
    settings_.reset();
}

HWND WindowFixture::Create(DWORD style, int x, int y, int width, int height, LPVOID param) {
    HWND hwnd = CreateWindowEx(0, kClassName, "test window", style, x, y, width, height, nullptr, nullptr,
                               GetModuleHandle(nullptr), param);
    if (hwnd) created_.push_back(hwnd);
    return hwnd;
}

HWND WindowFixture::CreateFullScreen() {
    return Create(WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

std::vector<ReceivedMessage>& WindowFixture::Received() {
    static std::vector<ReceivedMessage> received;
    return received;
}

std::vector<UINT> WindowFixture::MessagesOf(HWND hwnd) {
    std::vector<UINT> messages;
    for (const ReceivedMessage& m : Received())
        if (m.hwnd == hwnd) messages.push_back(m.message);
    return messages;
}

void WindowFixture::SetOverride(Override override) { CurrentOverride() = std::move(override); }

void WindowFixture::Drain() {
    MSG msg;
    // `PM_REMOVE` does not take `WM_PAINT` off the queue, so without the second condition this
    // loop would never end.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_PAINT) {
    }
    // Paint messages stay until painted; validate whatever is left.
    while (PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE) && msg.message == WM_PAINT) {
        PAINTSTRUCT paint;
        BeginPaint(msg.hwnd, &paint);
        EndPaint(msg.hwnd, &paint);
    }
}

LRESULT WindowFixture::RecordingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Stored before it is handled, so an outer message precedes the ones its handling sends, as
    // `WM_CLOSE` does `WM_DESTROY`.
    Received().push_back({hwnd, message, wParam, lParam});
    if (CurrentOverride())
        if (std::optional<LRESULT> result = CurrentOverride()(hwnd, message, wParam, lParam)) return *result;
    return DefWindowProc(hwnd, message, wParam, lParam);
}
