// Window classes, window creation, the close chain of DefWindowProc and what
// a window reports about itself.
#include <gtest/gtest.h>

#include <cstring>

#include "TestWindow.h"

namespace {

// Gives the second registration a valid procedure; no test creates a window with it, so its
// messages never reach the record.
LRESULT OtherProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class WindowTest : public WindowFixture {
protected:
    ScopedSettings::Variables Variables() const override { return {{"ZEL_SCREEN", "800x600x32"}}; }
};

TEST_F(WindowTest, ClassNamesAreUniquePerInstanceWhateverTheirCase) {
    WNDCLASS again{};
    again.lpfnWndProc = OtherProcedure;
    again.hInstance = GetModuleHandle(nullptr);
    // The fixture's class name in another case. `SetUp` has already registered it for this
    // instance, so this attempt has to collide.
    again.lpszClassName = "platformtestWINDOW";
    SetLastError(0);
    EXPECT_EQ(RegisterClass(&again), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

    // Any handle other than the module's own will do; it serves only as part of the key under
    // which the class is found.
    HINSTANCE otherInstance = reinterpret_cast<HINSTANCE>(uintptr_t(0x7000000));
    again.hInstance = otherInstance;
    EXPECT_NE(RegisterClass(&again), 0) << "another instance has classes of its own";
    // `TearDown` unregisters the class for the module's instance alone, so this second one has to
    // be removed here. Another spelling shows that removal ignores case too.
    EXPECT_TRUE(UnregisterClass("PLATFORMTESTWINDOW", otherInstance));
}

TEST_F(WindowTest, GetClassInfoReturnsWhatWasRegistered) {
    WNDCLASS info{};
    ASSERT_TRUE(GetClassInfo(GetModuleHandle(nullptr), "PLATFORMTESTWINDOW", &info));
    EXPECT_EQ(info.style, UINT(CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(info.hbrBackground, GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(info.hCursor, LoadCursor(nullptr, IDC_ARROW));
    // The fixture's procedure is private to it, so the test can check only that there is one.
    EXPECT_NE(info.lpfnWndProc, nullptr);

    SetLastError(0);
    EXPECT_FALSE(GetClassInfo(GetModuleHandle(nullptr), "NoSuchClass", &info));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
    // The same missing name gives a different error here than from `GetClassInfo` above. As the
    // codes differ, a leftover error from that call can't pass for this one.
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

TEST_F(WindowTest, ClassWithWindowsCannotBeUnregistered) {
    HWND hwnd = Create(WS_POPUP, 0, 0, 10, 10);
    EXPECT_FALSE(UnregisterClass(kClassName, GetModuleHandle(nullptr)));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    DestroyWindow(hwnd);
}

TEST_F(WindowTest, CreationSendsNcCreateThenCreateThenShowsAVisibleWindow) {
    int marker = 0;
    LPVOID seenParam = nullptr;
    // The override watches without interfering: `std::nullopt` lets `DefWindowProc` handle the
    // message. It captures by reference, which works because creation sends `WM_CREATE` before
    // `Create` returns.
    SetOverride([&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_CREATE) seenParam = reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams;
        return std::nullopt;
    });
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, &marker);
    ASSERT_TRUE(hwnd);
    // The exact list matters, not just the order: an additional message during creation fails the
    // test. The last two are there because the style has `WS_VISIBLE`.
    EXPECT_EQ(MessagesOf(hwnd), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGED}));
    EXPECT_EQ(seenParam, &marker);
    EXPECT_TRUE(GetWindowLong(hwnd, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(WindowTest, CreateReturningMinusOneFailsAndDestroysTheWindow) {
    SetOverride([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_CREATE) return -1;
        return std::nullopt;
    });
    EXPECT_EQ(Create(WS_POPUP, 0, 0, 10, 10), nullptr);
    ASSERT_FALSE(Received().empty());
    // `Create` returned null, so the handle is known only from the first message recorded. The
    // assertion before it keeps `front()` off an empty vector.
    HWND attempted = Received().front().hwnd;
    // The window had got as far as `WM_CREATE`, so it goes through the normal destruction
    // messages, and its handle is no longer valid afterwards.
    EXPECT_EQ(MessagesOf(attempted), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(attempted));
}

TEST_F(WindowTest, OnlyAltF4ClosesThroughTheSystemCommand) {
    struct Case {
        const char* name;
        WPARAM key;
        // The message's lParam: its low bits are the repeat count, 1 here, and `KF_ALTDOWN_LPARAM`
        // adds the Alt state.
        LPARAM data;
        bool closes;
    } cases[] = {
        {"Alt+F4", VK_F4, KF_ALTDOWN_LPARAM | 1, true},
        {"F4 without Alt", VK_F4, 1, false},
        {"Alt alone", VK_MENU, KF_ALTDOWN_LPARAM | 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND hwnd = Create(WS_POPUP, 0, 0, 10, 10);
        // Drops the creation messages, so that the lists below start with the key and index 1 is
        // the `WM_SYSCOMMAND`.
        Received().clear();
        // Built by hand and dispatched directly, so neither the queue nor real key state plays a
        // part; the Alt state has to come from lParam.
        MSG msg{hwnd, WM_SYSKEYDOWN, c.key, c.data, 0, {}};
        DispatchMessage(&msg);
        if (c.closes) {
            EXPECT_EQ(MessagesOf(hwnd),
                      (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
            EXPECT_EQ(Received()[1].wParam, SC_CLOSE);
            EXPECT_FALSE(IsWindow(hwnd));
        } else {
            EXPECT_EQ(MessagesOf(hwnd), std::vector<UINT>{WM_SYSKEYDOWN});
            EXPECT_TRUE(IsWindow(hwnd));
            DestroyWindow(hwnd);
        }
    }
}

TEST_F(WindowTest, WindowKeepsItsDataTextAndGeometry) {
    HWND hwnd = Create(WS_POPUP | WS_BORDER, 10, 20, 300, 200);
    // The call returns the previous value, 0 for a new window. It is read back through
    // `GWL_USERDATA`, which has to name the same slot as `GWLP_USERDATA`.
    EXPECT_EQ(SetWindowLongPtr(hwnd, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongPtr(hwnd, GWL_USERDATA), 1234);
    EXPECT_EQ(DWORD(GetWindowLong(hwnd, GWL_STYLE)), DWORD(WS_POPUP | WS_BORDER));

    // Room for four characters and the terminator, so "test window" is cut to "test" and the count
    // leaves out the terminator.
    char text[5];
    EXPECT_EQ(GetWindowText(hwnd, text, sizeof text), 4);
    EXPECT_STREQ(text, "test");
    char name[64];
    EXPECT_EQ(GetClassName(hwnd, name, sizeof name), int(std::strlen(kClassName)));
    EXPECT_STREQ(name, kClassName);

    RECT r;
    ASSERT_TRUE(GetWindowRect(hwnd, &r));
    // The window is given by position and size, the rectangle by its edges: 10 + 300 = 310 and 20
    // + 200 = 220.
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{10, 20, 310, 220}));
    ASSERT_TRUE(GetClientRect(hwnd, &r));
    // Client coordinates start at 0, 0. `WS_BORDER` takes nothing away here: the client area is
    // the full 300x200.
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{0, 0, 300, 200}));

    ShowWindow(hwnd, SW_SHOWMAXIMIZED);  // a maximised top-level window covers the screen
    ASSERT_TRUE(GetWindowRect(hwnd, &r));
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{0, 0, 800, 600}));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
}

TEST_F(WindowTest, ShowWindowReportsThePreviousVisibility) {
    HWND hwnd = Create(WS_POPUP, 0, 0, 10, 10);
    Received().clear();
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
    EXPECT_TRUE(ShowWindow(hwnd, SW_SHOW));
    EXPECT_TRUE(ShowWindow(hwnd, SW_HIDE));
    // Three calls but only two pairs of messages: showing a window that is already visible sends
    // nothing. That puts the hide at index 2.
    EXPECT_EQ(MessagesOf(hwnd), (std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGED, WM_SHOWWINDOW,
                                                    WM_WINDOWPOSCHANGED}));
    EXPECT_EQ(Received()[0].wParam, WPARAM(TRUE));
    EXPECT_EQ(Received()[2].wParam, WPARAM(FALSE));
}

}  // namespace
