// The screen that programs see: the desktop picture before a show takes the
// display, the emulated mode while DirectDraw holds it, and window drawing
// that lands in the front buffer.
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "platform/DDraw.h"
#include "platform/Platform.h"

namespace {

// Deleter for the `unique_ptr`s below: it gives back the one COM reference each holds.
// `unique_ptr` doesn't call its deleter on null, so a creation that failed leaves nothing to
// release.
struct Release {
    void operator()(IUnknown* object) const { object->Release(); }
};

class ScreenTest : public WindowFixture {
protected:
    // 800x600 differs both from the parser's 1024x768 default and from the 640x480 mode the tests
    // set, so a wrong size in an assertion shows which screen was read.
    ScopedSettings::Variables Variables() const override { return {{"ZEL_SCREEN", "800x600x32"}}; }

    // Exclusive full screen for `window` in `width` x `height` x `bpp`.
    std::unique_ptr<IDirectDraw2, Release> TakeScreen(HWND window, DWORD width, DWORD height, DWORD bpp) {
        // `QueryInterface` adds a reference of its own for `dd`, so releasing `first` leaves the
        // object alive and the returned pointer holds what this helper still owns. Destroying that
        // pointer is how a test lets go of the display.
        IDirectDraw* first = nullptr;
        EXPECT_EQ(DirectDrawCreate(nullptr, &first, nullptr), DD_OK);
        IDirectDraw2* dd = nullptr;
        EXPECT_EQ(first->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&dd)), DD_OK);
        first->Release();
        EXPECT_EQ(dd->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
        EXPECT_EQ(dd->SetDisplayMode(width, height, bpp, 0, 0), DD_OK);
        return std::unique_ptr<IDirectDraw2, Release>(dd);
    }

    std::unique_ptr<IDirectDrawSurface2, Release> FlipChain(IDirectDraw2* dd) {
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof desc;
        // A count in the descriptor is read only when its flag is set, so `DDSD_BACKBUFFERCOUNT`
        // has to go with `dwBackBufferCount`.
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_SYSTEMMEMORY;
        desc.dwBackBufferCount = 1;
        IDirectDrawSurface2* surface = nullptr;
        EXPECT_EQ(dd->CreateSurface(&desc, &surface, nullptr), DD_OK);
        return std::unique_ptr<IDirectDrawSurface2, Release>(surface);
    }

    static uint32_t FrontPixel(IDirectDrawSurface2* front, int x, int y) {
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof desc;
        EXPECT_EQ(front->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        // `lPitch` counts bytes, so it is divided by 4 to step in 32-bit pixels; with a 2560-byte
        // pitch, (15, 15) is element 15 * 2560 / 4 + 15 = 9615. This holds for 32-bit surfaces
        // only. The value is copied out before `Unlock`, after which the pointer may not be used.
        uint32_t value = static_cast<const uint32_t*>(desc.lpSurface)[size_t(y) * desc.lPitch / 4 + size_t(x)];
        front->Unlock(desc.lpSurface);
        return value & 0x00FFFFFFu;
    }
};

// Copies the top-left `n` x `n` pixels of a DC into 0x00RRGGBB values.
std::vector<uint32_t> CopyCorner(HDC source, int n) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = n;
    // A negative height makes the bitmap top-down, so row 0 comes first in memory and pixel (x, y)
    // is element y * n + x.
    info.bmiHeader.biHeight = -n;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    EXPECT_TRUE(BitBlt(memory, 0, 0, n, n, source, 0, 0, SRCCOPY));
    // `bits` belongs to the bitmap and goes away with `DeleteObject`, so the pixels are copied out
    // first. Rows of 32-bit pixels need no padding, which is why n * n values are contiguous.
    std::vector<uint32_t> pixels(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + n * n);
    for (uint32_t& p : pixels) p &= 0x00FFFFFFu;
    // A bitmap can't be deleted properly while it is selected into a DC, so the old one goes back
    // in before both are destroyed.
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return pixels;
}

TEST_F(ScreenTest, ScreenContextReadsTheDesktopPicture) {
    platform::test::ForgetDesktopPicture();
    std::vector<uint32_t> desktop;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::CaptureDesktop(desktop, width, height));
    HDC screen = GetDC(nullptr);
    std::vector<uint32_t> corner = CopyCorner(screen, 4);
    ReleaseDC(nullptr, screen);
    // The two pictures have different strides: `corner` is 4 pixels wide, `desktop` is `width`
    // wide. Pixel (1, 2) is element 9 of the first and 2 * width + 1 of the second.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(corner[size_t(y * 4 + x)], desktop[size_t(y * width + x)]);
}

TEST_F(ScreenTest, AnEmulatedModeIsTheScreenUntilDirectDrawLetsGo) {
    HWND window = CreateFullScreen();
    {
        // The inner block bounds the lifetime of `dd`. No call restores the mode; releasing the
        // interface at the closing brace is what must bring 800x600 back.
        auto dd = TakeScreen(window, 640, 480, 16);
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
        HDC screen = GetDC(nullptr);
        EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 16);
        ReleaseDC(nullptr, screen);
        RECT r;
        // The window was created at 800x600, before the mode was set, so a right edge of 640 can
        // only come from a resize that the mode change caused.
        GetWindowRect(window, &r);
        EXPECT_EQ(r.right, 640) << "the full-screen window follows the mode";
        EXPECT_EQ(r.bottom, 480);
    }
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    RECT r;
    GetWindowRect(window, &r);
    EXPECT_EQ(r.right, 800);
    EXPECT_EQ(r.bottom, 600);
}

TEST_F(ScreenTest, WindowDrawingLandsInTheFrontBufferAndIsShownAgain) {
    HWND window = CreateFullScreen();
    auto dd = TakeScreen(window, 640, 480, 32);
    auto front = FlipChain(dd.get());
    ASSERT_TRUE(front);
    // Counted after the flip chain exists, so whatever setting up the display presented is not
    // taken for the effect of the drawing.
    long frames = platform::PresentedFrameCount();

    HDC dc = GetDC(window);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // The right and bottom edges are exclusive: the fill covers 10 to 19 each way, so (15, 15) is
    // red and (25, 15) stays 0.
    RECT area{10, 10, 20, 20};
    FillRect(dc, &area, red);
    ReleaseDC(window, dc);
    DeleteObject(red);

    EXPECT_EQ(FrontPixel(front.get(), 15, 15), 0xFF0000u);
    EXPECT_EQ(FrontPixel(front.get(), 25, 15), 0u);
    const platform::test::PresentedPicture& shown = platform::test::LastDirectDrawPicture();
    ASSERT_EQ(shown.width, 640);
    EXPECT_EQ(shown.pixels[size_t(15 * 640 + 15)], 0xFF0000u);
    EXPECT_EQ(platform::PresentedFrameCount(), frames) << "a window's drawing is no new frame";
}

// A window context that draws nothing leaves the picture as it was shown.
TEST_F(ScreenTest, AWindowContextThatDrawsNothingShowsNothingNew) {
    HWND window = CreateFullScreen();
    auto dd = TakeScreen(window, 640, 480, 32);
    auto front = FlipChain(dd.get());
    ASSERT_TRUE(front);
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    ASSERT_EQ(front->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // Writes straight into the front buffer, without a window context. The value is a marker: it
    // is in memory, but must not turn up in the shown picture until something draws.
    static_cast<uint32_t*>(desc.lpSurface)[0] = 0x00123456;
    front->Unlock(desc.lpSurface);

    HDC dc = GetDC(window);
    ReleaseDC(window, dc);
    const platform::test::PresentedPicture& shown = platform::test::LastDirectDrawPicture();
    // The picture may be empty, since nothing need have been shown yet; the size check also keeps
    // `pixels[0]` from being read out of range.
    EXPECT_TRUE(shown.pixels.empty() || shown.pixels[0] != 0x123456u);

    dc = GetDC(window);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    // One black pixel, far from the marker at (0, 0). The marker can then appear only if the whole
    // buffer is shown, not just the rectangle that was drawn.
    RECT corner{600, 400, 601, 401};
    FillRect(dc, &corner, black);
    ReleaseDC(window, dc);
    DeleteObject(black);
    // `shown` is a reference taken before this drawing, so the check relies on it following the
    // latest picture rather than being a snapshot.
    ASSERT_EQ(shown.width, 640);
    EXPECT_EQ(shown.pixels[0], 0x123456u) << "drawing shows the whole front buffer again";
}

}  // namespace
