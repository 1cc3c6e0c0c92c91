/*
 * Checks what a graphics session reports about a described display and what it hands on to
 * surfaces and palettes. Tests that need a particular display describe it with Use first, then
 * open a session through Init or OpenSession and read back its depth, palette or count. The
 * session count and the loaded state of DirectDraw belong to the class rather than to one session,
 * so they are followed as sessions open, fail and close. The later tests trace the palette from
 * the session to a surface and to its DirectDraw counterpart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DxTestSupport.h"
#include "GfxLib/TQDefaultPalette.h"
#include "GfxLib/TQGfxPalette.h"
#include "GfxLib/TQGfxPrimarySurface.h"

namespace dx_test {
namespace {

// Records what the session tells its primary surface, in order.
class RecordingPrimary : public TQGfxPrimarySurface {
public:
    // Records only and does not call the base class. The pointer is kept for identity checks and
    // is not owned.
    void SetPalette(TQGfxPalette* palette) override {
        calls.push_back("SetPalette");
        given = palette;
    }
    void Refresh() override { calls.push_back("Refresh"); }

    std::vector<std::string> calls;
    TQGfxPalette* given = nullptr;
};

class SessionTest : public DxFixture {};

TEST_F(SessionTest, InitTakesTheDesktopDepthAndModesSetTheirOwn) {
    // The desktop runs at 16 bits. Both 64x48 modes are offered, but the 16-bit one is set to be
    // refused, so its failure below is not for want of being listed.
    Use(Display{"800x600x16", "64x48x8,64x48x16", "refuse-mode:64x48x16"});
    TQGfxSession session(Window(), TQGfxSession::DXFullScreenExclusive);
    ASSERT_TRUE(session.Init(-1));
    EXPECT_EQ(session.GetBitsPerPixel(), 16);
    EXPECT_NE(session.GetDirectDraw(), nullptr);
    EXPECT_NE(TQGfxSession::GetCPUType(), 0);

    EXPECT_TRUE(session.SetDisplayMode(64, 48, 8));
    EXPECT_EQ(session.GetBitsPerPixel(), 8);
    EXPECT_FALSE(session.SetDisplayMode(64, 48, 16));
    // A refused change must leave the depth of the last mode that succeeded, 8, not the 16 that
    // was asked for.
    EXPECT_EQ(session.GetBitsPerPixel(), 8);
}

TEST_F(SessionTest, DirectDrawStaysLoadedWhileAnySessionHoldsIt) {
    Use(Display{});
    // The count is static, so a session still open from an earlier test in the same process would
    // spoil the figures below.
    ASSERT_EQ(TQGfxSession::GetSessionCount(), 0);
    TQGfxSession first(Window(), TQGfxSession::DXFullScreenExclusive);
    TQGfxSession second(Window(), TQGfxSession::DXFullScreenExclusive);
    ASSERT_TRUE(first.Init());
    ASSERT_TRUE(second.Init());
    EXPECT_EQ(TQGfxSession::GetSessionCount(), 2);

    first.Close();
    first.Close();  // a second Close changes nothing
    // Two sessions less one is 1. If the repeated Close counted as well, this would be 0 while the
    // second session is still open.
    EXPECT_EQ(TQGfxSession::GetSessionCount(), 1);
    EXPECT_TRUE(TQGfxSession::IsDirectDrawLoaded());
    second.Close();
    EXPECT_EQ(TQGfxSession::GetSessionCount(), 0);
    EXPECT_FALSE(TQGfxSession::IsDirectDrawLoaded());

    // The view set up again loads it afresh.
    TQGfxSession third(Window(), TQGfxSession::DXFullScreenExclusive);
    ASSERT_TRUE(third.Init());
    EXPECT_TRUE(TQGfxSession::IsDirectDrawLoaded());
    EXPECT_EQ(TQGfxSession::GetSessionCount(), 1);
}

TEST_F(SessionTest, FailedInitClosesAndLeavesTheCountAlone) {
    Use(Display{"1024x768x32", "", "no-directdraw"});
    TQGfxSession session(Window(), TQGfxSession::DXFullScreenExclusive);
    EXPECT_FALSE(session.Init());
    EXPECT_EQ(session.GetDirectDraw(), nullptr);
    // The failed Init left this session uncounted, so Close must not subtract it; the count would
    // otherwise fall to -1.
    session.Close();
    EXPECT_EQ(TQGfxSession::GetSessionCount(), 0);
}

TEST_F(SessionTest, ExclusiveLevelNeedsAWindow) {
    Use(Display{});
    TQGfxSession session(nullptr, TQGfxSession::DXFullScreenExclusive);
    EXPECT_FALSE(session.Init(32));
    EXPECT_EQ(TQGfxSession::GetSessionCount(), 0);
}

TEST_F(SessionTest, PrimarySurfaceOnADirectColourDisplayIsOnlyStored) {
    auto session = OpenSession(64, 48, 16);
    ASSERT_TRUE(session);
    RecordingPrimary primary;
    session->SetPrimarySurface(&primary);
    EXPECT_EQ(session->GetPrimarySurface(), &primary);
    EXPECT_TRUE(primary.calls.empty());
}

TEST_F(SessionTest, PrimarySurfaceOnAnEightBitDisplayGetsThePaletteThenRefreshes) {
    Use(Display{"1024x768x32", "64x48x8"});
    auto session = OpenSession(64, 48, 8);
    ASSERT_TRUE(session);
    RecordingPrimary primary;
    session->SetPrimarySurface(&primary);
    // The whole vector is compared, so the order counts too: the palette has to arrive before the
    // refresh.
    EXPECT_EQ(primary.calls, (std::vector<std::string>{"SetPalette", "Refresh"}));
    ASSERT_NE(primary.given, nullptr);
    EXPECT_EQ(primary.given, session->GetPalette());

    // Registering again keeps the palette that others may hold.
    TQGfxPalette* first = primary.given;
    session->SetPrimarySurface(&primary);
    EXPECT_EQ(primary.given, first);
    // Each registration makes two calls, so the second brings the total to 4: the same palette is
    // handed over and refreshed again.
    EXPECT_EQ(primary.calls.size(), 4u);
}

TEST_F(SessionTest, PaletteIsTheDefaultOneAtAnyDepth) {
    Use(Display{"1024x768x32", "64x48x24"});
    auto session = OpenSession(64, 48, 24);
    ASSERT_TRUE(session);
    TQGfxPalette* palette = session->GetPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetCount(), 256);
    // Magenta has equal red and blue, so this lookup gives the same answer whichever of the two
    // comes first in the value.
    EXPECT_EQ(palette->NearestIndex(0x00FF00FF), 253);
    EXPECT_EQ(session->GetPalette(), palette);
}

TEST_F(SessionTest, MissingSessionHasNoPalette) { EXPECT_EQ(TQGetSessionPalette(nullptr), nullptr); }

TEST_F(SessionTest, SurfacesAskTheSessionForDepthAndPalette) {
    auto session = OpenSession(64, 48, 16);
    ASSERT_TRUE(session);
    // The layer has no parent and is given no depth or palette of its own, which leaves the
    // session as the source of both answers.
    TQDXObjectSurface layer(nullptr, session.get());
    EXPECT_EQ(layer.GetBitsPerPixel(), 16);
    EXPECT_EQ(layer.GetPalette(), session->GetPalette());
}

// ------------------------------------------------------- DirectDraw palette

PALETTEENTRY EntryOf(IDirectDrawPalette* palette, int index) {
    // Filler that is not black: if GetEntries wrote nothing, 1 | 2 | 3 would give 3 and the check
    // for black would fail rather than pass by luck.
    PALETTEENTRY entry{1, 2, 3, 4};
    EXPECT_EQ(palette->GetEntries(0, DWORD(index), 1, &entry), DD_OK);
    return entry;
}

TEST_F(SessionTest, DirectDrawPaletteHoldsTheLogPalette) {
    auto session = OpenSession(64, 48, 16);
    ASSERT_TRUE(session);
    IDirectDrawPalette* palette = session->GetPalette()->GetDirectDrawPalette();
    ASSERT_NE(palette, nullptr);
    // Asking twice must return the same object, not a newly created one.
    EXPECT_EQ(session->GetPalette()->GetDirectDrawPalette(), palette);
    const PALETTEENTRY magenta = EntryOf(palette, 253);
    EXPECT_EQ(magenta.peRed, 0xFF);
    EXPECT_EQ(magenta.peGreen, 0x00);
    EXPECT_EQ(magenta.peBlue, 0xFF);
}

TEST_F(SessionTest, ShortPaletteFillsTheDisplayPaletteWithBlack) {
    auto session = OpenSession(64, 48, 16);
    ASSERT_TRUE(session);
    // RGBQUAD lists blue first and PALETTEENTRY red first, so the third colour {70, 80, 90} has to
    // come back with red 90 and blue 70.
    const RGBQUAD colours[3] = {{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}};
    TQGfxPalette palette(colours, 3, session.get());
    ASSERT_EQ(palette.GetLogPalette()->palNumEntries, 256);
    IDirectDrawPalette* ddPalette = palette.GetDirectDrawPalette();
    ASSERT_NE(ddPalette, nullptr);
    const PALETTEENTRY third = EntryOf(ddPalette, 2);
    EXPECT_EQ(third.peRed, 90);
    EXPECT_EQ(third.peBlue, 70);
    // Index 200 lies past the three given colours. The OR is 0 only when all three channels are.
    const PALETTEENTRY beyond = EntryOf(ddPalette, 200);
    EXPECT_EQ(beyond.peRed | beyond.peGreen | beyond.peBlue, 0);
}

TEST_F(SessionTest, PaletteWithoutDirectDrawHasNoDirectDrawPalette) {
    TQGfxSession closed(nullptr, TQGfxSession::DXFullScreenExclusive);
    // Init was not called, yet the session still hands out a palette; only the DirectDraw side of
    // it is null.
    EXPECT_EQ(closed.GetPalette()->GetDirectDrawPalette(), nullptr);
    TQGfxPalette free;
    free.SetDefault();
    EXPECT_EQ(free.GetDirectDrawPalette(), nullptr);
}

}  // namespace
}  // namespace dx_test
