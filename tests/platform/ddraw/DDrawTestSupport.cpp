/*
 * Builds the DirectDraw objects and surfaces the tests work on, and moves pixel values in and out
 * of them. A test first makes a DDrawEnvironment, so the variables are in place before a
 * DirectDraw object exists, then takes that object from CreateDirectDraw or CreateFullScreen and
 * hands it to CreatePlain or CreateChain. The smart pointers returned each own one COM reference.
 * Pixel access goes through a full Lock and Unlock per pixel, so a surface must not be locked or
 * have a DC out when these helpers run.
 */
#include "DDrawTestSupport.h"

#include <cstdlib>
#include <cstring>

namespace {

// An empty value removes the variable instead of storing an empty string; otherwise an earlier
// value is overwritten.
void SetOrClear(const char* name, const std::string& value) {
    if (value.empty()) unsetenv(name);
    else setenv(name, value.c_str(), 1);
}

int BytesPerPixel(IDirectDrawSurface2* surface) {
    DDPIXELFORMAT format{};
    format.dwSize = sizeof(format);
    surface->GetPixelFormat(&format);
    return int(format.dwRGBBitCount / 8);
}

// Returns with the whole surface still locked; the caller has to pass lpSurface to Unlock.
DDSURFACEDESC Locked(IDirectDrawSurface2* surface) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    return desc;
}

}  // namespace

DDrawEnvironment::DDrawEnvironment(const std::string& modes, const std::string& faults) {
    SetOrClear("ZEL_MODES", modes);
    SetOrClear("ZEL_FAULTS", faults);
    // A picture named by the shell or an earlier test would otherwise replace the fixed headless
    // desktop.
    unsetenv("ZEL_DESKTOP_IMAGE");
}

// Removes both variables rather than restoring older values, so an inner object would strip an
// outer one of its modes and faults.
DDrawEnvironment::~DDrawEnvironment() {
    unsetenv("ZEL_MODES");
    unsetenv("ZEL_FAULTS");
}

// The address of a static is non-null and the same on each call, but it points at a plain int, not
// a window.
HWND FakeWindow() {
    static int window;
    return reinterpret_cast<HWND>(&window);
}

DirectDrawPtr CreateDirectDraw() {
    IDirectDraw* first = nullptr;
    if (DirectDrawCreate(nullptr, &first, nullptr) != DD_OK) return nullptr;
    IDirectDraw2* second = nullptr;
    HRESULT hr = first->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&second));
    // QueryInterface took its own reference for `second`, so this one goes whether or not the
    // query succeeded.
    first->Release();
    return hr == DD_OK ? DirectDrawPtr(second) : nullptr;
}

DirectDrawPtr CreateFullScreen(DWORD width, DWORD height, DWORD bpp) {
    DirectDrawPtr dd = CreateDirectDraw();
    if (!dd) return nullptr;
    // CreateChain needs this exclusive level; without it the chain is refused with
    // DDERR_NOEXCLUSIVEMODE.
    EXPECT_EQ(dd->SetCooperativeLevel(FakeWindow(), DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    EXPECT_EQ(dd->SetDisplayMode(width, height, bpp, 0, 0), DD_OK);
    return dd;
}

DDPIXELFORMAT FormatOfDepth(int depth) {
    DDPIXELFORMAT f{};
    f.dwSize = sizeof(f);
    f.dwFlags = DDPF_RGB;
    // Depth 15 is stored as 16 bits, so just the masks tell the two apart: green is 0x03E0 for 15
    // and 0x07E0 for 16.
    f.dwRGBBitCount = DWORD(depth == 15 ? 16 : depth);
    switch (depth) {
    case 8: f.dwFlags |= DDPF_PALETTEINDEXED8; break;
    case 15: f.dwRBitMask = 0x7C00, f.dwGBitMask = 0x03E0, f.dwBBitMask = 0x001F; break;
    case 16: f.dwRBitMask = 0xF800, f.dwGBitMask = 0x07E0, f.dwBBitMask = 0x001F; break;
    default: f.dwRBitMask = 0xFF0000, f.dwGBitMask = 0xFF00, f.dwBBitMask = 0xFF; break;
    }
    return f;
}

SurfacePtr CreatePlain(IDirectDraw2* dd, int width, int height, int depth, std::optional<DWORD> key) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    // The flag and the ddckCKSrcBlt field below go together: the field counts only when its flag
    // is set.
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | (key ? DDSD_CKSRCBLT : 0);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = DWORD(width);
    desc.dwHeight = DWORD(height);
    desc.ddpfPixelFormat = FormatOfDepth(depth);
    if (key) desc.ddckCKSrcBlt = DDCOLORKEY{*key, *key};
    IDirectDrawSurface2* surface = nullptr;
    EXPECT_EQ(dd->CreateSurface(&desc, &surface, nullptr), DD_OK);
    return SurfacePtr(surface);
}

SurfacePtr CreateChain(IDirectDraw2* dd, DWORD backBuffers, DWORD caps, HRESULT* result) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    // No size or format is given: a primary chain takes both from the current display mode.
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = backBuffers;
    desc.ddsCaps.dwCaps = caps;
    IDirectDrawSurface2* surface = nullptr;
    // The result is handed back, not checked here, so tests can provoke a refusal and compare its
    // code.
    HRESULT hr = dd->CreateSurface(&desc, &surface, nullptr);
    if (result) *result = hr;
    return SurfacePtr(hr == DD_OK ? surface : nullptr);
}

SurfacePtr BackBufferOf(IDirectDrawSurface2* front) {
    DDSCAPS caps{DDSCAPS_BACKBUFFER};
    IDirectDrawSurface2* back = nullptr;
    EXPECT_EQ(front->GetAttachedSurface(&caps, &back), DD_OK);
    return SurfacePtr(back);
}

uint32_t ReadPixel(IDirectDrawSurface2* surface, int x, int y) {
    int bytes = BytesPerPixel(surface);
    DDSURFACEDESC desc = Locked(surface);
    // Rows are lPitch bytes apart, which can exceed width times pixel size. In a 24-bit surface
    // with pitch 16, pixel (2, 1) starts at 16 + 6 = 22.
    const uint8_t* p = static_cast<const uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes;
    // The copy fills just the low bytes, so the rest must start as zero: a 24-bit pixel leaves the
    // top byte 0.
    uint32_t value = 0;
    std::memcpy(&value, p, size_t(bytes));
    surface->Unlock(desc.lpSurface);
    return value;
}

void WritePixel(IDirectDrawSurface2* surface, int x, int y, uint32_t value) {
    int bytes = BytesPerPixel(surface);
    DDSURFACEDESC desc = Locked(surface);
    uint8_t* p = static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes;
    std::memcpy(p, &value, size_t(bytes));
    surface->Unlock(desc.lpSurface);
}

// Values repeat beyond 16 pixels of width: (16, 0) and (0, 1) both give base + 16. WritePixel
// keeps the low bytes that fit the depth.
void WritePattern(IDirectDrawSurface2* surface, uint32_t base) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    surface->GetSurfaceDesc(&desc);
    for (DWORD y = 0; y < desc.dwHeight; ++y)
        for (DWORD x = 0; x < desc.dwWidth; ++x) WritePixel(surface, int(x), int(y), base + y * 16 + x);
}

// Row by row without pitch padding, so pixel (x, y) is at index y * width + x.
std::vector<uint32_t> ReadAll(IDirectDrawSurface2* surface) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    surface->GetSurfaceDesc(&desc);
    std::vector<uint32_t> values;
    for (DWORD y = 0; y < desc.dwHeight; ++y)
        for (DWORD x = 0; x < desc.dwWidth; ++x) values.push_back(ReadPixel(surface, int(x), int(y)));
    return values;
}
