// A view for tests, benchmarks and fuzz targets: full screen on the
// emulated display, over a hidden pop-up window of its own, torn down
// before its window goes.
#pragma once

#include "ZELScreenSaverView.h"
#include "platform/Win32.h"

class ZELHiddenWindowView : public ZELScreenSaverView {
public:
    ZELHiddenWindowView(const char* className, int width, int height) : m_className(className) {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = GetModuleHandle(nullptr);
        wc.lpszClassName = m_className;
        RegisterClass(&wc);
        m_window = CreateWindowEx(0, m_className, "view", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                                  GetModuleHandle(nullptr), nullptr);
    }
    ~ZELHiddenWindowView() override {
        TearDown();
        DestroyWindow(m_window);
        UnregisterClass(m_className, GetModuleHandle(nullptr));
    }
    bool IsWindowed() const override { return false; }
    HWND GetWindow() const override { return m_window; }

private:
    const char* m_className;
    HWND m_window = nullptr;
};
