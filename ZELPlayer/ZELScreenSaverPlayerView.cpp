/*
 * Gives the show its full-screen window and links that window to the application. The message loop
 * calls Frame for each picture, and Paint restores the bars and the picture when the window needs
 * it. WindowProc offers a message to ZELPlayerApp::HandleMessage first and turns input that comes
 * back unhandled into a request to close.
 */
#include "ZELScreenSaverPlayerView.h"

#include "ZELPlayerApp.h"
#include "platform/Platform.h"

ZELScreenSaverPlayerView::ZELScreenSaverPlayerView(HWND parent, bool windowed)
    : m_parent(parent), m_windowed(windowed) {
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    TQApp* app = TQGetApp();
    HINSTANCE instance = app ? app->GetInstance() : nullptr;

    WNDCLASS existing{};
    // The class is registered once per instance; a later view finds it and reuses it.
    if (!GetClassInfo(instance, kClassName, &existing)) {
        WNDCLASS wc{};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = &WindowProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = GetStockObject(BLACK_BRUSH);
        wc.lpszClassName = kClassName;
        RegisterClass(&wc);
    }
    m_window = CreateWindowEx(0, kClassName, kTitle, kStyle, 0, 0, width, height, parent, nullptr,
                              instance, nullptr);
    SetWindowLong(m_window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(m_window, SW_SHOWMAXIMIZED);
    UpdateWindow(m_window);
    m_windowCreated = true;
    // Taken after the window has been shown maximised, so it records that rectangle and not the
    // one asked for at creation.
    GetWindowRect(m_window, &m_lastWindowRect);
}

ZELScreenSaverPlayerView::~ZELScreenSaverPlayerView() {
    // The window may already be gone (DefWindowProc destroys it on close);
    // DestroyWindow then fails harmlessly.
    if (m_windowCreated) DestroyWindow(m_window);
}

void ZELScreenSaverPlayerView::Frame(int argument) {
    platform::OnViewFrame();
    // A view that does not play still waits for the display, so that a show
    // without a picture does not spin.
    if (!FrameStep(argument != 0)) platform::EndViewFrame();
}

void ZELScreenSaverPlayerView::Paint(const PAINTSTRUCT& paint) {
    HDC dc = paint.hdc;
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    RECT client{};
    GetClientRect(m_window, &client);
    int width = 0;
    int height = 0;
    GetPictureSize(&width, &height);
    // A client area taller than the picture gets bars above and below, otherwise left and right.
    // With 600 rows and a picture of 480, bar is (600 - 480) / 2 = 60.
    if (client.bottom - client.top > height) {
        int bar = (client.bottom - client.top - height) / 2;
        Rectangle(dc, client.left, client.top, client.right, bar);
        Rectangle(dc, client.left, client.bottom - bar - 1, client.right, client.bottom);
    } else {
        int bar = (client.right - client.left - width) / 2;
        Rectangle(dc, client.left, client.top, bar, client.bottom);
        Rectangle(dc, client.right - bar - 1, client.top, client.right, client.bottom);
    }
    // Without a display (its set-up failed) there is nothing to draw again.
    if (HasDisplay()) InvalidateDisplay(paint.rcPaint);
}

void ZELScreenSaverPlayerView::Update(uint32_t /*now*/, bool& keep) {
    Frame(0);
    keep = true;
}

// Returns false and leaves `next` untouched, so no update time is offered; RunMessageLoop drives
// the frames itself.
bool ZELScreenSaverPlayerView::GetNextUpdateTime(uint32_t /*now*/, uint32_t& /*next*/) { return false; }

LRESULT ZELScreenSaverPlayerView::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto* app = dynamic_cast<ZELPlayerApp*>(TQGetApp())) {
        bool handled = false;
        BYTE result = app->HandleMessage(hwnd, message, wParam, lParam, &handled);
        if (handled) return result;
    }
    switch (message) {
    case WM_CLOSE:
        // The quit message ends RunMessageLoop; the default procedure then destroys the window.
        PostQuitMessage(0);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // Posted rather than acted on at once, so that the request passes through RunMessageLoop,
        // which discards it while closing is disabled. An early mouse move therefore leaves the
        // show running.
        PostMessage(hwnd, WM_CLOSE, 0, 0);
        return DefWindowProc(hwnd, message, wParam, lParam);
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
