/*
 * Covers layers that own their DirectDraw pixels and sprites that borrow them from a shared
 * buffer. For layers, a table pairs root depth, blit mode and requested depth with the depth
 * created and the blitter chosen; further tests look at mask planes, colour keys, palettes and
 * repeated initialisation. Sprites are attached to a buffer that was created beforehand, and must
 * leave it usable when they are destroyed.
 */
#include <gtest/gtest.h>

#include "DxTestSupport.h"
#include "GfxLib/TQDXBuffer.h"
#include "GfxLib/TQDXBufferSurface.h"
#include "GfxLib/TQDXBlitter.h"
#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQGfxRect.h"
#include "GfxLib/effects/TQDIBAlphaSurface.h"
#include "GfxLib/effects/TQSimpleEffectBlitter.h"

#include <utility>

namespace dx_test {
namespace {

using Kind = TQDXSurface::BlitterKind;

class ObjectSurfaceTest : public DxFixture {
protected:
    void Open(int depth) {
        session_ = OpenSession(64, 48, depth);
        ASSERT_TRUE(session_);
        root_ = OpenRoot(*session_, 64, 48);
        ASSERT_TRUE(root_);
    }

    // Declared in order of dependence: the root is destroyed before the session it was made on.
    // Layers are locals of the tests and go before both.
    std::unique_ptr<TQGfxSession> session_;
    std::unique_ptr<TQDXFlipSurface> root_;
};

struct FormatCase {
    int rootDepth;
    int32_t blitMode;
    int32_t requested;
    DWORD created;
    Kind blitter;
};

class ObjectFormatTest : public ObjectSurfaceTest, public ::testing::WithParamInterface<FormatCase> {};

// The blitter follows the depth the pixels are made in, not the request.
TEST_P(ObjectFormatTest, FormatAndBlitterFollowTheRoot) {
    const FormatCase& c = GetParam();
    Open(c.rootDepth);
    // The key is passed in every case but takes effect only for the colour-key mode.
    auto layer = OpenLayer(*root_, RECT{0, 0, 8, 4}, c.blitMode, c.requested, 0x00FF00FF);
    ASSERT_TRUE(layer);
    EXPECT_EQ(BitCountOf(layer->GetDDSurface()), c.created);
    EXPECT_EQ(layer->ChooseBlitter(), c.blitter);
    // dynamic_cast on a null pointer yields null, so these checks also hold when the layer has no
    // blitter.
    EXPECT_EQ(dynamic_cast<TQDXBlitter*>(layer->GetBlitter()) != nullptr, c.blitter == Kind::kDirectDraw);
    EXPECT_EQ(dynamic_cast<TQSimpleEffectBlitter*>(layer->GetBlitter()) != nullptr, c.blitter == Kind::kEffect);
    EXPECT_EQ(layer->GetBlitter() == nullptr, c.blitter == Kind::kNone);
}

// A request of -1 takes the root's depth, except that the 32-bit mode creates 32 bits on a 16-bit
// root. An opaque 24-bit layer gets an effect blitter on an 8-bit root but none on a 16-bit one.
// The mask modes use the effect blitter even though their pixels match the root's depth.
INSTANTIATE_TEST_SUITE_P(
    Depths, ObjectFormatTest,
    ::testing::Values(FormatCase{16, TQGfxSurface::kOpaque, -1, 16, Kind::kDirectDraw},
                      FormatCase{16, TQGfxSurface::kOpaque, 16, 16, Kind::kDirectDraw},
                      FormatCase{16, TQGfxSurface::kOpaque, 24, 24, Kind::kNone},
                      FormatCase{8, TQGfxSurface::kOpaque, 24, 24, Kind::kEffect},
                      FormatCase{8, TQGfxSurface::kColourKey, -1, 8, Kind::kDirectDraw},
                      FormatCase{16, TQGfxSurface::kThirtyTwoBit, -1, 32, Kind::kEffect},
                      FormatCase{16, TQGfxSurface::kBitMask, -1, 16, Kind::kEffect},
                      FormatCase{8, TQGfxSurface::kAlphaMask, -1, 8, Kind::kEffect}));

// The mask modes own a plane of their depth over the layer's extent.
TEST_F(ObjectSurfaceTest, MaskModesCarryAPlaneOfTheirDepth) {
    Open(16);
    for (const auto& [mode, depth] : {std::pair{TQGfxSurface::kBitMask, 1}, std::pair{TQGfxSurface::kAlphaMask, 8}}) {
        // The layer sits away from the origin, so a mask built from its position instead of its
        // extent {0, 0, 8, 4} would show up in the last check.
        auto layer = OpenLayer(*root_, RECT{4, 2, 12, 6}, mode);
        ASSERT_TRUE(layer);
        auto* mask = dynamic_cast<TQDIBAlphaSurface*>(layer->GetMask());
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->GetHeader()->bmiHeader.biBitCount, depth);
        EXPECT_TRUE(TQRectsEqual(mask->GetExtent(), layer->GetExtent()));
    }
}

TEST_F(ObjectSurfaceTest, KeyedLayerCarriesTheKeyAsAPixelValue) {
    Open(16);
    auto layer = OpenLayer(*root_, RECT{0, 0, 8, 4}, TQGfxSurface::kColourKey, -1, 0x00FF00FF);
    ASSERT_TRUE(layer);
    // Pure red and blue in 5-6-5 give 0xF81F. The key reaches the DirectDraw surface itself, which
    // lets the blit skip matching pixels.
    EXPECT_EQ(SourceKeyOf(layer->GetDDSurface()).dwColorSpaceLowValue, 0xF81Fu);
    EXPECT_TRUE(layer->IsTransparent());
    EXPECT_EQ(layer->GetBitsPerPixel(), 16);
}

TEST_F(ObjectSurfaceTest, EightBitLayerGetsTheDisplayPalette) {
    Use(Display());
    Open(8);
    auto layer = OpenLayer(*root_, RECT{0, 0, 8, 4});
    ASSERT_TRUE(layer);
    IDirectDrawPalette* attached = nullptr;
    ASSERT_EQ(layer->GetDDSurface()->GetPalette(&attached), DD_OK);
    // GetPalette added a reference for the caller, so it is released here.
    attached->Release();
}

TEST_F(ObjectSurfaceTest, InitialiseAgainMakesNewPixels) {
    Open(16);
    auto layer = OpenLayer(*root_, RECT{0, 0, 8, 4});
    ASSERT_TRUE(layer);
    // The second extent differs from 8x4 in both directions, although both hold 32 pixels, so
    // keeping the old surface could not pass.
    ASSERT_TRUE(layer->Initialise(RECT{0, 0, 16, 2}));
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    ASSERT_EQ(layer->GetDDSurface()->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.dwWidth, 16u);
    EXPECT_EQ(desc.dwHeight, 2u);
}

TEST_F(ObjectSurfaceTest, LayerWithoutARootIsNotMade) {
    Open(16);
    // The session is valid, so the missing root alone must make Initialise fail.
    TQDXObjectSurface orphan(nullptr, session_.get());
    EXPECT_FALSE(orphan.Initialise(RECT{0, 0, 8, 4}));
}

// ------------------------------------------------------------ buffer surfaces

TEST_F(ObjectSurfaceTest, BufferSurfaceSharesTheBuffersPixels) {
    Open(16);
    TQDXBuffer buffer(session_.get());
    buffer.SetColourKey(0x00FF00FF);
    // The buffer is 32x16 pixels but keeps the coordinates of its rectangle, so its top row is y =
    // 100.
    ASSERT_TRUE(buffer.Create(root_.get(), 0, 100, 32, 116));
    // The sprite gets a plain pointer to the buffer, which stays owned by the test and has to
    // outlive it.
    auto sprite = std::make_unique<TQDXBufferSurface>(root_.get(), session_.get(), &buffer);
    sprite->SetColourKey(0x00FF00FF);
    ASSERT_TRUE(sprite->Attach());
    EXPECT_EQ(sprite->GetDDSurface(), buffer.GetSurface());
    // The extent is the buffer's rectangle as it stands and is not moved to zero.
    EXPECT_TRUE(TQRectsEqual(sprite->GetExtent(), RECT{0, 100, 32, 116}));
    EXPECT_EQ(sprite->GetColourKey(), 0xF81Fu);

    // A cell of the strip: drawing at the extent's corner reaches the cell.
    sprite->SetSourceRect(RECT{8, 104, 16, 112}, false);
    // Coordinates are shifted twice here. The sprite's corner (0, 100) stands for the cell's
    // corner (8, 104), and row 104 of the buffer's rectangle is pixel row 4. The white pixel
    // therefore lands at (8, 4) of the surface.
    TQGfxDC* dc = sprite->GetDC();
    ASSERT_NE(dc, nullptr);
    dc->FillRect(RECT{0, 100, 1, 101}, 0x00FFFFFF);
    sprite->ReleaseDC();
    EXPECT_EQ(ReadPixel(buffer.GetSurface(), 8, 4), 0xFFFFu);

    sprite.reset();  // gives back its own reference only
    // The buffer must still hand out a context after the sprite is gone, which shows that its
    // surface survived.
    ASSERT_NE(buffer.GetDC(), nullptr);
    buffer.ReleaseDC();
}

TEST_F(ObjectSurfaceTest, BufferSurfaceNeedsAMadeBuffer) {
    Open(16);
    TQDXBuffer buffer(session_.get());
    // Create was never called on this buffer, so there are no pixels to attach to.
    TQDXBufferSurface sprite(root_.get(), session_.get(), &buffer);
    EXPECT_FALSE(sprite.Attach());
}

}  // namespace
}  // namespace dx_test
