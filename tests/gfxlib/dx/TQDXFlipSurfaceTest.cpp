/*
 * Exercises the flip chain behind the root surface: how it is created when memory or back buffers
 * are short, how stale back buffers catch up, the frame-rate display, the palette and the drawing
 * offset. Faults passed to Open decide what the emulated display refuses. Time is set by hand, so
 * frame rates are exact.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DxTestSupport.h"
#include "GfxLib/TQGfxPalette.h"
#include "TreeDoubles.h"

namespace dx_test {
namespace {

class FlipSurfaceTest : public DxFixture {
protected:
    // The display is configured before the session opens, because OpenSession would otherwise
    // settle on the default display without the faults.
    void Open(const std::string& faults, int depth = 16) {
        Use(Display("1024x768x32", kSmallModes, faults));
        session_ = OpenSession(64, 48, depth);
        ASSERT_TRUE(session_);
    }

    // Tests hold their root in a local variable, so it is destroyed before this session.
    std::unique_ptr<TQGfxSession> session_;
};

struct ChainCase {
    const char* faults;
    bool made;
    int buffers;
    DWORD memory;
};

class ChainTest : public FlipSurfaceTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ChainTest, FallsBackToSystemMemoryThenToOneBackBuffer) {
    const ChainCase& c = GetParam();
    Open(c.faults);
    auto root = std::make_unique<TQDXFlipSurface>(session_.get());
    ASSERT_EQ(root->Initialise(RECT{0, 0, 64, 48}), c.made);
    // A failed chain must not register itself with the session. The buffer count and memory of
    // such a case are not checked.
    if (!c.made) {
        EXPECT_EQ(session_->GetPrimarySurface(), nullptr);
        return;
    }
    EXPECT_EQ(root->GetBufferCount(), c.buffers);
    EXPECT_EQ(root->GetCurrentBuffer(), 0);
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    ASSERT_EQ(root->GetFrontSurface()->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.ddsCaps.dwCaps & (DDSCAPS_VIDEOMEMORY | DDSCAPS_SYSTEMMEMORY), c.memory);
    ASSERT_NE(root->GetDDSurface(), nullptr);
    // Drawing goes to the back buffer, so the drawing surface must differ from the one on show.
    EXPECT_NE(root->GetDDSurface(), root->GetFrontSurface());
    EXPECT_EQ(session_->GetPrimarySurface(), root.get());
    // Destroying the root must also clear the session's pointer to it, or the session would keep a
    // dangling primary surface.
    root.reset();
    EXPECT_EQ(session_->GetPrimarySurface(), nullptr);
}

// The buffer count includes the front surface: 3 means two back buffers and 2 means one. The
// combined fault shows that both fallbacks can apply together, while refusing even a single back
// buffer leaves no chain at all.
INSTANTIATE_TEST_SUITE_P(
    Faults, ChainTest,
    ::testing::Values(ChainCase{"", true, 3, DDSCAPS_VIDEOMEMORY},
                      ChainCase{"no-video-memory", true, 3, DDSCAPS_SYSTEMMEMORY},
                      ChainCase{"no-back-buffers:2", true, 2, DDSCAPS_VIDEOMEMORY},
                      ChainCase{"no-video-memory,no-back-buffers:2", true, 2, DDSCAPS_SYSTEMMEMORY},
                      ChainCase{"no-back-buffers:1", false, 0, 0}));

// ------------------------------------------------------------ history

struct HistoryCase {
    const char* faults;
    int buffers;
};

class HistoryTest : public FlipSurfaceTest, public ::testing::WithParamInterface<HistoryCase> {};

// Each frame gets its own 4x4 square with a gap after it: frame 2 covers x = 16 to 20. Frame 5
// ends at 44, still inside the 64-pixel root.
RECT AreaOfFrame(int frame) { return RECT{frame * 8, 0, frame * 8 + 4, 4}; }

// Each frame draws what changed in it and in the frames the other buffers
// showed since this one was last drawn: nothing is left behind anywhere.
TEST_P(HistoryTest, BackBufferCatchesUpWithTheOtherBuffers) {
    const HistoryCase& c = GetParam();
    Open(c.faults);
    auto root = OpenRoot(*session_, 64, 48);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->GetBufferCount(), c.buffers);
    tree_test::LoggingContext child(root.get(), "child", nullptr);
    for (int frame = 0; frame < 6; ++frame) {
        root->Invalidate(AreaOfFrame(frame));
        root->Update(false);
        RECT expected = AreaOfFrame(frame);
        // A buffer comes round again after c.buffers frames, so it has missed the c.buffers - 1
        // frames before this one. With three buffers, frame 3 redraws frames 1 to 3, x = 8 to 28.
        // While a buffer has never been drawn, frame - back is negative and the whole root is
        // expected; in frame 1 back = 2 replaces the union found for back = 1.
        for (int back = 1; back < c.buffers; ++back)
            expected = frame - back >= 0 ? TQUnionRects(expected, AreaOfFrame(frame - back)) : root->GetRect();
        EXPECT_TRUE(TQRectsEqual(child.drawnTo, expected))
            << "frame " << frame << ": " << child.drawnTo.left << "," << child.drawnTo.right;
        // A frame's area is stored one slot behind the buffer index it was drawn at. With three
        // buffers frame 0 goes to slot 2 and frame 1 to slot 0.
        const int stored = (frame + c.buffers - 1) % c.buffers;
        EXPECT_TRUE(TQRectsEqual(root->GetHistory(stored), AreaOfFrame(frame)));
    }
    // Six frames are full rounds for chains of two and three, so the index is back at 0 in both.
    EXPECT_EQ(root->GetCurrentBuffer(), 6 % c.buffers);
}

INSTANTIATE_TEST_SUITE_P(Chains, HistoryTest,
                         ::testing::Values(HistoryCase{"", 3}, HistoryCase{"no-back-buffers:2", 2}));

// ------------------------------------------------------------ frame rate

TEST_F(FlipSurfaceTest, FrameRateAppearsAfterTheFirstFullWindowInverted) {
    Open("");
    auto root = OpenRoot(*session_, 64, 48);
    ASSERT_TRUE(root);
    session_->GetPalette();  // its first use refreshes the whole screen
    // This clears the area dirtied by the palette, so that only the frame-rate text can dirty the
    // root later on.
    root->Update(false);
    root->SetShowFrameRate(true);
    for (int frame = 0; frame < 21; ++frame) {  // 0 .. 2000 ms: no full window yet
        platform::test::SetTime(DWORD(frame * 100));
        root->EndDraw();
    }
    EXPECT_EQ(root->GetFramesPerSecond(), -1);
    EXPECT_FALSE(TQIsRectSet(root->GetDirtyRect()));

    // EndDraw flips this filled back buffer to the front, so the text is later found on a known
    // colour.
    FillSurface(root->GetDDSurface(), 0x1234);
    platform::test::SetTime(2100);
    root->EndDraw();
    // The frame at 2100 ms is the 22nd, and 22000 / 2100 truncates to 10.
    EXPECT_EQ(root->GetFramesPerSecond(), 22 * 1000 / 2100);

    const RECT text = root->GetDirtyRect();
    // The text starts 30 pixels left of the middle, here at x = 2.
    EXPECT_EQ(text.left, 64 / 2 - 30);
    EXPECT_EQ(text.top, 0);
    ASSERT_GT(text.right, text.left);
    ASSERT_GT(text.bottom, 0);
    int inverted = 0;
    // The text may be wider than the 64-pixel surface, so columns beyond it are skipped. 0xEDCB is
    // 0x1234 with all 16 bits inverted.
    for (LONG y = text.top; y < text.bottom; ++y)
        for (LONG x = text.left; x < text.right && x < 64; ++x) {
            const uint32_t pixel = ReadPixel(root->GetFrontSurface(), int(x), int(y));
            EXPECT_TRUE(pixel == 0x1234 || pixel == 0xEDCB) << x << "," << y;
            inverted += pixel == 0xEDCB;
        }
    // Without this check, a display that drew nothing would pass the loop above.
    EXPECT_GT(inverted, 0);
}

TEST_F(FlipSurfaceTest, NoFrameRateUnlessAsked) {
    Open("");
    auto root = OpenRoot(*session_, 64, 48);
    ASSERT_TRUE(root);
    // Thirty frames run to 2900 ms, well past the 2100 ms at which the rate appears when it is
    // switched on.
    for (int frame = 0; frame < 30; ++frame) {
        platform::test::SetTime(DWORD(frame * 100));
        root->EndDraw();
    }
    EXPECT_EQ(root->GetFramesPerSecond(), -1);
    EXPECT_FALSE(TQIsRectSet(root->GetDirtyRect()));
}

// ------------------------------------------------------------ palette, offset

TEST_F(FlipSurfaceTest, EightBitChainGetsTheDisplayPalette) {
    Open("", 8);
    auto root = OpenRoot(*session_, 64, 48);
    ASSERT_TRUE(root);
    IDirectDrawPalette* attached = nullptr;
    ASSERT_EQ(root->GetFrontSurface()->GetPalette(&attached), DD_OK);
    EXPECT_EQ(attached, session_->GetPalette()->GetDirectDrawPalette());
    // DirectDraw's GetPalette adds a reference, which has to be given back.
    attached->Release();
}

TEST_F(FlipSurfaceTest, DirectColourChainHasNoPalette) {
    Open("");
    auto root = OpenRoot(*session_, 64, 48);
    ASSERT_TRUE(root);
    IDirectDrawPalette* attached = nullptr;
    EXPECT_EQ(root->GetFrontSurface()->GetPalette(&attached), DDERR_NOPALETTEATTACHED);
}

TEST_F(FlipSurfaceTest, OffsetMovesMappedRectangles) {
    Open("");
    auto root = OpenRoot(*session_, 64, 48);
    ASSERT_TRUE(root);
    root->SetOffset(POINT{5, 7});
    RECT area{1, 2, 3, 4};
    root->OffsetFromExtent(area);
    EXPECT_TRUE(TQRectsEqual(area, RECT{6, 9, 8, 11}));
    // The offset is added to both corners, so the 64x48 root moves to {5, 7, 69, 55} without
    // changing size.
    RECT whole = root->GetRect();
    root->MapToSurface(whole);
    EXPECT_TRUE(TQRectsEqual(whole, RECT{5, 7, 69, 55}));
}

}  // namespace
}  // namespace dx_test
