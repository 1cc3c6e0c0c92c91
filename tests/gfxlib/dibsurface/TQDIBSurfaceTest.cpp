#include <gtest/gtest.h>

#include <cstring>

#include "Canvas.h"
#include "GfxLib/TQColour.h"
#include "GfxLib/TQDefaultPalette.h"
#include "GfxLib/TQGfxBlitter.h"
#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQMaskDIBBuffer.h"
#include "GfxLib/TQPalette.h"
#include "GfxLib/TQPixelFormat.h"
#include "TreeDoubles.h"

namespace dib_test {
namespace {

// Exposes the counts the surface keeps for its context and lock.
class CountedSurface : public TQDIBSurface {
   public:
    CountedSurface() : TQDIBSurface(nullptr, nullptr) {}
    int32_t DCCount() const { return m_dcCount; }
    int32_t LockCount() const { return m_lockCount; }
};

struct DepthCase {
    int depth;
    DWORD compression;
    uint32_t red, green, blue;  // the masks of the pixel format
    uint32_t redPixel;          // ColourToPixel of pure red
};

class InitialiseDepthTest : public ::testing::TestWithParam<DepthCase> {};

TEST_P(InitialiseDepthTest, MakesATopDownSectionOfTheDepth) {
    const DepthCase& c = GetParam();
    TQDIBSurface surface(nullptr, nullptr);
    surface.SetBitsPerPixel(c.depth);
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
    EXPECT_EQ(std::memcmp(surface.GetHeader()->bmiColors, expected, sizeof expected), 0);
    TQPalette* palette = surface.GetPalette();
    ASSERT_NE(palette, nullptr);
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
    EXPECT_FALSE(surface.Initialise(RECT{0, 0, 0, 4}));
    EXPECT_EQ(surface.GetHeader(), nullptr);
    EXPECT_EQ(surface.GetBits(), nullptr);
    EXPECT_EQ(surface.Lock(0), nullptr);
    EXPECT_EQ(surface.GetDC(), nullptr);
    EXPECT_TRUE(surface.Initialise(RECT{0, 0, 2, 2}));
}

// The mask planes these modes need cannot be made yet.
TEST(DIBSurfaceTest, MaskModesFailAlthoughTheSectionExists) {
    for (int32_t mode : {TQGfxSurface::kBitMask, TQGfxSurface::kAlphaMask}) {
        TQDIBSurface surface(nullptr, nullptr);
        surface.SetBitsPerPixel(24);
        surface.SetBlitMode(mode);
        EXPECT_FALSE(surface.Initialise(RECT{0, 0, 4, 4}));
        EXPECT_NE(surface.GetBits(), nullptr);
        const BITMAPINFO image = ImageHeader(4, 4, 24);
        EXPECT_FALSE(surface.CreateFromHeader(&image));
        EXPECT_NE(surface.GetBits(), nullptr);
    }
}

TEST(DIBSurfaceTest, CreateBlitterLeavesNone) {
    TQDIBSurface surface(nullptr, nullptr);
    surface.SetBlitter(new TQGfxBlitter(&surface, nullptr));
    surface.CreateBlitter();
    EXPECT_EQ(surface.GetBlitter(), nullptr);
}

TEST(DIBSurfaceTest, BottomUpSixteenBitImageGivesATopDownFiveFiveFiveSurface) {
    const BITMAPINFO image = ImageHeader(4, 3, 16);
    TQDIBSurface surface(nullptr, nullptr);
    ASSERT_TRUE(surface.CreateFromHeader(&image));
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
    const BITMAPINFO image = ImageHeader(2, -5, 24);
    TQDIBSurface surface(nullptr, nullptr);
    ASSERT_TRUE(surface.CreateFromHeader(&image));
    EXPECT_EQ(surface.GetHeader()->bmiHeader.biHeight, -5);
    EXPECT_EQ(surface.GetExtent(), (RECT{0, 0, 2, 5}));
}

// Only the colours the image declares are read; the rest stay black.
TEST(DIBSurfaceTest, ImageColoursAreCopied) {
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
    first->FillRect(RECT{10, 20, 12, 22}, RGB(255, 0, 0));  // still open
    surface.ReleaseDC();
    EXPECT_EQ(surface.DCCount(), 0);
    surface.ReleaseDC();
    EXPECT_EQ(surface.DCCount(), 0);
    TQGfxSurfaceDib* lock = surface.Lock(0);
    ASSERT_NE(lock, nullptr);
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
    ASSERT_NE(surface->GetPalette(), nullptr);
    ASSERT_NE(surface->GetDC(), nullptr);
    ASSERT_NE(surface->Lock(0), nullptr);
    surface.reset();  // the sanitizers see anything left behind
}

TEST(DIBSurfaceTest, CopyBitsToFillsABufferOfTheSameHeaderOnly) {
    Canvas canvas(24, 3, 2);
    canvas.Fill(kTQFillHorizontal, kBlackToWhite);
    const BITMAPINFO* header = canvas.Surface().GetHeader();
    TQMaskDIBBuffer same;
    ASSERT_TRUE(same.AllocateLike(header));
    canvas.Surface().CopyBitsTo(same);
    ASSERT_EQ(same.GetImageSize(), 24);  // two rows of 12 bytes
    EXPECT_EQ(std::memcmp(same.GetBits(), canvas.Surface().GetBits(), 24), 0);

    TQMaskDIBBuffer bottomUp;
    ASSERT_TRUE(bottomUp.Create(3, 2, 24, nullptr));
    canvas.Surface().CopyBitsTo(bottomUp);
    const std::vector<uint8_t> zeros(24, 0);
    EXPECT_EQ(std::memcmp(bottomUp.GetBits(), zeros.data(), 24), 0);
}

}  // namespace
}  // namespace dib_test
