/*
 * Exercises a DIB surface from the making of its section to its destruction. A surface is made
 * either by setting a depth and calling Initialise with a rectangle, or from an image header; the
 * header, extent, pixel format and palette it then reports are compared with fixed values. The
 * depth, and the blit mode where one is used, have to be set before Initialise or CreateBlitter,
 * which act on them. Later tests draw through the counted context and read the result back through
 * the counted lock, so both are seen to work on the same pixels. Mask planes, the choice of
 * blitter and copying to a buffer are checked as well.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "Canvas.h"
#include "GfxLib/TQColour.h"
#include "GfxLib/TQDefaultPalette.h"
#include "GfxLib/TQGfxBlitter.h"
#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQMaskDIBBuffer.h"
#include "GfxLib/TQPalette.h"
#include "GfxLib/TQPixelFormat.h"
#include "GfxLib/effects/TQDIBAlphaSurface.h"
#include "GfxLib/effects/TQGDIBlitter.h"
#include "GfxLib/effects/TQSimpleEffectBlitter.h"
#include "TreeDoubles.h"

namespace dib_test {
namespace {

// Exposes the counts the surface keeps for its context and lock.
class CountedSurface : public TQDIBSurface {
   public:
    CountedSurface() : TQDIBSurface(nullptr, nullptr) {}
    // m_dcCount and m_lockCount belong to the base class and are read straight from it, so they
    // must stay reachable from a derived class.
    int32_t DCCount() const { return m_dcCount; }
    int32_t LockCount() const { return m_lockCount; }
};

struct DepthCase {
    int depth;
    DWORD compression;
    uint32_t red, green, blue;  // the masks of the pixel format
    // At 8 bits the expected value is all ones, as there are no masks to build a pixel from.
    uint32_t redPixel;          // ColourToPixel of pure red
};

class InitialiseDepthTest : public ::testing::TestWithParam<DepthCase> {};

TEST_P(InitialiseDepthTest, MakesATopDownSectionOfTheDepth) {
    const DepthCase& c = GetParam();
    TQDIBSurface surface(nullptr, nullptr);
    surface.SetBitsPerPixel(c.depth);
    // The rectangle starts away from the origin to separate size from position: the header gets 10
    // - 5 = 5 by 10 - 7 = 3, negated because a negative biHeight means top-down rows, while the
    // extent keeps 5, 7.
    ASSERT_TRUE(surface.Initialise(RECT{5, 7, 10, 10}));
    const BITMAPINFOHEADER& h = surface.GetHeader()->bmiHeader;
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 5);
    EXPECT_EQ(h.biHeight, -3);
    EXPECT_EQ(h.biBitCount, c.depth);
    EXPECT_EQ(h.biCompression, c.compression);
    EXPECT_EQ(surface.GetExtent(), (RECT{5, 7, 10, 10}));
    TQPixelFormat format;
    surface.GetPixelFormat(format);
    EXPECT_EQ(format.redMask, c.red);
    EXPECT_EQ(format.greenMask, c.green);
    EXPECT_EQ(format.blueMask, c.blue);
    EXPECT_GT(format.pitch, 0);
    EXPECT_EQ(surface.ColourToPixel(RGB(255, 0, 0)), c.redPixel);
}

// Initialise at 16 bits asks for BI_BITFIELDS with 5-6-5 masks, so pure red is 31 << 11 = 0xF800.
// The 24 and 32-bit cases share their masks and differ only in pixel size.
INSTANTIATE_TEST_SUITE_P(Depths, InitialiseDepthTest,
                         ::testing::Values(DepthCase{8, BI_RGB, 0, 0, 0, 0xFFFFFFFF},
                                           DepthCase{16, BI_BITFIELDS, 0xF800, 0x07E0, 0x001F, 0xF800},
                                           DepthCase{24, BI_RGB, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF0000},
                                           DepthCase{32, BI_RGB, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF0000}));

TEST(DIBSurfaceTest, EightBitsWithoutASessionTakeTheDefaultPalette) {
    TQDIBSurface surface(nullptr, nullptr);
    surface.SetBitsPerPixel(8);
    ASSERT_TRUE(surface.Initialise(RECT{0, 0, 4, 4}));
    RGBQUAD expected[kTQDefaultPaletteSize];
    TQFillDefaultColourTable(expected);
    // The comparison is byte for byte, so the reserved byte of each entry has to match too.
    EXPECT_EQ(std::memcmp(surface.GetHeader()->bmiColors, expected, sizeof expected), 0);
    TQPalette* palette = surface.GetPalette();
    ASSERT_NE(palette, nullptr);
    // A second call must return the same object, so callers may keep the pointer while the surface
    // is unchanged.
    EXPECT_EQ(palette, surface.GetPalette());
    ASSERT_EQ(palette->GetCount(), 256);
    EXPECT_EQ(std::memcmp(palette->GetColourTable(), expected, sizeof expected), 0);
}

TEST(DIBSurfaceTest, OneBitIsBlackAndWhite) {
    TQDIBSurface surface(nullptr, nullptr);
    surface.SetBitsPerPixel(1);
    ASSERT_TRUE(surface.Initialise(RECT{0, 0, 9, 2}));
    const RGBQUAD* table = surface.GetHeader()->bmiColors;
    EXPECT_EQ(TQColourOf(table[0]), RGB(0, 0, 0));
    EXPECT_EQ(TQColourOf(table[1]), RGB(255, 255, 255));
}

TEST(DIBSurfaceTest, FailedSectionLeavesNoHeaderAndCanBeRetried) {
    TQDIBSurface surface(nullptr, nullptr);
    surface.SetBitsPerPixel(24);
    // A rectangle of zero width makes the section fail. The getters below must then answer null
    // rather than describe a half-made surface, and the retry at the end succeeds without the
    // depth being set again.
    EXPECT_FALSE(surface.Initialise(RECT{0, 0, 0, 4}));
    EXPECT_EQ(surface.GetHeader(), nullptr);
    EXPECT_EQ(surface.GetBits(), nullptr);
    EXPECT_EQ(surface.Lock(0), nullptr);
    EXPECT_EQ(surface.GetDC(), nullptr);
    EXPECT_TRUE(surface.Initialise(RECT{0, 0, 2, 2}));
}

// The mask plane of each mode has the surface's extent and starts out
// wholly transparent, whichever way the surface was made.
TEST(DIBSurfaceTest, MaskModesMakeATransparentPlaneOfTheirDepth) {
    for (const auto& [mode, depth] : {std::pair{TQGfxSurface::kBitMask, 1}, std::pair{TQGfxSurface::kAlphaMask, 8}}) {
        TQDIBSurface surface(nullptr, nullptr);
        surface.SetBitsPerPixel(24);
        // The mode is set before Initialise because the mask plane is made along with the surface.
        surface.SetBlitMode(mode);
        ASSERT_TRUE(surface.Initialise(RECT{3, 2, 13, 6}));
        // GetMask returns a more general type, so the cast also proves which class of mask was
        // made; it gives null for any other.
        auto* mask = dynamic_cast<TQDIBAlphaSurface*>(surface.GetMask());
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->GetExtent(), (RECT{3, 2, 13, 6}));
        EXPECT_EQ(mask->GetHeader()->bmiHeader.biBitCount, depth);
        TQGfxSurfaceDib* plane = mask->Lock(surface.GetExtent(), 0);
        ASSERT_NE(plane, nullptr);
        // A whole byte is compared at either depth. At 1 bit a byte packs eight pixels, so zero
        // means that all eight are clear.
        for (LONG y = 2; y < 6; ++y)
            for (LONG x = 3; x < 13; ++x) EXPECT_EQ(*plane->PixelAddress(x, y), 0) << x << "," << y;
        mask->Unlock();

        // The same surface is remade without setting the mode again, and its mask must follow the
        // new extent, which now starts at 0, 0. GetMask is asked afresh because the earlier
        // pointer may not outlast the remake.
        const BITMAPINFO image = ImageHeader(4, 4, 24);
        ASSERT_TRUE(surface.CreateFromHeader(&image));
        ASSERT_NE(surface.GetMask(), nullptr);
        EXPECT_EQ(dynamic_cast<TQDIBAlphaSurface*>(surface.GetMask())->GetExtent(), (RECT{0, 0, 4, 4}));
    }
}

struct BlitterCase {
    int parentDepth;
    int depth;
    int32_t blitMode;
    bool effect;  // else GDI
};

class CreateBlitterTest : public ::testing::TestWithParam<BlitterCase> {};

TEST_P(CreateBlitterTest, EffectsAndDitheringGetTheEffectBlitter) {
    const BlitterCase& c = GetParam();
    TQDIBSurface parent(nullptr, nullptr);
    parent.SetBitsPerPixel(c.parentDepth);
    ASSERT_TRUE(parent.Initialise(RECT{0, 0, 8, 8}));
    // The parent is the blitter's destination, so it is declared first and destroyed last. The
    // surface itself is not initialised: depth and blit mode are enough for CreateBlitter to
    // choose.
    TQDIBSurface surface(&parent, nullptr);
    surface.SetBitsPerPixel(c.depth);
    surface.SetBlitMode(c.blitMode);
    surface.CreateBlitter();
    TQGfxBlitter* blitter = surface.GetBlitter();
    ASSERT_NE(blitter, nullptr);
    EXPECT_EQ(blitter->GetDestination(), &parent);
    // Both casts are checked, so a blitter of some third class fails whichever answer is expected.
    EXPECT_EQ(dynamic_cast<TQSimpleEffectBlitter*>(blitter) != nullptr, c.effect);
    EXPECT_EQ(dynamic_cast<TQGDIBlitter*>(blitter) != nullptr, !c.effect);
}

// An opaque surface gets the GDI blitter unless its colours must be reduced to an 8-bit parent: 24
// on 16 stays with GDI, 24 on 8 does not. Colour key, bit mask and alpha mask take the effect
// blitter even where the depths agree.
INSTANTIATE_TEST_SUITE_P(Modes, CreateBlitterTest,
                         ::testing::Values(BlitterCase{16, 16, TQGfxSurface::kOpaque, false},
                                           BlitterCase{16, 24, TQGfxSurface::kOpaque, false},
                                           BlitterCase{8, 24, TQGfxSurface::kOpaque, true},
                                           BlitterCase{8, 8, TQGfxSurface::kOpaque, false},
                                           BlitterCase{24, 24, TQGfxSurface::kColourKey, true},
                                           BlitterCase{24, 24, TQGfxSurface::kBitMask, true},
                                           BlitterCase{32, 32, TQGfxSurface::kAlphaMask, true}));

TEST(DIBSurfaceTest, BottomUpSixteenBitImageGivesATopDownFiveFiveFiveSurface) {
    const BITMAPINFO image = ImageHeader(4, 3, 16);
    TQDIBSurface surface(nullptr, nullptr);
    ASSERT_TRUE(surface.CreateFromHeader(&image));
    // BI_RGB at 16 bits means 5-5-5, unlike the 5-6-5 that Initialise makes: the green mask is 31
    // << 5 = 0x03E0 and pure red 31 << 10 = 0x7C00. The header still counts 16 bits, and only the
    // effective depth says 15.
    const BITMAPINFOHEADER& h = surface.GetHeader()->bmiHeader;
    EXPECT_EQ(h.biHeight, -3);
    EXPECT_EQ(h.biCompression, BI_RGB);
    EXPECT_EQ(surface.GetExtent(), (RECT{0, 0, 4, 3}));
    TQPixelFormat format;
    surface.GetPixelFormat(format);
    EXPECT_EQ(format.greenMask, 0x03E0u);
    EXPECT_EQ(format.GetEffectiveBitsPerPixel(), 15);
    EXPECT_EQ(surface.ColourToPixel(RGB(255, 0, 0)), 0x7C00u);
}

TEST(DIBSurfaceTest, TopDownImageGivesASurfaceAsTall) {
    // The sign of the height gives the row order, not the size, so -5 must come out as an extent
    // from 0 to 5.
    const BITMAPINFO image = ImageHeader(2, -5, 24);
    TQDIBSurface surface(nullptr, nullptr);
    ASSERT_TRUE(surface.CreateFromHeader(&image));
    EXPECT_EQ(surface.GetHeader()->bmiHeader.biHeight, -5);
    EXPECT_EQ(surface.GetExtent(), (RECT{0, 0, 2, 5}));
}

// Only the colours the image declares are read; the rest stay black.
TEST(DIBSurfaceTest, ImageColoursAreCopied) {
    // BITMAPINFO has room for one colour only, so header and colours are laid out in a byte block.
    // It ends right after the third entry, which means that reading a fourth would run past the
    // vector.
    std::vector<uint8_t> block(sizeof(BITMAPINFOHEADER) + 3 * sizeof(RGBQUAD));
    BITMAPINFO header = ImageHeader(4, 2, 8);
    header.bmiHeader.biClrUsed = 3;
    std::memcpy(block.data(), &header, sizeof(BITMAPINFOHEADER));
    const RGBQUAD colours[3] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
    std::memcpy(block.data() + sizeof(BITMAPINFOHEADER), colours, sizeof colours);
    TQDIBSurface surface(nullptr, nullptr);
    ASSERT_TRUE(surface.CreateFromHeader(reinterpret_cast<const BITMAPINFO*>(block.data())));
    const RGBQUAD* table = surface.GetHeader()->bmiColors;
    EXPECT_EQ(std::memcmp(table, colours, sizeof colours), 0);
    EXPECT_EQ(TQColourOf(table[3]), RGB(0, 0, 0));
    EXPECT_EQ(TQColourOf(table[255]), RGB(0, 0, 0));
    ASSERT_NE(surface.GetPalette(), nullptr);
    // RGBQUAD stores blue, green, red, so the entry {7, 8, 9} reads back as RGB(9, 8, 7).
    EXPECT_EQ(TQColourOf(surface.GetPalette()->GetColourTable()[2]), RGB(9, 8, 7));
}

// A remade surface describes its new colours, not those of the first.
TEST(DIBSurfaceTest, RemakingDropsTheOldPalette) {
    std::vector<uint8_t> block(sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD));
    BITMAPINFO header = ImageHeader(1, 1, 8);
    header.bmiHeader.biClrUsed = 1;
    std::memcpy(block.data(), &header, sizeof(BITMAPINFOHEADER));
    block[sizeof(BITMAPINFOHEADER) + 2] = 200;  // entry 0 red
    TQDIBSurface surface(nullptr, nullptr);
    surface.SetBitsPerPixel(8);
    ASSERT_TRUE(surface.Initialise(RECT{0, 0, 1, 1}));
    // This call matters beyond its check: it makes the surface build its palette object before the
    // remake, so that there is an old one to drop.
    ASSERT_EQ(TQColourOf(surface.GetPalette()->GetColourTable()[0]), RGB(0, 0, 0));
    ASSERT_TRUE(surface.CreateFromHeader(reinterpret_cast<const BITMAPINFO*>(block.data())));
    EXPECT_EQ(TQColourOf(surface.GetPalette()->GetColourTable()[0]), RGB(200, 0, 0));
}

TEST(DIBSurfaceTest, ContextIsCountedAndDrawsAtTheExtentsOrigin) {
    CountedSurface surface;
    surface.SetBitsPerPixel(24);
    ASSERT_TRUE(surface.Initialise(RECT{10, 20, 14, 24}));
    TQGfxDC* first = surface.GetDC();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(surface.GetDC(), first);
    EXPECT_EQ(surface.DCCount(), 2);
    surface.ReleaseDC();
    EXPECT_EQ(surface.DCCount(), 1);
    // Drawing uses the extent's coordinates, so 10, 20 is the first pixel of the bitmap. One of
    // the two GetDC calls is still unreleased, which keeps the context usable.
    first->FillRect(RECT{10, 20, 12, 22}, RGB(255, 0, 0));  // still open
    surface.ReleaseDC();
    EXPECT_EQ(surface.DCCount(), 0);
    // A release too many must leave the count at zero; at -1 the next GetDC would start from a
    // wrong count.
    surface.ReleaseDC();
    EXPECT_EQ(surface.DCCount(), 0);
    TQGfxSurfaceDib* lock = surface.Lock(0);
    ASSERT_NE(lock, nullptr);
    // Byte 2 of a 24-bit pixel is red. The right and bottom edges of the filled rectangle are
    // exclusive, so 11, 21 is its last pixel and 12, 22 is untouched.
    EXPECT_EQ(lock->PixelAddress(10, 20)[2], 255);
    EXPECT_EQ(lock->PixelAddress(11, 21)[2], 255);
    EXPECT_EQ(lock->PixelAddress(12, 22)[2], 0);
    surface.Unlock();
}

TEST(DIBSurfaceTest, MaskDrawsAlongAsTheAlphaContext) {
    TQDIBSurface surface(nullptr, nullptr);
    surface.SetBitsPerPixel(24);
    ASSERT_TRUE(surface.Initialise(RECT{0, 0, 4, 4}));
    auto* mask = new tree_test::DibMask;
    ASSERT_TRUE(mask->Initialise(RECT{0, 0, 4, 4}, 8));
    surface.SetMask(mask);
    TQGfxDC* dc = surface.GetDC();
    ASSERT_NE(dc, nullptr);
    // The mask's own context hangs on the colour context as its alpha partner, so the single
    // FillRect below marks the same pixel in both: 255 at 1, 1 and still 0 at 0, 0.
    EXPECT_EQ(dc->GetAlphaDC(), mask->GetDeviceContext());
    dc->FillRect(RECT{1, 1, 2, 2}, RGB(0, 0, 255));
    EXPECT_EQ(mask->Row(1)[1], 255);
    EXPECT_EQ(mask->Row(0)[0], 0);
    surface.ReleaseDC();
}

TEST(DIBSurfaceTest, LockIsCountedOverTheBits) {
    CountedSurface surface;
    surface.SetBitsPerPixel(32);
    ASSERT_TRUE(surface.Initialise(RECT{2, 3, 6, 5}));
    TQGfxSurfaceDib* lock = surface.Lock(7);
    ASSERT_NE(lock, nullptr);
    // Only the first lock fills in the description: the second returns the same pointer, and its
    // flags of 0 do not replace the 7. The pitch is 4 pixels x 4 bytes = 16.
    EXPECT_EQ(surface.Lock(0), lock);
    EXPECT_EQ(lock->bits, surface.GetBits());
    EXPECT_EQ(lock->rect, (RECT{2, 3, 6, 5}));
    EXPECT_EQ(lock->flags, 7u);
    EXPECT_EQ(lock->format.pitch, 16);
    surface.Unlock();
    EXPECT_EQ(surface.LockCount(), 1);
    surface.Unlock();
    surface.Unlock();
    EXPECT_EQ(surface.LockCount(), 0);
}

TEST(DIBSurfaceTest, DestroyingWithAnOpenContextAndLockGivesThemBack) {
    auto surface = std::make_unique<TQDIBSurface>(nullptr, nullptr);
    surface->SetBitsPerPixel(8);
    ASSERT_TRUE(surface->Initialise(RECT{0, 0, 4, 4}));
    // Palette, context and lock are all taken first, so that the destructor has each of them to
    // give back.
    ASSERT_NE(surface->GetPalette(), nullptr);
    ASSERT_NE(surface->GetDC(), nullptr);
    ASSERT_NE(surface->Lock(0), nullptr);
    surface.reset();  // the sanitizers see anything left behind
}

TEST(DIBSurfaceTest, CopyBitsToFillsABufferOfTheSameHeaderOnly) {
    // Three 24-bit pixels take 9 bytes, padded to 12. The gradient gives the surface non-zero
    // bytes, without which a copy could not be told from an untouched buffer.
    Canvas canvas(24, 3, 2);
    canvas.Fill(kTQFillHorizontal, kBlackToWhite);
    const BITMAPINFO* header = canvas.Surface().GetHeader();
    TQMaskDIBBuffer same;
    ASSERT_TRUE(same.AllocateLike(header));
    canvas.Surface().CopyBitsTo(same);
    ASSERT_EQ(same.GetImageSize(), 24);  // two rows of 12 bytes
    EXPECT_EQ(std::memcmp(same.GetBits(), canvas.Surface().GetBits(), 24), 0);

    TQMaskDIBBuffer bottomUp;
    // Width, height, depth and byte count equal the surface's, so only the row order in the header
    // differs. That is enough for CopyBitsTo to leave the buffer as it was, all zeros.
    ASSERT_TRUE(bottomUp.Create(3, 2, 24, nullptr));
    canvas.Surface().CopyBitsTo(bottomUp);
    const std::vector<uint8_t> zeros(24, 0);
    EXPECT_EQ(std::memcmp(bottomUp.GetBits(), zeros.data(), 24), 0);
}

}  // namespace
}  // namespace dib_test
