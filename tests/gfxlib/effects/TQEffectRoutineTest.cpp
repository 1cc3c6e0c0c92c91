// Every direct effect routine of both tables against the reference loop on
// random images, with random rectangles and clips, and the target-mask
// update with them.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "EffectPlanes.h"
#include "EffectReference.h"
#include "GfxLib/effects/TQEffectTable.h"
#include "GfxLib/effects/TQEffectTargetMask.h"
#include "TreeDoubles.h"

namespace effect_test {
namespace {

// One cell of a routine table. A depth of 15 stands for 5-5-5 pixels stored in 16 bits.
struct RoutineCase {
    TQSpanBlock block;
    int sourceDepth;
    int targetDepth;
    TQEffectTableKind table;
};

// Builds names such as Mask1_24to8_Mmx. The array is indexed by the enum's value, so its order has
// to follow TQSpanBlock, and each case needs a distinct name for the suite to register.
std::string Name(const ::testing::TestParamInfo<RoutineCase>& info) {
    const char* blocks[] = {"Opaque", "Key", "Mask1", "Alpha8", "Alpha8OnAlpha8"};
    const RoutineCase& c = info.param;
    return std::string(blocks[int(c.block)]) + "_" + std::to_string(c.sourceDepth) + "to" +
           std::to_string(c.targetDepth) + (c.table == TQEffectTableKind::Mmx ? "_Mmx" : "_Plain");
}

// 5-5-5 and 5-6-5 both report 16 bits, so the green mask is what tells them apart; other depths
// leave it 0.
TQSpanFormat SpanFormat(int depth) {
    return TQSpanFormat{depth == 15 ? 16 : depth, depth == 15 ? 0x03E0u : depth == 16 ? 0x07E0u : 0u};
}

// Returns a rectangle of at least one pixel inside r, which must not be empty because its sizes
// are used as divisors. With r spanning 0 to 67 and left drawn as 60, right falls between 61 and
// 67.
RECT RandomSubRect(std::mt19937& random, const RECT& r) {
    const LONG w = r.right - r.left, h = r.bottom - r.top;
    const LONG left = r.left + LONG(random() % uint32_t(w)), top = r.top + LONG(random() % uint32_t(h));
    const LONG right = left + 1 + LONG(random() % uint32_t(r.right - left));
    const LONG bottom = top + 1 + LONG(random() % uint32_t(r.bottom - top));
    return RECT{left, top, right, bottom};
}

class EffectRoutineTest : public ::testing::TestWithParam<RoutineCase> {
protected:
    DefaultPalette palette_;
};

TEST_P(EffectRoutineTest, MatchesTheReferenceLoopOnRandomImages) {
    const RoutineCase& c = GetParam();
    // The column is dereferenced unchecked, so AllRoutines may list only depth pairs that have
    // one.
    const TQEffectRoutine routine =
        TQEffectRoutineFor(c.table, c.block, *TQEffectColumnFor(SpanFormat(c.sourceDepth), SpanFormat(c.targetDepth)));
    ASSERT_NE(routine, nullptr);
    const bool dithers = c.sourceDepth == 24 && c.targetDepth == 8;
    const int maskDepth = c.block == TQSpanBlock::Mask1 ? 1 : 8;
    const bool masked = c.block == TQSpanBlock::Mask1 || c.block == TQSpanBlock::Alpha8;
    // The seed is fixed, so a failing trial can be repeated. The table kind is not part of it,
    // which gives the Plain and Mmx versions of a cell the same images.
    std::mt19937 random(20240 + uint32_t(c.sourceDepth) * 7 + uint32_t(c.block) * 131);
    for (int trial = 0; trial < 24; ++trial) {
        // The origin is away from zero so that mixing up absolute and plane-relative coordinates
        // shows. Rows also carry padding: 70 pixels of 24 bits take 210 bytes in a pitch of 212.
        const RECT sourcePlaneRect{11, 5, 11 + 70, 5 + 9};
        const RECT targetPlaneRect{0, 0, 67, 8};
        Plane source(sourcePlaneRect, c.sourceDepth), sourceMask(sourcePlaneRect, maskDepth);
        Plane target(targetPlaneRect, c.targetDepth);
        // Even trials use a 1-bit target mask and odd ones an 8-bit mask, to reach both kinds of
        // update.
        Plane targetMask(targetPlaneRect, trial % 2 == 0 ? 1 : 8);
        source.Randomise(random);
        sourceMask.RandomiseWithRuns(random);
        target.Randomise(random);
        targetMask.Randomise(random);

        TQEffectParams p;
        p.source = &source.lock;
        p.target = &target.lock;
        p.sourceMask = masked ? &sourceMask.lock : nullptr;
        p.targetMask = masked ? &targetMask.lock : nullptr;
        p.sourceRect = RandomSubRect(random, sourcePlaneRect);
        // The destination may start left of the target, as the dithers allow.
        const LONG dl = LONG(random() % 20) - 4, dt = LONG(random() % 3);
        // The destination has the source's size, as these routines copy without stretching.
        p.destinationRect = RECT{dl, dt, dl + p.sourceRect.right - p.sourceRect.left,
                                 dt + p.sourceRect.bottom - p.sourceRect.top};
        // A narrow source can miss the target altogether: 3 pixels wide from -4 it ends at -1.
        // Such trials are skipped, since RandomSubRect cannot divide an empty rectangle.
        const RECT reachable = TQIntersectRects(p.destinationRect, targetPlaneRect);
        if (TQIsRectEmpty(reachable)) continue;
        p.clip = RandomSubRect(random, reachable);
        p.palette.inverseMap = palette_.palette->GetInverseMap();
        p.palette.colourTable = palette_.palette->GetColourTable();
        p.palette.fifteenBitColours = palette_.palette->Get15BitColours();
        // A key that really occurs in the source.
        p.palette.colourKey = c.sourceDepth == 24 ? LoadPixel(source.lock.PixelAddress(p.sourceRect.left, p.sourceRect.top), 3) : 0;
        // Random 24-bit pixels would hardly ever repeat the key, so it is planted at up to 40 of
        // the 630 positions. This has to happen before either loop reads the source, which both
        // share.
        if (c.block == TQSpanBlock::ColourKey)
            for (int k = 0; k < 40; ++k) {
                const LONG x = sourcePlaneRect.left + LONG(random() % 70), y = sourcePlaneRect.top + LONG(random() % 9);
                StorePixel(source.lock.PixelAddress(x, y), 3, p.palette.colourKey);
            }

        // Copied before anything is drawn, so both sides start from the same random background.
        // The copy constructor points each lock at its own bytes, which keeps the reference from
        // writing into the real target.
        Plane expected(target), expectedMask(targetMask);
        TQEffectParams reference = p;
        reference.target = &expected.lock;
        reference.targetMask = masked ? &expectedMask.lock : nullptr;
        // Only 24 to 8 bits dithers; in the other cases both depths are equal, so one depth is
        // enough for the direct loop.
        if (dithers)
            ReferenceDitherRows(reference, c.block);
        else
            ReferenceDirectRows(reference, c.block, c.sourceDepth);
        if (masked) ReferenceTargetMask(reference, c.block);

        routine(p);
        tree_test::DibSurface unused(nullptr);
        if (masked) TQUpdateTargetMask(unused, p);
        // Compares whole buffers, row padding included, so a write outside the clip fails as
        // surely as a wrong pixel inside it.
        ASSERT_EQ(target.bytes, expected.bytes) << "trial " << trial;
        ASSERT_EQ(targetMask.bytes, expectedMask.bytes) << "trial " << trial;
    }
}

// Lists 13 cells for each table, 26 in all. Opaque and ColourKey appear only for 24 to 8, and
// Mask1 has no 8-bit cell; the table test below checks that those gaps are null.
std::vector<RoutineCase> AllRoutines() {
    std::vector<RoutineCase> cases;
    for (TQEffectTableKind table : {TQEffectTableKind::Plain, TQEffectTableKind::Mmx}) {
        cases.push_back({TQSpanBlock::Opaque, 24, 8, table});
        cases.push_back({TQSpanBlock::ColourKey, 24, 8, table});
        for (int depth : {15, 16, 24, 32}) cases.push_back({TQSpanBlock::Mask1, depth, depth, table});
        cases.push_back({TQSpanBlock::Mask1, 24, 8, table});
        for (int depth : {8, 15, 16, 24, 32}) cases.push_back({TQSpanBlock::Alpha8, depth, depth, table});
        cases.push_back({TQSpanBlock::Alpha8, 24, 8, table});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Tables, EffectRoutineTest, ::testing::ValuesIn(AllRoutines()), Name);

// The cells without a routine are left to the stretch fallback, and so is
// every pair of depths a routine would write with the wrong pixel size.
TEST(EffectTableTest, OnlyTheDescribedCellsHaveRoutines) {
    for (TQEffectTableKind table : {TQEffectTableKind::Plain, TQEffectTableKind::Mmx}) {
        // Stops before the sixth column, 24 to 8, where these two blocks do have routines.
        for (int column = 0; column < 5; ++column) {
            EXPECT_EQ(TQEffectRoutineFor(table, TQSpanBlock::Opaque, TQSpanColumn(column)), nullptr);
            EXPECT_EQ(TQEffectRoutineFor(table, TQSpanBlock::ColourKey, TQSpanColumn(column)), nullptr);
        }
        EXPECT_EQ(TQEffectRoutineFor(table, TQSpanBlock::Mask1, TQSpanColumn::Bits8), nullptr);
        for (int column = 0; column < 6; ++column)
            EXPECT_EQ(TQEffectRoutineFor(table, TQSpanBlock::Alpha8OnAlpha8, TQSpanColumn(column)), nullptr);
    }
    EXPECT_FALSE(TQEffectColumnFor(SpanFormat(16), SpanFormat(32)));
    // Both formats store 16 bits, so this pair is turned down on the green mask alone.
    EXPECT_FALSE(TQEffectColumnFor(SpanFormat(16), SpanFormat(15)));
    EXPECT_FALSE(TQEffectColumnFor(SpanFormat(8), SpanFormat(24)));
    EXPECT_EQ(TQEffectColumnFor(SpanFormat(24), SpanFormat(8)), TQSpanColumn::Bits24To8);
    EXPECT_EQ(TQEffectColumnFor(SpanFormat(15), SpanFormat(15)), TQSpanColumn::Bits15);
}

}  // namespace
}  // namespace effect_test
