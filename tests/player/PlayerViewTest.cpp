/*
 * Drives the full-screen player window on a headless display and checks its style and size, the
 * bars painted around the picture, and the messages that input and WM_CLOSE lead to. The
 * environment is built first, then the app is initialised, and then a view is created, so the
 * locals are torn down in the reverse order. Bar tests paint through one helper and read the
 * captured rectangles. Message tests empty the queue before they act, so that whatever they find
 * afterwards comes from the message they sent.
 */
#include "ZELScreenSaverPlayerView.h"

#include <gtest/gtest.h>

#include "GetDXVersion.h"
#include "PlayerEnv.h"
#include "ZELPlayerApp.h"
#include "ZELScreenSaver.h"
#include "docwriter/Document.h"

using player_test::HeadlessPlayer;

namespace {

std::string WriteSizedDocument(const testing_support::TempDir& dir, int width, int height,
                               bool useDesktopMode = false) {
    docwriter::Document doc;
    doc.settings->Width = width;
    doc.settings->Height = height;
    doc.settings->UseDesktopMode = useDesktopMode;
    std::string path = dir.File("doc.scr");
    testing_support::WriteBytes(path, docwriter::BuildDocument(doc).Encode());
    return path;
}

// Calls Paint directly inside a BeginPaint/EndPaint pair. The InvalidateRect gives BeginPaint an
// area to report, and the captures are cleared after BeginPaint so that nothing drawn before Paint
// is counted.
std::vector<RECT> PaintedBars(ZELScreenSaverPlayerView& view) {
    PAINTSTRUCT paint{};
    InvalidateRect(view.GetWindow(), nullptr, FALSE);
    BeginPaint(view.GetWindow(), &paint);
    platform::test::ClearCaptures();
    view.Paint(paint);
    EndPaint(view.GetWindow(), &paint);
    return platform::test::WindowRectangles();
}

void ExpectRect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom) {
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

}  // namespace

TEST(PlayerView, FullScreenPopupWindow) {
    HeadlessPlayer env("1024x768x32");
    ZELPlayerApp app;
    ASSERT_TRUE(app.Initialise(GetDXVersion));
    for (int round = 0; round < 2; ++round) {  // a second view reuses the class
        ZELScreenSaverPlayerView view(nullptr, false);
        HWND hwnd = view.GetWindow();
        ASSERT_TRUE(IsWindow(hwnd));
        char text[64];
        GetClassName(hwnd, text, sizeof text);
        EXPECT_STREQ(text, "ZEL_EXE");
        GetWindowText(hwnd, text, sizeof text);
        EXPECT_STREQ(text, "ZEL");
        // GetWindowLong returns a signed LONG and this style has its top bit set, so the cast
        // keeps the comparison unsigned.
        EXPECT_EQ(DWORD(GetWindowLong(hwnd, GWL_STYLE)), 0x92800000u);
        EXPECT_EQ(GetWindowLong(hwnd, GWL_EXSTYLE), 0);
        // The window holds the address of its view, which is good only while the view stays where
        // it is.
        EXPECT_EQ(GetWindowLong(hwnd, GWL_USERDATA), reinterpret_cast<LONG_PTR>(&view));
        RECT r = view.GetLastWindowRect();
        ExpectRect(r, 0, 0, 1024, 768);
        EXPECT_FALSE(view.IsWindowed());
    }
}

TEST(PlayerView, BarsAroundTheScene) {
    // The picture has the size of the display mode chosen for the document.
    // A mode change makes the window that size too, so only a document that
    // keeps the desktop's mode on a screen of no standard size leaves room
    // for bars; otherwise the right bar is the one-pixel column at the edge.
    struct Case {
        const char* screen;
        int width, height;
        bool useDesktopMode;
        RECT first, second;
    };
    // The gap is split in half, and the second bar starts one pixel before the picture ends. On
    // 800 x 700 with an 800 x 600 picture the gap is 100, so the bars are 0 to 50 and 50 + 600 - 1
    // = 649 to 700. On 1024 x 480 the gap is 384, giving 192 and 192 + 640 - 1 = 831.
    const Case cases[] = {
        {"800x700x32", 640, 480, true, {0, 0, 800, 50}, {0, 649, 800, 700}},  // the desktop's size: 800 x 600
        {"1024x480x32", 640, 480, true, {0, 0, 192, 480}, {831, 0, 1024, 480}},
        {"800x600x32", 640, 480, false, {0, 0, 0, 480}, {639, 0, 640, 480}},
        {"800x600x32", 720, 500, false, {0, 0, 0, 480}, {639, 0, 640, 480}},  // no mode of its own: 640 x 480
        {"800x600x32", 800, 600, false, {0, 0, 0, 600}, {799, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen << " " << c.width << "x" << c.height << " " << c.useDesktopMode);
        HeadlessPlayer env(c.screen);
        ZELPlayerApp app;
        ASSERT_TRUE(app.Initialise(GetDXVersion));
        // The path is a temporary string, so the pointer is good only during this call.
        ASSERT_TRUE(
            app.LoadScreenSaver(WriteSizedDocument(env.Dir(), c.width, c.height, c.useDesktopMode).c_str()));
        ZELScreenSaverPlayerView view(nullptr, false);
        ASSERT_TRUE(view.Attach(app.GetScreenSaver()));
        std::vector<RECT> bars = PaintedBars(view);
        ASSERT_EQ(bars.size(), 2u);
        ExpectRect(bars[0], c.first.left, c.first.top, c.first.right, c.first.bottom);
        ExpectRect(bars[1], c.second.left, c.second.top, c.second.right, c.second.bottom);
    }
}

TEST(PlayerView, PaintWithoutADisplayDrawsOnlyTheBars) {
    HeadlessPlayer env("800x600x32");
    ZELPlayerApp app;
    ASSERT_TRUE(app.Initialise(GetDXVersion));
    ZELScreenSaverPlayerView view(nullptr, false);
    ASSERT_FALSE(view.HasDisplay());
    std::vector<RECT> bars = PaintedBars(view);
    ASSERT_EQ(bars.size(), 2u);
    // No screen saver is attached, so the picture counts as empty: the first bar ends at 600 / 2 =
    // 300 and the second starts at 300 + 0 - 1 = 299. Together they cover the whole screen.
    ExpectRect(bars[0], 0, 0, 800, 300);
    ExpectRect(bars[1], 0, 299, 800, 600);
}

TEST(PlayerView, InputPostsOneCloseRequestEach) {
    HeadlessPlayer env;
    ZELPlayerApp app;
    ASSERT_TRUE(app.Initialise(GetDXVersion));
    ZELScreenSaverPlayerView view(nullptr, false);
    HWND hwnd = view.GetWindow();
    MSG msg{};
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    for (UINT message : {WM_KEYDOWN, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
        // SendMessage runs the window procedure at once and leaves nothing in the queue itself, so
        // what is found next was posted by the view.
        SendMessage(hwnd, message, 0, 0);
        // Taken off the queue but not dispatched, so the window survives for the next round.
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) << message;
        EXPECT_EQ(msg.message, WM_CLOSE);
        EXPECT_EQ(msg.hwnd, hwnd);
        EXPECT_EQ(msg.wParam, 0u);
        EXPECT_EQ(msg.lParam, 0);
        EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_NOREMOVE)) << "exactly one";
    }
    // Alt pressed by itself arrives as a system key and must not close the player.
    SendMessage(hwnd, WM_SYSKEYDOWN, VK_MENU, KF_ALTDOWN_LPARAM);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_NOREMOVE));
}

TEST(PlayerView, DispatchedCloseQuitsAndDestroysTheWindow) {
    HeadlessPlayer env;
    ZELPlayerApp app;
    ASSERT_TRUE(app.Initialise(GetDXVersion));
    auto* view = new ZELScreenSaverPlayerView(nullptr, false);
    HWND hwnd = view->GetWindow();
    MSG msg{};
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    // The close is handled before SendMessage returns, so the window must be gone on the next
    // line, with WM_QUIT and exit code 0 left as the first message in the queue.
    SendMessage(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 0u);
    delete view;  // its window is already gone
}
