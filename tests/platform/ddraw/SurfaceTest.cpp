// Surfaces: the flip chain and its fallbacks, flipping, loss and restore,
// Lock and GetDC.
#include "DDrawTestSupport.h"

namespace {

constexpr DWORD kVideoChain = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_VIDEOMEMORY;
constexpr DWORD kSystemChain = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_SYSTEMMEMORY;
// Both share 0x218 (primary 0x200, flip 0x10, complex 0x8) and differ in the memory bit, 0x4000
// for video and 0x800 for system. A changed constant in the header stops the build here.
static_assert(kVideoChain == 0x4218 && kSystemChain == 0xA18);

// One request for a flip chain under a fault setting, where an empty string means no fault, and
// the code CreateSurface should answer with.
struct ChainCase {
    const char* faults;
    DWORD backBuffers;
    DWORD caps;
    HRESULT expected;
};

class ChainCreation : public testing::TestWithParam<ChainCase> {};

TEST_P(ChainCreation, FollowsTheInjectedFaults) {
    const ChainCase& c = GetParam();
    DDrawEnvironment env("640x480x16", c.faults);
    DirectDrawPtr dd = CreateFullScreen(640, 480, 16);
    HRESULT result = DD_OK;
    SurfacePtr front = CreateChain(dd.get(), c.backBuffers, c.caps, &result);
    EXPECT_EQ(result, c.expected);
    // `front` is null for a refused chain, so the checks below would dereference nothing.
    if (c.expected != DD_OK) return;
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    ASSERT_EQ(front->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.dwWidth, 640u);
    // The count leaves out the front buffer: 2 means three surfaces in the chain.
    EXPECT_EQ(desc.dwBackBufferCount, c.backBuffers);
    // CreateChain names no format, so this green mask shows that the chain took over the 16-bit
    // display mode.
    EXPECT_EQ(desc.ddpfPixelFormat.dwGBitMask, 0x07E0u);
}

// The rows come in pairs: a fault that refuses one request lets the smaller demand through.
// Without video memory the system-memory chain still works, and where two back buffers fail, one
// succeeds. The last row lacks DDSCAPS_COMPLEX and a memory flag, so its caps are refused with no
// fault set.
INSTANTIATE_TEST_SUITE_P(
    Faults, ChainCreation,
    testing::Values(ChainCase{"", 2, kVideoChain, DD_OK}, ChainCase{"", 1, kSystemChain, DD_OK},
                    ChainCase{"no-video-memory", 2, kVideoChain, DDERR_NODIRECTDRAWHW},
                    ChainCase{"no-video-memory", 2, kSystemChain, DD_OK},
                    ChainCase{"no-back-buffers:2", 2, kSystemChain, DDERR_OUTOFMEMORY},
                    ChainCase{"no-back-buffers:2", 1, kSystemChain, DD_OK},
                    ChainCase{"", 2, DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP, DDERR_INVALIDCAPS}));

TEST(FlipChain, NeedsExclusiveMode) {
    DDrawEnvironment env;
    // CreateDirectDraw sets no cooperative level, which is the condition under test.
    DirectDrawPtr dd = CreateDirectDraw();
    HRESULT result = DD_OK;
    EXPECT_EQ(CreateChain(dd.get(), 1, kVideoChain, &result), nullptr);
    EXPECT_EQ(result, DDERR_NOEXCLUSIVEMODE);
}

// Each frame is drawn into the back buffer as one pixel value; after a flip
// the back buffer must still hold the frame shown `age` flips ago.
class FlipRotation : public testing::TestWithParam<DWORD> {};

TEST_P(FlipRotation, BackBufferHoldsTheOlderFrame) {
    DWORD backBuffers = GetParam();
    DDrawEnvironment env("64x32x32");
    DirectDrawPtr dd = CreateFullScreen(64, 32, 32);
    SurfacePtr front = CreateChain(dd.get(), backBuffers, kVideoChain);
    // Fetched once and kept over all flips: the pixels rotate between the surfaces while `back`
    // stays the one to draw into and `front` the one shown.
    SurfacePtr back = BackBufferOf(front.get());
    std::vector<uint32_t> shown = {0};  // the initial front buffer holds zeros
    for (uint32_t frame = 1; frame <= 6; ++frame) {
        size_t age = backBuffers + 1;  // counting the newest shown frame as 1
        // With two back buffers age is 3. At frame 3 `shown` is {0, f1, f2}, giving entry 0, still
        // zero; at frame 4 it is {0, f1, f2, f3}, giving f1. With one back buffer, f1 already
        // returns at frame 3. Before enough frames have been shown, the buffer has its initial
        // zeros.
        uint32_t expectedOld = shown.size() >= age ? shown[shown.size() - age] : 0;
        // The old content has to be read before the write below replaces it.
        EXPECT_EQ(ReadPixel(back.get(), 5, 5), expectedOld) << "frame " << frame;
        WritePixel(back.get(), 5, 5, frame * 0x010101);
        ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
        shown.push_back(frame * 0x010101);
        EXPECT_EQ(ReadPixel(front.get(), 5, 5), frame * 0x010101);
        // The presented picture is one flat array of rows, so (5, 5) is at 5 * 64 + 5 = 325.
        EXPECT_EQ(platform::test::LastDirectDrawPicture().pixels[5 * 64 + 5], frame * 0x010101);
    }
}

INSTANTIATE_TEST_SUITE_P(BackBuffers, FlipRotation, testing::Values(1u, 2u));

TEST(FlipChain, FlipRefusedOnPlainSurfacesAndWhileBackBufferIsLocked) {
    DDrawEnvironment env("64x32x16");
    DirectDrawPtr dd = CreateFullScreen(64, 32, 16);
    SurfacePtr plain = CreatePlain(dd.get(), 4, 4, 16);
    EXPECT_EQ(plain->Flip(nullptr, DDFLIP_WAIT), DDERR_NOTFLIPPABLE);
    SurfacePtr front = CreateChain(dd.get(), 1, kVideoChain);
    SurfacePtr back = BackBufferOf(front.get());
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    ASSERT_EQ(back->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // The lock on the back buffer blocks a flip requested on the front. The refusal leaves the
    // lock in place, so the Unlock below still succeeds and the next flip goes through.
    EXPECT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACEBUSY);
    EXPECT_EQ(back->Unlock(desc.lpSurface), DD_OK);
    EXPECT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    // The lock was already given back above, so a second Unlock has nothing to end.
    EXPECT_EQ(back->Unlock(nullptr), DDERR_NOTLOCKED);
}

TEST(LostSurfaces, EverySurfaceIsLostFromTheFaultFrameUntilRestored) {
    // Frames count from 1 by calls to Flip: the first two succeed and the third reports the loss.
    DDrawEnvironment env("64x32x16", "lose-surfaces-at-frame:3");
    DirectDrawPtr dd = CreateFullScreen(64, 32, 16);
    SurfacePtr front = CreateChain(dd.get(), 2, kVideoChain);
    SurfacePtr back = BackBufferOf(front.get());
    SurfacePtr plain = CreatePlain(dd.get(), 8, 8, 16);
    EXPECT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(plain->IsLost(), DD_OK);
    EXPECT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
    // The plain surface is no part of the chain and was not flipped, yet it is lost with the
    // others.
    for (IDirectDrawSurface2* s : {front.get(), back.get(), plain.get()}) EXPECT_EQ(s->IsLost(), DDERR_SURFACELOST);
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    HDC dc = nullptr;
    EXPECT_EQ(plain->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(back->GetDC(&dc), DDERR_SURFACELOST);
    // Source and destination are both lost at this point.
    EXPECT_EQ(back->Blt(nullptr, plain.get(), nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(front->Restore(), DD_OK);  // the whole chain comes back
    EXPECT_EQ(back->IsLost(), DD_OK);
    // Restoring the front covers its back buffers but no separate surface; `plain` needs its own
    // Restore.
    EXPECT_EQ(plain->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(plain->Restore(), DD_OK);
    // The fault struck once: a later flip works again after the restore.
    EXPECT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
}

TEST(LostSurfaces, RestoreCanBeMadeToFail) {
    DDrawEnvironment env("64x32x16", "lose-surfaces-at-frame:1,restore-fails");
    DirectDrawPtr dd = CreateFullScreen(64, 32, 16);
    SurfacePtr front = CreateChain(dd.get(), 1, kVideoChain);
    // Frame 1 is the very first flip, so this chain never presents a picture.
    EXPECT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
    // Just the failure is checked, not a particular code; the surface must then still report
    // itself lost.
    EXPECT_TRUE(FAILED(front->Restore()));
    EXPECT_EQ(front->IsLost(), DDERR_SURFACELOST);
}

TEST(Lock, GivesZeroedPixelsWithAPitchOfWholeWordsAndTheRectangleOrigin) {
    DDrawEnvironment env;
    DirectDrawPtr dd = CreateDirectDraw();
    // Five pixels of three bytes make a row of 15 bytes, a length that needs padding to reach a
    // whole word.
    SurfacePtr surface = CreatePlain(dd.get(), 5, 3, 24, 0x00FF00FF);
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(desc.lPitch, 16);  // 15 bytes of pixels, rounded up
    EXPECT_EQ(desc.dwFlags & DDSD_CKSRCBLT, DDSD_CKSRCBLT);
    EXPECT_EQ(desc.ddckCKSrcBlt.dwColorSpaceLowValue, 0x00FF00FFu);
    const uint8_t* base = static_cast<const uint8_t*>(desc.lpSurface);
    // The loop runs over the full pitch, so the padding byte at the end of each row is checked as
    // well.
    for (int i = 0; i < 3 * 16; ++i) EXPECT_EQ(base[i], 0) << i;
    surface->Unlock(desc.lpSurface);
    // Right and bottom are exclusive, so a bottom of 3 still fits a height of 3. The origin (2, 1)
    // is one row of 16 bytes plus two pixels of 3.
    RECT area{2, 1, 4, 3};
    ASSERT_EQ(surface->Lock(&area, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // `base` was taken under the earlier lock, so this also shows that the pixels did not move
    // between the two locks.
    EXPECT_EQ(static_cast<const uint8_t*>(desc.lpSurface), base + 16 + 6);
    surface->Unlock(desc.lpSurface);
    // Right edge 6 lies past the width of 5: the rectangle is refused, not clipped.
    RECT outside{2, 1, 6, 3};
    EXPECT_EQ(surface->Lock(&outside, &desc, DDLOCK_WAIT, nullptr), DDERR_INVALIDRECT);
}

TEST(GetDC, GdiDrawingIsSeenThroughLock) {
    DDrawEnvironment env;
    DirectDrawPtr dd = CreateDirectDraw();
    SurfacePtr surface = CreatePlain(dd.get(), 6, 4, 16);
    HDC dc = nullptr;
    ASSERT_EQ(surface->GetDC(&dc), DD_OK);
    HDC second = nullptr;
    // A surface gives out one DC at a time, and while it is out Lock is refused too.
    EXPECT_EQ(surface->GetDC(&second), DDERR_DCALREADYCREATED);
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    // SetPixel returns CLR_INVALID on failure, so this confirms that the DC accepts drawing at
    // that point.
    EXPECT_NE(SetPixel(dc, 1, 2, RGB(255, 0, 255)), CLR_INVALID);
    EXPECT_NE(SetPixel(dc, 5, 0, RGB(0, 255, 0)), CLR_INVALID);
    ASSERT_EQ(surface->ReleaseDC(dc), DD_OK);
    // Full red 0xF800 and full blue 0x001F make 0xF81F, with green left at zero.
    EXPECT_EQ(ReadPixel(surface.get(), 1, 2), 0xF81Fu);  // top-down rows: y = 2 is the third row
    EXPECT_EQ(ReadPixel(surface.get(), 5, 0), 0x07E0u);
    EXPECT_EQ(ReadPixel(surface.get(), 0, 0), 0u);
    // This DC was already handed back, so it no longer belongs to the surface.
    EXPECT_EQ(surface->ReleaseDC(dc), DDERR_INVALIDPARAMS);
}

// One description is reused: each step mends the fault just tested and brings in the next, so a
// refusal has a single cause.
TEST(CreateSurface, RejectsBadDescriptions) {
    DDrawEnvironment env("", "no-video-memory");
    DirectDrawPtr dd = CreateDirectDraw();
    IDirectDrawSurface2* out = nullptr;
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH;  // no height
    desc.dwWidth = 4;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    EXPECT_EQ(dd->CreateSurface(&desc, &out, nullptr), DDERR_INVALIDPARAMS);
    desc.dwFlags |= DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwHeight = 4;
    desc.ddpfPixelFormat = FormatOfDepth(16);
    // 0x0FF0 overlaps red (0xF800) in bit 0x0800 and blue (0x001F) in bit 0x0010, so it matches no
    // 16-bit layout that FormatOfDepth builds.
    desc.ddpfPixelFormat.dwGBitMask = 0x0FF0;
    EXPECT_EQ(dd->CreateSurface(&desc, &out, nullptr), DDERR_INVALIDPIXELFORMAT);
    desc.ddpfPixelFormat = FormatOfDepth(16);
    // Size and format are now valid; what remains is the demand for video memory, which the fault
    // set at the top refuses.
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
    EXPECT_EQ(dd->CreateSurface(&desc, &out, nullptr), DDERR_NODIRECTDRAWHW);
    // None of the three refusals may leave a surface behind.
    EXPECT_EQ(out, nullptr);
}

}  // namespace
