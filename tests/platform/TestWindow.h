// A window class whose procedure records every message it is given, and a
// fixture that creates such windows under headless settings and cleans up
// after them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ScopedSettings.h"
#include "platform/Win32.h"

struct ReceivedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class WindowFixture : public ::testing::Test {
protected:
    static constexpr const char* kClassName = "PlatformTestWindow";
    // Answers a message instead of DefWindowProc when it returns a value.
    using Override = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

    void SetUp() override;
    void TearDown() override;

    // Settings beyond headless video that a fixture needs.
    virtual ScopedSettings::Variables Variables() const { return {}; }

    HWND Create(DWORD style, int x, int y, int width, int height, LPVOID param = nullptr);
    // WS_POPUP | WS_VISIBLE at (0, 0) with the screen's size.
    HWND CreateFullScreen();

    static std::vector<ReceivedMessage>& Received();
    // The message numbers `hwnd` was given, in order.
    static std::vector<UINT> MessagesOf(HWND hwnd);
    static void SetOverride(Override override);
    // Removes everything from the calling thread's queue, WM_QUIT included.
    static void Drain();

private:
    static Override& CurrentOverride();
    static LRESULT RecordingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    std::unique_ptr<ScopedSettings> settings_;
    std::vector<HWND> created_;
};
