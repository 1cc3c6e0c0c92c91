// Update regions, the paint cycle and the small GDI that painting uses.
#include <gtest/gtest.h>

#include "TestWindow.h"

namespace {

// Follows a window's invalid area from its creation to its removal: showing or InvalidateRect
// makes it, a peek or UpdateWindow turns it into WM_PAINT, and BeginPaint reports and clears it.
// The drawing calls leave records in platform::test, which the tests compare instead of pixels.
// Both those records and the received messages build up over time, so tests clear them just before
// the part they measure. Rectangles are compared as lists of left, top, right and bottom.
std::vector<LONG> Sides(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Runs every paint test on a 640x480 screen of 16 bits and supplies the usual starting point, a
// visible window with no paint pending.
class PaintTest : public WindowFixture {
protected:
    ScopedSettings::Variables Variables() const override { return {{"ZEL_SCREEN", "640x480x16"}}; }

    // A shown window with nothing left to paint.
    HWND ShownAndPainted(int width, int height) {
        HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, width, height);
        // A begin and end pair validates the area that showing the window made invalid. Clearing
        // the records afterwards hides the creation messages and the background fill from the
        // test.
        PAINTSTRUCT paint;
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        Received().clear();
        platform::test::ClearCaptures();
        return hwnd;
    }

    bool PaintPending() {
        MSG msg;
        // The message is checked as well as the result because on Win32 a WM_QUIT passes any range
        // filter. The peek does not remove anything, so asking does not change the state.
        return PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE) && msg.message == WM_PAINT;
    }
};

TEST_F(PaintTest, ShowingMakesPaintAndBeginPaintErasesAndValidates) {
    struct Case {
        const char* name;
        std::optional<LRESULT> eraseResult;  // none: DefWindowProc erases with the class brush
        BOOL expectedFErase;
        size_t expectedFills;
    } cases[] = {
        {"procedure erases", std::nullopt, FALSE, 1},
        {"procedure declines to erase", LRESULT(0), TRUE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the erase message gets the case's answer. With nullopt it falls to DefWindowProc,
        // which fills the area and counts as having erased.
        SetOverride([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            return message == WM_ERASEBKGND ? c.eraseResult : std::nullopt;
        });
        HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
        EXPECT_TRUE(PaintPending());
        // Creation has sent messages of its own; after this, whatever is recorded comes from
        // BeginPaint.
        Received().clear();
        platform::test::ClearCaptures();

        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        ASSERT_TRUE(dc);
        EXPECT_EQ(MessagesOf(hwnd), std::vector<UINT>{WM_ERASEBKGND});
        EXPECT_EQ(Received()[0].wParam, reinterpret_cast<WPARAM>(dc));
        // fErase tells the painter that the background is still to be erased, so it is TRUE
        // exactly when the procedure answered 0.
        EXPECT_EQ(paint.fErase, c.expectedFErase);
        EXPECT_EQ(Sides(paint.rcPaint), (std::vector<LONG>{0, 0, 200, 100}));
        ASSERT_EQ(platform::test::WindowFills().size(), c.expectedFills);
        if (c.expectedFills) {
            EXPECT_EQ(Sides(platform::test::WindowFills()[0].rect), (std::vector<LONG>{0, 0, 200, 100}));
            EXPECT_EQ(platform::test::WindowFills()[0].brush, GetStockObject(BLACK_BRUSH));
        }
        EndPaint(hwnd, &paint);
        EXPECT_FALSE(PaintPending());
        DestroyWindow(hwnd);
    }
}

TEST_F(PaintTest, InvalidatedRectanglesAddUpWithinTheClientArea) {
    HWND hwnd = ShownAndPainted(200, 100);
    RECT a{10, 10, 20, 20}, b{50, 5, 300, 15};  // b reaches past the right edge
    InvalidateRect(hwnd, &a, FALSE);
    InvalidateRect(hwnd, &b, FALSE);
    EXPECT_TRUE(PaintPending());
    PAINTSTRUCT paint;
    BeginPaint(hwnd, &paint);
    // The area is the bounding box of both rectangles after clipping to the 200x100 client area:
    // left min(10, 50) = 10, top min(10, 5) = 5, right 300 cut to 200, bottom max(20, 15) = 20.
    EXPECT_EQ(Sides(paint.rcPaint), (std::vector<LONG>{10, 5, 200, 20}));
    EXPECT_FALSE(paint.fErase);
    EXPECT_TRUE(MessagesOf(hwnd).empty()) << "no erase was asked for";
    EndPaint(hwnd, &paint);
}

TEST_F(PaintTest, HiddenWindowGetsNoPaint) {
    HWND hwnd = Create(WS_POPUP, 0, 0, 50, 50);
    // A null rectangle stands for the whole client area.
    InvalidateRect(hwnd, nullptr, TRUE);
    EXPECT_FALSE(PaintPending());
    EXPECT_TRUE(UpdateWindow(hwnd));
    // The record was not cleared after creation, so exactly these two messages show that neither a
    // paint nor an erase was sent.
    EXPECT_TRUE(MessagesOf(hwnd) == (std::vector<UINT>{WM_NCCREATE, WM_CREATE}));
}

TEST_F(PaintTest, UpdateWindowSendsPaintAtOnceOnlyWhenInvalid) {
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    Received().clear();
    UpdateWindow(hwnd);
    // WM_ERASEBKGND comes second because it is sent from inside the default handling of WM_PAINT,
    // when that begins painting.
    EXPECT_EQ(MessagesOf(hwnd), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND})) << "sent, then painted by default";
    EXPECT_FALSE(PaintPending());
    Received().clear();
    UpdateWindow(hwnd);
    EXPECT_TRUE(Received().empty());
}

TEST_F(PaintTest, RectanglesOnWindowContextsAreRecorded) {
    HWND hwnd = ShownAndPainted(100, 100);
    HDC window = GetDC(hwnd);
    HDC screen = GetDC(nullptr);
    ASSERT_TRUE(window && screen);
    // SelectObject returns the object it replaces, so the first two calls reveal the defaults, a
    // white brush and a black pen. The third shows that choosing a pen left the brush alone.
    EXPECT_EQ(SelectObject(window, GetStockObject(BLACK_BRUSH)), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(window, GetStockObject(NULL_PEN)), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(window, GetStockObject(BLACK_BRUSH)), GetStockObject(BLACK_BRUSH));
    EXPECT_TRUE(Rectangle(window, 0, 0, 10, 20));
    EXPECT_TRUE(Rectangle(screen, 1, 2, 3, 4));

    InvalidateRect(hwnd, nullptr, FALSE);
    PAINTSTRUCT paint;
    HDC painting = BeginPaint(hwnd, &paint);
    Rectangle(painting, 90, 0, 100, 100);
    EndPaint(hwnd, &paint);

    const auto& drawn = platform::test::WindowRectangles();
    // Three rectangles were drawn, through the window, screen and painting contexts; the screen's
    // is missing from the list.
    ASSERT_EQ(drawn.size(), 2u) << "the screen context draws nothing on a window";
    EXPECT_EQ(Sides(drawn[0]), (std::vector<LONG>{0, 0, 10, 20}));
    EXPECT_EQ(Sides(drawn[1]), (std::vector<LONG>{90, 0, 100, 100}));
    EXPECT_EQ(ReleaseDC(hwnd, window), 1);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    // The handle value is still at hand after ReleaseDC, but drawing through it must fail.
    EXPECT_FALSE(Rectangle(window, 0, 0, 1, 1)) << "a released context is refused";
}

TEST_F(PaintTest, ScreenContextDescribesTheDesktop) {
    HDC screen = GetDC(nullptr);
    // Size and depth come from the 640x480x16 setting of the fixture; the depth is reported as 16
    // bits in a single plane.
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 16);
    EXPECT_EQ(GetDeviceCaps(screen, PLANES), 1);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 640);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 480);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    ReleaseDC(nullptr, screen);
}

}  // namespace
