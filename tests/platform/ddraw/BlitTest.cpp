// Blt and BltFast: keyed copies per format, stretching, fills and the
// errors of rectangles and formats.
#include "DDrawTestSupport.h"

namespace {

// `key` and `keyed` are the same value except at 32 bits, where they differ in the top byte that
// the comparison leaves out.
struct KeyCase {
    int depth;
    DWORD key;       // the surface's CKSRCBLT value
    uint32_t keyed;  // a source pixel that must be skipped
    uint32_t kept;   // a source pixel that only differs from the key outside the compared bits, or just differs
    uint32_t expectedForKept;
};

class KeyedBlit : public testing::TestWithParam<KeyCase> {};

// Source row: [keyed, kept, keyed, 0x11]; destination starts as 0x55 bytes.
TEST_P(KeyedBlit, SkipsExactlyTheKeyPixels) {
    const KeyCase& c = GetParam();
    DDrawEnvironment env;
    DirectDrawPtr dd = CreateDirectDraw();
    // The key is set on the source surface only, as `DDBLT_KEYSRC` takes it from there; the
    // destination has none.
    SurfacePtr src = CreatePlain(dd.get(), 4, 1, c.depth, c.key);
    SurfacePtr dst = CreatePlain(dd.get(), 6, 2, c.depth);
    // Fills each byte of a pixel with 0x55 whatever the depth. Depths 15 and 16 both use two
    // bytes, hence 0x5555 for either.
    uint32_t background = c.depth == 8 ? 0x55 : c.depth <= 16 ? 0x5555 : c.depth == 24 ? 0x555555 : 0x55555555;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x) WritePixel(dst.get(), x, y, background);
    const uint32_t row[4] = {c.keyed, c.kept, c.keyed, 0x11};
    for (int x = 0; x < 4; ++x) WritePixel(src.get(), x, 0, row[x]);
    // Four by one pixels, the size of the source, so nothing is stretched: source column x lands
    // in column x + 1 of row 1. The 6x2 destination leaves a margin in which stray writes would
    // show.
    RECT to{1, 1, 5, 2};
    ASSERT_EQ(dst->Blt(&to, src.get(), nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr), DD_OK);
    EXPECT_EQ(ReadPixel(dst.get(), 0, 1), background);
    EXPECT_EQ(ReadPixel(dst.get(), 1, 1), background);
    // At 32 bits the kept pixel 0x01FF00FE must arrive with its top byte intact: that byte is left
    // out of the comparison, not out of the copy.
    EXPECT_EQ(ReadPixel(dst.get(), 2, 1), c.expectedForKept);
    EXPECT_EQ(ReadPixel(dst.get(), 3, 1), background);
    EXPECT_EQ(ReadPixel(dst.get(), 4, 1), 0x11u);
    EXPECT_EQ(ReadPixel(dst.get(), 5, 1), background);
    // The row above the rectangle, over a column that was written, shows that the copy stayed in
    // its own row.
    EXPECT_EQ(ReadPixel(dst.get(), 2, 0), background);
    // BltFast with the source key does the same.
    SurfacePtr again = CreatePlain(dd.get(), 4, 1, c.depth);
    ASSERT_EQ(again->BltFast(0, 0, src.get(), nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
    // This surface was never filled and reads 0, so a skipped pixel shows as 0 rather than as the
    // background value.
    EXPECT_EQ(ReadPixel(again.get(), 0, 0), 0u);
    EXPECT_EQ(ReadPixel(again.get(), 1, 0), c.expectedForKept);
}

// 32-bit keys compare the low 24 bits only: 0xAAFF00FF is keyed under 0x00FF00FF.
INSTANTIATE_TEST_SUITE_P(
    Formats, KeyedBlit,
    testing::Values(KeyCase{8, 253, 253, 252, 252}, KeyCase{15, 0x7C1F, 0x7C1F, 0x7C1E, 0x7C1E},
                    KeyCase{16, 0xF81F, 0xF81F, 0xF81E, 0xF81E}, KeyCase{24, 0xFF00FF, 0xFF00FF, 0xFE00FF, 0xFE00FF},
                    KeyCase{32, 0x00FF00FF, 0xAAFF00FF, 0x01FF00FE, 0x01FF00FE}));

TEST(Blt, UnkeyedCopyIgnoresTheKeyAndCopiesIndicesUnchanged) {
    DDrawEnvironment env;
    DirectDrawPtr dd = CreateDirectDraw();
    // The key is 7 and the pattern starts at 7, so pixel (0, 0) equals the key. It would be
    // missing from the copy if the key applied without `DDBLT_KEYSRC`.
    SurfacePtr src = CreatePlain(dd.get(), 3, 2, 8, 7);
    SurfacePtr dst = CreatePlain(dd.get(), 3, 2, 8);
    WritePattern(src.get(), 7);
    ASSERT_EQ(dst->Blt(nullptr, src.get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(ReadAll(dst.get()), ReadAll(src.get()));
}

TEST(Blt, StretchSamplesFloorOfScaledPosition) {
    DDrawEnvironment env;
    DirectDrawPtr dd = CreateDirectDraw();
    SurfacePtr src = CreatePlain(dd.get(), 3, 2, 16);
    WritePattern(src.get(), 0x100);  // value = 0x100 + y * 16 + x
    // Column 4 tells flooring from rounding: 4 * 3 / 7 is about 1.71, which takes source column 1,
    // where rounding would take 2.
    SurfacePtr wide = CreatePlain(dd.get(), 7, 3, 16);
    ASSERT_EQ(wide->Blt(nullptr, src.get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // columns floor(i * 3 / 7) = 0 0 0 1 1 2 2; rows floor(j * 2 / 3) = 0 0 1
    std::vector<uint32_t> expected;
    for (int j : {0, 0, 1})
        for (int i : {0, 0, 0, 1, 1, 2, 2}) expected.push_back(0x100 + j * 16 + i);
    EXPECT_EQ(ReadAll(wide.get()), expected);
    // Shrinking: 3 -> 2 columns take 0 and 1; 2 -> 1 rows take row 0.
    SurfacePtr small = CreatePlain(dd.get(), 2, 1, 16);
    ASSERT_EQ(small->Blt(nullptr, src.get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // The second column is floor(1 * 3 / 2) = 1, so source column 2 is dropped and nothing is
    // averaged.
    EXPECT_EQ(ReadAll(small.get()), (std::vector<uint32_t>{0x100, 0x101}));
}

TEST(Blt, StretchHonoursTheSourceKey) {
    DDrawEnvironment env;
    DirectDrawPtr dd = CreateDirectDraw();
    SurfacePtr src = CreatePlain(dd.get(), 2, 1, 24, 0x123456);
    WritePixel(src.get(), 0, 0, 0x123456);
    WritePixel(src.get(), 1, 0, 0xABCDEF);
    SurfacePtr dst = CreatePlain(dd.get(), 4, 2, 24);
    ASSERT_EQ(dst->Blt(nullptr, src.get(), nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr), DD_OK);
    // Columns floor(i * 2 / 4) give 0 0 1 1, and both rows come from source row 0. The key covers
    // the two pixels stretched from column 0, which keep the destination's 0.
    EXPECT_EQ(ReadAll(dst.get()), (std::vector<uint32_t>{0, 0, 0xABCDEF, 0xABCDEF, 0, 0, 0xABCDEF, 0xABCDEF}));
}

TEST(Blt, OverlappingBlitWithinOneSurfaceReadsTheOriginalPixels) {
    DDrawEnvironment env;
    DirectDrawPtr dd = CreateDirectDraw();
    SurfacePtr s = CreatePlain(dd.get(), 4, 1, 32);
    WritePattern(s.get(), 1);  // 1 2 3 4
    // Source columns 0 to 2 go to 1 to 3. A left-to-right copy in place would read pixels it had
    // just written and give 1 1 1 1 instead of 1 1 2 3.
    RECT from{0, 0, 3, 1}, to{1, 0, 4, 1};
    ASSERT_EQ(s->Blt(&to, s.get(), &from, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(ReadAll(s.get()), (std::vector<uint32_t>{1, 1, 2, 3}));
}

TEST(Blt, ColourFillWritesThePixelValueInsideTheRectangle) {
    DDrawEnvironment env;
    DirectDrawPtr dd = CreateDirectDraw();
    SurfacePtr s = CreatePlain(dd.get(), 3, 2, 24);
    DDBLTFX fx{};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0xFF123456;  // bits above the format are dropped
    // Columns 1 and 2 of row 0, as the right and bottom edges are exclusive.
    RECT area{1, 0, 3, 1};
    ASSERT_EQ(s->Blt(&area, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    EXPECT_EQ(ReadAll(s.get()), (std::vector<uint32_t>{0, 0x123456, 0x123456, 0, 0, 0}));
    // One column past the width of 3. The fill is refused as a whole, not clipped to the surface.
    RECT outside{1, 0, 4, 1};
    EXPECT_EQ(s->Blt(&outside, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_INVALIDRECT);
    // The colour comes from the `DDBLTFX`, so a fill without one is an error even though the
    // rectangle fits.
    EXPECT_EQ(s->Blt(&area, nullptr, nullptr, DDBLT_COLORFILL, nullptr), DDERR_INVALIDPARAMS);
}

// `srcDepth` is measured against a destination that is 16 bits deep throughout; `flags` is added
// to `DDBLT_WAIT`.
struct ErrorCase {
    RECT dst;
    RECT src;
    int srcDepth;
    DWORD flags;
    HRESULT expected;
};

class BltErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(BltErrors, FailTheWholeBlitAndLeaveTheDestination) {
    const ErrorCase& c = GetParam();
    DDrawEnvironment env;
    DirectDrawPtr dd = CreateDirectDraw();
    SurfacePtr dst = CreatePlain(dd.get(), 4, 4, 16);
    SurfacePtr src = CreatePlain(dd.get(), 4, 4, c.srcDepth);
    WritePattern(src.get(), 1);
    // `Blt` takes pointers to non-const rectangles, and the parameter is const, so it gets copies.
    RECT d = c.dst, s = c.src;
    EXPECT_EQ(dst->Blt(&d, src.get(), &s, DDBLT_WAIT | c.flags, nullptr), c.expected);
    // The destination starts as 16 zero pixels and the pattern has no zero in it, so a single
    // pixel copied before the error was found would show.
    EXPECT_EQ(ReadAll(dst.get()), std::vector<uint32_t>(16, 0));
}

// In order: two depths that don't match 16, among them 15 with the same pixel size; a destination
// starting at -1, whose 3x2 size matches its source; a source reaching 5 on a surface of 4; a
// destination of zero width; and a keyed blit from a surface that has no key.
INSTANTIATE_TEST_SUITE_P(
    Cases, BltErrors,
    testing::Values(ErrorCase{{0, 0, 2, 2}, {0, 0, 2, 2}, 15, 0, DDERR_INVALIDPIXELFORMAT},
                    ErrorCase{{0, 0, 2, 2}, {0, 0, 2, 2}, 32, 0, DDERR_INVALIDPIXELFORMAT},
                    ErrorCase{{-1, 0, 2, 2}, {0, 0, 3, 2}, 16, 0, DDERR_INVALIDRECT},
                    ErrorCase{{0, 0, 2, 2}, {3, 3, 5, 5}, 16, 0, DDERR_INVALIDRECT},
                    ErrorCase{{2, 2, 2, 4}, {0, 0, 2, 2}, 16, 0, DDERR_INVALIDRECT},
                    ErrorCase{{0, 0, 2, 2}, {0, 0, 2, 2}, 16, DDBLT_KEYSRC, DDERR_NOCOLORKEY}));

TEST(BltFast, PlacesTheSourceAtThePointAndChecksTheFit) {
    DDrawEnvironment env;
    DirectDrawPtr dd = CreateDirectDraw();
    SurfacePtr src = CreatePlain(dd.get(), 2, 1, 8);
    WritePattern(src.get(), 1);
    SurfacePtr dst = CreatePlain(dd.get(), 3, 2, 8);
    // Column 1 of row 1 in a surface 3 wide is element 4, so the two source pixels end up in the
    // last two places.
    ASSERT_EQ(dst->BltFast(1, 1, src.get(), nullptr, DDBLTFAST_WAIT), DD_OK);
    EXPECT_EQ(ReadAll(dst.get()), (std::vector<uint32_t>{0, 0, 0, 0, 1, 2}));
    // Column 2 plus a width of 2 ends at 4, past the 3 columns there are; the source isn't
    // clipped.
    EXPECT_EQ(dst->BltFast(2, 0, src.get(), nullptr, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
    // The position is unsigned. In 32 bits 0xFFFFFFFF + 2 wraps to 1, which would look as if it
    // fitted, so the check must not depend on that sum alone.
    EXPECT_EQ(dst->BltFast(0xFFFFFFFF, 0, src.get(), nullptr, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
}

}  // namespace
