/*
 * Sets up the emulated display that the DirectDraw tests run on, and reads or writes surface
 * pixels through direct locks. Use puts the display's settings into the environment and creates
 * the window; Window calls it with defaults if nothing has yet, so a test that needs its own modes
 * or faults calls Use before opening a session. A session, a root and its layers are then opened
 * in that order, each needing the one before it.
 */
#include "DxTestSupport.h"

#include <cstdlib>
#include <cstring>

namespace dx_test {

namespace {

constexpr const char* kClassName = "DxTestWindow";

// An empty value removes the variable, so a reader finds it absent rather than set to an empty
// string.
void SetOrClear(const char* name, const std::string& value) {
    if (value.empty()) unsetenv(name);
    else setenv(name, value.c_str(), 1);
}

// Calls `use` with the locked pixel's address and byte count.
template <class Use>
void WithPixel(IDirectDrawSurface2* surface, int x, int y, Use use) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    // ASSERT_EQ returns from this helper alone. After a failed lock the test fails but the caller
    // carries on, and ReadPixel then returns 0.
    ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    const int bytes = int(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    // The pitch is in bytes and can exceed the width of a row, so rows are stepped by it and not
    // by width times pixel size. At 16 bits, pixel (3, 2) lies at 2 * lPitch + 6.
    use(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes, bytes);
    surface->Unlock(desc.lpSurface);
}

}  // namespace

void DxFixture::Use(const Display& display) {
    settings_ = std::make_unique<ScopedSettings>(
        ScopedSettings::Variables{{"ZEL_SCREEN", display.screen.c_str()}, {"ZEL_CLOCK", "step:0"}});
    SetOrClear("ZEL_MODES", display.modes);
    SetOrClear("ZEL_FAULTS", display.faults);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.lpszClassName = kClassName;
    RegisterClass(&wc);
    window_ = CreateWindowEx(0, kClassName, "dx test", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                             GetModuleHandle(nullptr), nullptr);
}

void DxFixture::TearDown() {
    // The window goes first because Windows refuses to unregister a class that still has windows.
    if (window_ != nullptr) DestroyWindow(window_);
    UnregisterClass(kClassName, GetModuleHandle(nullptr));
    unsetenv("ZEL_MODES");
    unsetenv("ZEL_FAULTS");
    settings_.reset();
}

HWND DxFixture::Window() {
    if (!settings_) Use(Display{});
    return window_;
}

std::unique_ptr<TQGfxSession> DxFixture::OpenSession(int width, int height, int bitsPerPixel) {
    auto session = std::make_unique<TQGfxSession>(Window(), TQGfxSession::DXFullScreenExclusive);
    if (!session->Init(-1) || !session->SetDisplayMode(width, height, bitsPerPixel)) return nullptr;
    return session;
}

std::unique_ptr<TQDXFlipSurface> DxFixture::OpenRoot(TQGfxSession& session, int width, int height) {
    auto root = std::make_unique<TQDXFlipSurface>(&session);
    const RECT whole{0, 0, width, height};
    root->SetRect(whole, false);
    if (!root->Initialise(whole)) return nullptr;
    return root;
}

std::unique_ptr<TQDXObjectSurface> DxFixture::OpenLayer(TQDXFlipSurface& root, const RECT& where, int32_t blitMode,
                                                        int32_t bitsPerPixel, uint32_t key) {
    auto layer = std::make_unique<TQDXObjectSurface>(&root, root.GetSession());
    layer->SetBitsPerPixel(bitsPerPixel);
    // The key argument counts only in colour-key mode; for other modes it is ignored.
    if (blitMode == TQGfxSurface::kColourKey) layer->SetColourKey(key);
    else layer->SetBlitMode(blitMode);
    // The extent keeps the size of where but starts at zero: {4, 2, 12, 6} gives {0, 0, 8, 4}. The
    // position itself goes in as the clip rectangle.
    const RECT extent{0, 0, TQRectWidth(where), TQRectHeight(where)};
    layer->SetRect(extent, false);
    layer->SetClipRect(where, false);
    layer->CreateBlitter();
    if (!layer->Initialise(extent)) return nullptr;
    return layer;
}

uint32_t ReadPixel(IDirectDrawSurface2* surface, int x, int y) {
    uint32_t value = 0;
    // Only the pixel's own bytes are copied into a zeroed value, so on a little-endian machine a
    // 16-bit pixel reads back as 0x0000 to 0xFFFF.
    WithPixel(surface, x, y, [&](uint8_t* pixel, int bytes) { std::memcpy(&value, pixel, size_t(bytes)); });
    return value;
}

void WritePixel(IDirectDrawSurface2* surface, int x, int y, uint32_t value) {
    WithPixel(surface, x, y, [&](uint8_t* pixel, int bytes) { std::memcpy(pixel, &value, size_t(bytes)); });
}

void FillSurface(IDirectDrawSurface2* surface, uint32_t value) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    ASSERT_EQ(surface->GetSurfaceDesc(&desc), DD_OK);
    // Each pixel takes its own lock, 3072 of them for 64x48, which is affordable only with small
    // modes.
    for (int y = 0; y < int(desc.dwHeight); ++y)
        for (int x = 0; x < int(desc.dwWidth); ++x) WritePixel(surface, x, y, value);
}

DDCOLORKEY SourceKeyOf(IDirectDrawSurface2* surface) {
    // The odd starting values keep a key that was never written from passing as a plausible zero.
    DDCOLORKEY key{0xDEAD, 0xBEEF};
    EXPECT_EQ(surface->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    return key;
}

DWORD BitCountOf(IDirectDrawSurface2* surface) {
    DDPIXELFORMAT format{};
    format.dwSize = sizeof(format);
    surface->GetPixelFormat(&format);
    return format.dwRGBBitCount;
}

}  // namespace dx_test
