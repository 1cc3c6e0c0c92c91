/*
 * Tests the off-screen buffer made to match another surface: its pixel format, size, colour key,
 * counted device context and failed creation. Each test opens a session and a root at a chosen
 * depth, then creates the buffer from the root and a rectangle. The results are checked on the
 * underlying DirectDraw surface as well as through the buffer.
 */
#include <gtest/gtest.h>

#include "DxTestSupport.h"
#include "GfxLib/TQDXBuffer.h"
#include "GfxLib/TQGfxDC.h"

namespace dx_test {
namespace {

class BufferTest : public DxFixture {
protected:
    // A session and root at `depth` (15 gives 5-5-5).
    bool Open(int depth) {
        session_ = OpenSession(64, 48, depth);
        if (!session_) return false;
        root_ = OpenRoot(*session_, 64, 48);
        return root_ != nullptr;
    }

    // The root holds on to the session, so the session is declared first and outlives it.
    std::unique_ptr<TQGfxSession> session_;
    std::unique_ptr<TQDXFlipSurface> root_;
};

struct KeyCase {
    int depth;
    COLORREF key;
    DWORD pixel;
};

class BufferKeyTest : public BufferTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(BufferKeyTest, KeyBecomesThePixelValueOfTheFormat) {
    const KeyCase& c = GetParam();
    ASSERT_TRUE(Open(c.depth));
    TQDXBuffer buffer(session_.get());
    // The key is given as a COLORREF before Create, when the buffer has no pixel format yet. The
    // test reads back the converted value from the finished surface.
    buffer.SetColourKey(c.key);
    ASSERT_TRUE(buffer.Create(root_.get(), 0, 0, 8, 4));
    const DDCOLORKEY key = SourceKeyOf(buffer.GetSurface());
    EXPECT_EQ(key.dwColorSpaceLowValue, c.pixel);
    EXPECT_EQ(key.dwColorSpaceHighValue, c.pixel);
}

// Full red and blue give 31 << 11 | 31 = 0xF81F in 5-6-5 and 31 << 10 | 31 = 0x7C1F in 5-5-5. A
// COLORREF with high byte 1 names a palette index directly, hence 5. COLORREF keeps red in the low
// byte, so 0x00123456 turns into 0x563412 at 32 bits.
INSTANTIATE_TEST_SUITE_P(Formats, BufferKeyTest,
                         ::testing::Values(KeyCase{16, 0x00FF00FF, 0xF81F}, KeyCase{15, 0x00FF00FF, 0x7C1F},
                                           KeyCase{8, 0x00FF00FF, 253}, KeyCase{8, 0x01000005, 5},
                                           KeyCase{32, 0x00123456, 0x563412}));

TEST_F(BufferTest, TakesTheSourceFormatAndTheRectanglesSize) {
    ASSERT_TRUE(Open(16));
    TQDXBuffer buffer(session_.get());
    // The arguments are edges and not a size: 42 - 10 = 32 wide and 36 - 20 = 16 high.
    ASSERT_TRUE(buffer.Create(root_.get(), 10, 20, 42, 36));
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    ASSERT_EQ(buffer.GetSurface()->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.dwWidth, 32u);
    EXPECT_EQ(desc.dwHeight, 16u);
    // A six-bit green mask tells 5-6-5 from 5-5-5, where it would be 0x03E0.
    EXPECT_EQ(desc.ddpfPixelFormat.dwGBitMask, 0x07E0u);
    EXPECT_EQ(desc.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY, DDSCAPS_SYSTEMMEMORY);
    DDCOLORKEY key{};
    EXPECT_NE(buffer.GetSurface()->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);  // no key asked for
}

TEST_F(BufferTest, ContextIsCountedAndStartsAtTheBuffersCorner) {
    ASSERT_TRUE(Open(16));
    TQDXBuffer buffer(session_.get());
    ASSERT_TRUE(buffer.Create(root_.get(), 10, 20, 42, 36));
    TQGfxDC* dc = buffer.GetDC();
    ASSERT_NE(dc, nullptr);
    // With this origin, drawing at (10, 20) reaches the buffer's first pixel, so callers can keep
    // using the rectangle's own coordinates.
    EXPECT_EQ(dc->GetOrigin().x, 10);
    EXPECT_EQ(dc->GetOrigin().y, 20);
    EXPECT_EQ(buffer.GetDC(), dc);

    // Two GetDC calls are outstanding here. DirectDraw hands out one context per surface at a
    // time, so asking the surface directly shows whether the buffer still holds its own.
    HDC direct = nullptr;
    buffer.ReleaseDC();
    EXPECT_NE(buffer.GetSurface()->GetDC(&direct), DD_OK);  // still held by the buffer
    buffer.ReleaseDC();
    ASSERT_EQ(buffer.GetSurface()->GetDC(&direct), DD_OK);  // given back
    buffer.GetSurface()->ReleaseDC(direct);
    buffer.ReleaseDC();  // an extra release does nothing
}

TEST_F(BufferTest, FailedCreateLeavesNoSurface) {
    ASSERT_TRUE(Open(16));
    TQDXBuffer buffer(session_.get());
    // An empty rectangle is refused, and GetDC on the surfaceless buffer must then answer null.
    EXPECT_FALSE(buffer.Create(root_.get(), 0, 0, 0, 0));
    EXPECT_EQ(buffer.GetSurface(), nullptr);
    EXPECT_EQ(buffer.GetDC(), nullptr);
    ASSERT_TRUE(buffer.Create(root_.get(), 0, 0, 4, 4));
    EXPECT_FALSE(buffer.Create(nullptr, 0, 0, 4, 4));  // the old surface is gone too
    EXPECT_EQ(buffer.GetSurface(), nullptr);
}

}  // namespace
}  // namespace dx_test
