// Palettes, and what a flip presents for 8- and 16-bit displays.
#include <array>

#include "DDrawTestSupport.h"

namespace {

constexpr DWORD kChain = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_VIDEOMEMORY;

// Entry i is red i, green 255 - i, blue i / 2. Red alone makes each entry distinct, so a colour
// points back to one index: entry 200 is (200, 55, 100).
std::array<PALETTEENTRY, 256> Ramp() {
    std::array<PALETTEENTRY, 256> entries{};
    for (int i = 0; i < 256; ++i) entries[i] = PALETTEENTRY{BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
    return entries;
}

PalettePtr CreateRampPalette(IDirectDraw2* dd) {
    std::array<PALETTEENTRY, 256> entries = Ramp();
    IDirectDrawPalette* palette = nullptr;
    // The local array is gone when this function returns, so the palette has to hold its own copy.
    // DDPCAPS_ALLOW256 makes all 256 entries definable.
    EXPECT_EQ(dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries.data(), &palette, nullptr), DD_OK);
    return PalettePtr(palette);
}

TEST(Palette, EntriesRoundTripAndRangesAreChecked) {
    DDrawEnvironment env;
    DirectDrawPtr dd = CreateDirectDraw();
    PalettePtr palette = CreateRampPalette(dd.get());
    PALETTEENTRY two[2] = {{1, 2, 3, 0}, {4, 5, 6, 0}};
    ASSERT_EQ(palette->SetEntries(0, 254, 2, two), DD_OK);
    PALETTEENTRY read[3];
    // Reads from one entry before the change: read[0] is still ramp entry 253, while read[1] and
    // read[2] are the two new ones.
    ASSERT_EQ(palette->GetEntries(0, 253, 3, read), DD_OK);
    EXPECT_EQ(read[0].peRed, 253);
    EXPECT_EQ(read[1].peBlue, 3);
    EXPECT_EQ(read[2].peGreen, 5);
    EXPECT_EQ(palette->SetEntries(0, 255, 2, two), DDERR_INVALIDPARAMS);
    EXPECT_EQ(palette->GetEntries(0, 256, 1, read), DDERR_INVALIDPARAMS);
    IDirectDrawPalette* none = nullptr;
    EXPECT_EQ(dd->CreatePalette(DDPCAPS_8BIT, nullptr, &none, nullptr), DDERR_INVALIDPARAMS);
}

TEST(Palette, AttachesToIndexedSurfacesOnly) {
    DDrawEnvironment env;
    DirectDrawPtr dd = CreateDirectDraw();
    PalettePtr palette = CreateRampPalette(dd.get());
    SurfacePtr indexed = CreatePlain(dd.get(), 2, 2, 8);
    SurfacePtr rgb = CreatePlain(dd.get(), 2, 2, 16);
    IDirectDrawPalette* attached = nullptr;
    EXPECT_EQ(indexed->GetPalette(&attached), DDERR_NOPALETTEATTACHED);
    EXPECT_EQ(indexed->SetPalette(palette.get()), DD_OK);
    EXPECT_EQ(rgb->SetPalette(palette.get()), DDERR_INVALIDPIXELFORMAT);
    ASSERT_EQ(indexed->GetPalette(&attached), DD_OK);
    EXPECT_EQ(attached, palette.get());
    // GetPalette added a reference, and `attached` is a raw pointer, so it is given back by hand.
    attached->Release();
}

TEST(Palette, GdiOnAnIndexedSurfacePicksTheNearestPaletteEntry) {
    DDrawEnvironment env;
    DirectDrawPtr dd = CreateDirectDraw();
    PalettePtr palette = CreateRampPalette(dd.get());
    SurfacePtr surface = CreatePlain(dd.get(), 2, 1, 8);
    ASSERT_EQ(surface->SetPalette(palette.get()), DD_OK);
    HDC dc = nullptr;
    ASSERT_EQ(surface->GetDC(&dc), DD_OK);
    SetPixel(dc, 1, 0, RGB(200, 55, 100));  // exactly entry 200
    // The DC must go back before ReadPixel, since Lock is refused while one is out.
    surface->ReleaseDC(dc);
    EXPECT_EQ(ReadPixel(surface.get(), 1, 0), 200u);
}

TEST(Presentation, EightBitDisplayIsShownThroughThePrimaryPalette) {
    DDrawEnvironment env("4x2x8");
    DirectDrawPtr dd = CreateFullScreen(4, 2, 8);
    SurfacePtr front = CreateChain(dd.get(), 1, kChain);
    SurfacePtr back = BackBufferOf(front.get());
    PalettePtr palette = CreateRampPalette(dd.get());
    // The palette goes on the front surface although the pixels are written to the back buffer:
    // the picture is coloured through the front's palette.
    ASSERT_EQ(front->SetPalette(palette.get()), DD_OK);
    WritePixel(back.get(), 0, 0, 0);
    WritePixel(back.get(), 1, 0, 10);
    WritePixel(back.get(), 3, 1, 255);
    ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    const platform::test::PresentedPicture& picture = platform::test::LastDirectDrawPicture();
    ASSERT_EQ(picture.width, 4);
    ASSERT_EQ(picture.height, 2);
    // Index 0 is (0, 255, 0), index 10 is (10, 245, 5) and index 255 is (255, 0, 127). The pixel
    // written at (3, 1) is found at 1 * 4 + 3 = 7.
    EXPECT_EQ(picture.pixels[0], 0x00FF00u);
    EXPECT_EQ(picture.pixels[1], 0x0AF505u);
    EXPECT_EQ(picture.pixels[7], 0xFF007Fu);
}

// A bare shift would turn full red 31 into 31 << 3 = 0xF8, and white would come out grey. The
// expected values need the low bits filled too, as in (16 << 3) | (16 >> 2) = 0x84 and, for 6-bit
// green, (32 << 2) | (32 >> 4) = 0x82.
TEST(Presentation, SixteenBitPixelsWidenSoWhiteStaysWhite) {
    DDrawEnvironment env("2x1x16,2x1x15");
    for (DWORD depth : {16u, 15u}) {
        // The pointers are local to the loop body, so the chain and then the object are released
        // before the next depth is set.
        DirectDrawPtr dd = CreateFullScreen(2, 1, depth);
        SurfacePtr front = CreateChain(dd.get(), 1, kChain);
        SurfacePtr back = BackBufferOf(front.get());
        WritePixel(back.get(), 0, 0, depth == 16 ? 0xFFFF : 0x7FFF);
        WritePixel(back.get(), 1, 0, depth == 16 ? 0x8410 : 0x4210);  // each channel at half
        ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
        const auto& pixels = platform::test::LastDirectDrawPicture().pixels;
        EXPECT_EQ(pixels[0], 0xFFFFFFu) << depth;
        // 16 of 32 widens to 0x84; the 6-bit green 32 of 64 widens to 0x82.
        EXPECT_EQ(pixels[1], depth == 16 ? 0x848284u : 0x848484u) << depth;
    }
}

}  // namespace
