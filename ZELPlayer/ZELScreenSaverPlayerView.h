// The player's view: the presentation view given a full-screen window whose
// procedure turns user input into close requests.
#pragma once

#include "ZELScreenSaverView.h"
#include "foundation/TQUpdateTarget.h"
#include "platform/Win32.h"

class ZELScreenSaverPlayerView : public ZELScreenSaverView, public TQUpdateTarget {
public:
    static constexpr const char* kClassName = "ZEL_EXE";
    static constexpr const char* kTitle = "ZEL";
    static constexpr DWORD kStyle = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER;

    ZELScreenSaverPlayerView(HWND parent, bool windowed);
    ~ZELScreenSaverPlayerView() override;

    // One frame of the show.
    void Frame(int argument);
    // Paints the window outside the scene and has the invalidated area
    // drawn again at the next frame.
    void Paint(const PAINTSTRUCT& paint);

    bool IsWindowed() const override { return m_windowed; }
    HWND GetWindow() const override { return m_window; }
    RECT GetLastWindowRect() const { return m_lastWindowRect; }

    // The view is never scheduled; these only complete the update target.
    void Update(uint32_t now, bool& keep) override;
    bool GetNextUpdateTime(uint32_t now, uint32_t& next) override;

    static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    HWND m_window = nullptr;
    HWND m_parent = nullptr;
    bool m_windowed = false;
    bool m_windowCreated = false;
    RECT m_lastWindowRect{0, 0, -1, -1};
};
