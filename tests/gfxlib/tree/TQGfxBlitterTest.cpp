/*
 * Checks which area the base blitter is asked to paint when a surface is drawn. The requested area
 * is cut down by the sprite's clip rectangle, its blit clip and the root's rectangle; if nothing
 * is left, no blit may be logged. The surfaces stay the same across the table, and only the area
 * and the blit clip vary.
 */
#include <gtest/gtest.h>

#include <optional>

#include "TreeDoubles.h"

namespace {

using tree_test::DibSurface;
using tree_test::LoggingBlitter;

// A sprite-like surface: source pixels (0, 0, 20, 20), shown at
// (30, 30, 50, 50) on a root whose rectangle ends at 40 down and across.
struct ClipCase {
    const char* name;
    RECT area;
    RECT blitClip;
    std::optional<RECT> painted;
};

class BaseBlit : public testing::TestWithParam<ClipCase> {};

TEST_P(BaseBlit, PaintsAreaWithinTheDestinationAreaAndTheDestination) {
    const ClipCase& c = GetParam();
    DibSurface root(nullptr);
    root.SetRect(RECT{0, 0, 40, 40}, false);
    DibSurface sprite(&root);
    sprite.CreateBlitter();
    sprite.SetRect(RECT{0, 0, 20, 20}, false);
    sprite.SetClipRect(RECT{30, 30, 50, 50}, false);
    sprite.SetBlitClip(c.blitClip);
    sprite.DrawTo(c.area);
    const auto& calls = sprite.Blitter()->calls;
    if (!c.painted) {
        EXPECT_TRUE(calls.empty());
        return;
    }
    ASSERT_EQ(calls.size(), 1u);
    // Source and destination arrive uncut, so the mapping between them stays the same however
    // small the painted area is.
    EXPECT_EQ(calls[0].source, (RECT{0, 0, 20, 20}));
    EXPECT_EQ(calls[0].destination, (RECT{30, 30, 50, 50}));
    EXPECT_EQ(calls[0].area, *c.painted);
}

// An unset blit clip sets no limit. In spriteOffTheDestination the area does overlap the sprite,
// from 40 to 50, but the root ends at 40, so nothing remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, BaseBlit,
    testing::Values(ClipCase{"wholeScreen", {0, 0, 100, 100}, kTQRectNotSet, RECT{30, 30, 40, 40}},
                    ClipCase{"partOfTheSprite", {32, 0, 36, 35}, kTQRectNotSet, RECT{32, 30, 36, 35}},
                    ClipCase{"besideTheSprite", {0, 0, 30, 100}, kTQRectNotSet, std::nullopt},
                    ClipCase{"spriteOffTheDestination", {40, 40, 60, 60}, kTQRectNotSet, std::nullopt},
                    ClipCase{"narrowedByBlitClip", {0, 0, 100, 100}, {0, 0, 35, 100}, RECT{30, 30, 35, 40}},
                    ClipCase{"blitClipElsewhere", {0, 0, 100, 100}, {0, 0, 10, 10}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TQGfxBlitter, BaseAnswersAndDestination) {
    DibSurface root(nullptr), other(nullptr);
    DibSurface source(&root);
    TQGfxBlitter blitter(&source, &root);
    EXPECT_FALSE(blitter.CanBlit());
    EXPECT_FALSE(blitter.LeavesGaps());
    EXPECT_FALSE(blitter.IsSoftwareBlitter());
    blitter.Invalidate(RECT{1, 1, 4, 4});
    EXPECT_EQ(root.GetDirtyRect(), (RECT{1, 1, 4, 4}));
    blitter.SetDestination(&other);
    EXPECT_EQ(blitter.GetDestination(), &other);
    // A null destination is allowed: the Invalidate and Blit that follow must cope with having no
    // surface.
    blitter.SetDestination(nullptr);
    blitter.Invalidate(RECT{1, 1, 4, 4});  // nowhere to show
    blitter.Blit(RECT{0, 0, 10, 10});
    EXPECT_EQ(blitter.GetSource(), &source);
}

}  // namespace
