/*
 * Draws a small source surface onto a root through a four-cornered polygon and compares the root's
 * pixels with the texels expected there. Each test builds its surfaces, hands the blitter to the
 * source, sets the polygon's rectangles where it needs them, and then blits directly or through
 * the root's update. The polygon has to be set before drawing: its bounds become the sprite's clip
 * rectangle, and without it nothing is locked or painted. The last test covers a 24-bit source on
 * an 8-bit root, with and without a palette.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "../tree/TreeDoubles.h"
#include "GfxLib/TQPalette.h"
#include "GfxLib/TQTexMapBlitter.h"

namespace {

using tree_test::DibSurface;

constexpr uint32_t kKey = 0x00FF00FF;     // magenta as a 32-bit pixel
constexpr uint32_t kScene = 0x00102030;  // what the root shows before

uint32_t Pixel32(const DibSurface& s, int width, int x, int y) {
    uint32_t v;
    // Assumes rows of exactly width * 4 bytes, so width must be the surface's full width: on the
    // 16-wide root, (5, 6) lies at byte (6 * 16 + 5) * 4 = 404.
    std::memcpy(&v, s.Bits() + (y * width + x) * 4, 4);
    return v;
}
void SetPixel32(DibSurface& s, int width, int x, int y, uint32_t v) { std::memcpy(s.Bits() + (y * width + x) * 4, &v, 4); }

// A 16 x 16 32-bit root with a 4 x 4 keyed sprite on it: texel (x, y) is
// 0x00AA0000 | y << 8 | x, and its top-left texel is the key.
struct Scene {
    DibSurface root{nullptr, 32};
    // Declared after root because it takes root's address: members are built in order and
    // destroyed in reverse, so the sprite goes away first.
    DibSurface sprite{&root, 32};
    TQTexMapBlitter* blitter = nullptr;

    Scene() {
        root.Initialise(RECT{0, 0, 16, 16});
        root.SetRect(RECT{0, 0, 16, 16}, false);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) SetPixel32(root, 16, x, y, kScene);
        sprite.SetColourKey(kKey);
        sprite.Initialise(RECT{0, 0, 4, 4});
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) SetPixel32(sprite, 4, x, y, 0x00AA0000u | (y << 8) | x);
        // Replaces 0x00AA0000 at texel (0, 0), so exactly one pixel of the drawn sprite must let
        // the scene show through.
        SetPixel32(sprite, 4, 0, 0, kKey);
        blitter = new TQTexMapBlitter(&sprite, &root);
        sprite.SetBlitter(blitter);
    }
    uint32_t At(int x, int y) const { return Pixel32(root, 16, x, y); }
};

TEST(TexMapBlitter, DrawsTheKeyedSpriteThroughItsPolygon) {
    Scene s;
    s.blitter->GetTexMapData().SetRects(RECT{0, 0, 4, 4}, RECT{5, 6, 9, 10});
    EXPECT_EQ(s.sprite.GetClipRect(), (RECT{5, 6, 9, 10}));
    s.blitter->Blit(RECT{0, 0, 16, 16});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The right and bottom edges are exclusive, so the polygon's corners are (5, 6) and
            // (8, 9). Column 8 is drawn, but the row of the bottom corners, 9, is not.
            const bool inside = x >= 5 && x <= 8 && y >= 6 && y <= 8;  // rows top to bottom - 2
            const bool key = x == 5 && y == 6;
            const uint32_t expected = inside && !key ? 0x00AA0000u | ((y - 6) << 8) | (x - 5) : kScene;
            EXPECT_EQ(s.At(x, y), expected) << x << "," << y;
        }
    EXPECT_EQ(s.sprite.locksGivenBack, 1);
    EXPECT_EQ(s.root.locksGivenBack, 1);
}

TEST(TexMapBlitter, DrawsOnlyInsideTheArea) {
    Scene s;
    s.blitter->GetTexMapData().SetRects(RECT{0, 0, 4, 4}, RECT{5, 6, 9, 10});
    s.blitter->Blit(RECT{7, 0, 16, 16});
    EXPECT_EQ(s.At(6, 7), kScene);
    // The clip starts two columns into the sprite, so the texture position has to advance with it:
    // column 7 shows texel x = 7 - 5 = 2, not 0.
    EXPECT_EQ(s.At(7, 7), 0x00AA0102u);  // same texel as unclipped
    EXPECT_EQ(s.At(8, 7), 0x00AA0103u);
}

TEST(TexMapBlitter, NewBoundsMoveTheClipAndInvalidateOldAndNew) {
    Scene s;
    s.blitter->GetTexMapData().SetRects(RECT{0, 0, 4, 4}, RECT{5, 6, 9, 10});
    s.root.Update(false);  // draws and clears the dirty area
    ASSERT_FALSE(TQIsRectSet(s.root.GetDirtyRect()));
    s.blitter->GetTexMapData().SetDestRect(RECT{10, 2, 14, 6});
    EXPECT_EQ(s.sprite.GetClipRect(), (RECT{10, 2, 14, 6}));
    // Union of the old (5, 6, 9, 10) and the new (10, 2, 14, 6). The root had to be clean
    // beforehand, or the area left by SetRects would hide a missing invalidation of the old place.
    EXPECT_EQ(s.root.GetDirtyRect(), (RECT{5, 2, 14, 10}));
}

TEST(TexMapBlitter, WithoutAPolygonNothingIsLocked) {
    Scene s;
    s.blitter->BlitRects(RECT{0, 0, 4, 4}, RECT{0, 0, 16, 16}, RECT{0, 0, 16, 16});
    EXPECT_EQ(s.sprite.locksGivenBack, 0);
    EXPECT_EQ(s.At(0, 0), kScene);
    EXPECT_TRUE(s.blitter->LeavesGaps());
    EXPECT_TRUE(s.blitter->CanBlit());
    EXPECT_TRUE(s.blitter->IsSoftwareBlitter());
}

// An 8-bit root whose palette is black and white.
class PalettedRoot : public DibSurface {
public:
    PalettedRoot() : DibSurface(nullptr, 8) {
        const RGBQUAD colours[] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        m_palette = std::make_unique<TQPalette>(colours, 2);
    }
    TQPalette* GetPalette() override { return withPalette ? m_palette.get() : nullptr; }
    bool withPalette = true;

private:
    std::unique_ptr<TQPalette> m_palette;
};

TEST(TexMapBlitter, DithersATrueColourSourceOntoAPalettedRoot) {
    for (bool withPalette : {true, false}) {
        PalettedRoot root;
        root.withPalette = withPalette;
        root.Initialise(RECT{0, 0, 8, 8});
        root.SetRect(RECT{0, 0, 8, 8}, false);
        // 7 is no index of the two-colour palette, so an untouched pixel cannot be mistaken for
        // black (0) or white (1).
        std::memset(root.Bits(), 7, 8 * 8);
        DibSurface sprite(&root, 24);
        sprite.Initialise(RECT{0, 0, 4, 4});
        std::memset(sprite.Bits(), 0xFF, 4 * 4 * 3);  // white; rows are 12 bytes
        auto* blitter = new TQTexMapBlitter(&sprite, &root);
        sprite.SetBlitter(blitter);
        blitter->GetTexMapData().SetRects(RECT{0, 0, 4, 4}, RECT{2, 2, 6, 6});
        blitter->Blit(RECT{0, 0, 8, 8});
        // Row 3 is within the drawn rows 2 to 4. Columns 2 and 5 are the polygon's first and last,
        // and column 1 is just outside it. Without a palette they all keep 7.
        const uint8_t* row = root.Bits() + 3 * 8;  // pitch 8
        EXPECT_EQ(row[1], 7) << withPalette;
        EXPECT_EQ(row[2], withPalette ? 1 : 7) << withPalette;
        EXPECT_EQ(row[5], withPalette ? 1 : 7) << withPalette;
    }
}

}  // namespace
