// Font matching and the metrics GDI reports for it.
#include <gtest/gtest.h>

#include <cstring>

#include "TextTestSupport.h"

using namespace gdi_text_test;

namespace {

// Selects fonts by name, height, width and style, and checks which face answers and what GDI then
// reports for it. The usual path is a FontSpec given to UseFont, which puts the font on a canvas's
// DC, followed by readings through FaceOf, Metrics and Extent. Some tests compare two canvases
// that differ in one property, others expect exact numbers worked out from the face's design
// units. The last groups leave UseFont aside in places to work on stock fonts, font handles and
// calls that have to fail.
struct FaceCase {
    const char* face;
    BYTE pitchAndFamily;
    const char* reported;
};

class FaceNameTest : public testing::TestWithParam<FaceCase> {};

// Substituted faces keep their own name, as GDI reports an installed face;
// names nothing stands in for fall back by pitch and family.
TEST_P(FaceNameTest, GetTextFaceNamesTheSelectedFont) {
    TextCanvas canvas;
    FontSpec wanted;
    wanted.face = GetParam().face;
    wanted.pitchAndFamily = GetParam().pitchAndFamily;
    canvas.UseFont(wanted);
    EXPECT_EQ(FaceOf(canvas.Dc()), GetParam().reported);
}

// The empty name with no family bits ends at the sans face. FIXED_PITCH alone is enough to reach
// the mono face, while VARIABLE_PITCH leaves the choice to the family bits beside it.
INSTANTIATE_TEST_SUITE_P(Faces, FaceNameTest,
                         testing::Values(FaceCase{"Arial", 0, "Arial"}, FaceCase{"Helvetica", 0, "Helvetica"},
                                         FaceCase{"Times New Roman", 0, "Times New Roman"},
                                         FaceCase{"Courier New", 0, "Courier New"},
                                         FaceCase{"DejaVu Sans", 0, "DejaVu Sans"},
                                         FaceCase{"", 0, "Liberation Sans"},
                                         FaceCase{"", FF_ROMAN, "Liberation Serif"},
                                         FaceCase{"", FF_MODERN, "Liberation Mono"},
                                         FaceCase{"No Such Face", FIXED_PITCH, "Liberation Mono"},
                                         FaceCase{"No Such Face", VARIABLE_PITCH | FF_ROMAN, "Liberation Serif"}));

struct SubstituteCase {
    const char* face;
    const char* family;
};

class SubstituteTest : public testing::TestWithParam<SubstituteCase> {};

TEST_P(SubstituteTest, MeasuresAsTheCompatibleFamily) {
    TextCanvas asked, family;
    FontSpec wanted;
    wanted.face = GetParam().face;
    asked.UseFont(wanted);
    // Only the name changes in the shared spec, so a difference in the measurements can come from
    // nothing but the face.
    wanted.face = GetParam().family;
    family.UseFont(wanted);
    const TEXTMETRIC a = asked.Metrics(), b = family.Metrics();
    EXPECT_EQ(a.tmHeight, b.tmHeight);
    EXPECT_EQ(a.tmAscent, b.tmAscent);
    EXPECT_EQ(a.tmAveCharWidth, b.tmAveCharWidth);
    // The sentence contains the whole lower-case alphabet, so the total draws on the width of each
    // of those letters.
    const std::string text = "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ(asked.Extent(text).cx, family.Extent(text).cx);
}

INSTANTIATE_TEST_SUITE_P(Families, SubstituteTest,
                         testing::Values(SubstituteCase{"Arial", "Liberation Sans"},
                                         SubstituteCase{"Times New Roman", "Liberation Serif"},
                                         SubstituteCase{"Courier New", "Liberation Mono"}));

TEST(FontMetricsTest, SerifSansAndMonoMeasureDifferently) {
    TextCanvas sans, serif;
    sans.UseFont({.face = "Arial"});
    serif.UseFont({.face = "Times New Roman"});
    EXPECT_NE(sans.Extent("Hello, world").cx, serif.Extent("Hello, world").cx);
}

class HeightTest : public testing::TestWithParam<LONG> {};

// Negative heights give the em, positive ones the cell.
TEST_P(HeightTest, FollowsTheSignRule) {
    TextCanvas canvas;
    const LONG height = GetParam();
    canvas.UseFont({.face = "Arial", .height = height});
    const TEXTMETRIC tm = canvas.Metrics();
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // The cell less the internal leading is the em: a height of -12 has to give 12 here, whereas a
    // height of 16 has to give a tmHeight of 16.
    if (height < 0) EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -height);
    else EXPECT_EQ(tm.tmHeight, height);
    // The Arial cell is 2288 units against an em of 2048, so some leading remains even at -8,
    // where ascent 7 and descent 2 make a cell of 9.
    EXPECT_GT(tm.tmInternalLeading, 0);
}

INSTANTIATE_TEST_SUITE_P(Heights, HeightTest, testing::Values(-8, -12, -16, -33, -100, 10, 16, 37, 100));

// Ascent and descent are the Windows metrics of the face rounded on their
// own (1854 and 434 of 2048 units), the external leading the rounded line
// gap (67 units), the average width the frequency-weighted letter width.
TEST(FontMetricsTest, ArialAtSixteenPixels) {
    TextCanvas canvas;
    canvas.UseFont({.face = "Arial", .height = -16});
    const TEXTMETRIC tm = canvas.Metrics();
    // 16 * 1854 / 2048 is 14.48 and 16 * 434 / 2048 is 3.39, giving 14 + 3 = 17 and an internal
    // leading of 17 - 16 = 1. Rounding the sum, 17.875, would give a cell of 18 instead.
    EXPECT_EQ(tm.tmAscent, 14);
    EXPECT_EQ(tm.tmDescent, 3);
    EXPECT_EQ(tm.tmInternalLeading, 1);
    // 16 * 67 / 2048 is 0.52, which just rounds up to 1.
    EXPECT_EQ(tm.tmExternalLeading, 1);
    EXPECT_EQ(tm.tmAveCharWidth, 7);
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    EXPECT_EQ(tm.tmFirstChar, 0x20);
    EXPECT_EQ(tm.tmLastChar, 0xFF);
    EXPECT_EQ(tm.tmBreakChar, 0x20);
    EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
    EXPECT_GT(tm.tmMaxCharWidth, tm.tmAveCharWidth);
}

// A positive height is shared out over the 1854 + 434 = 2288 units of the cell, not over the em,
// so the ascent is 13 here but 14 for -16. The two parts must still add up to 16.
TEST(FontMetricsTest, CellOfSixteenSplitsByTheWindowsMetrics) {
    TextCanvas canvas;
    canvas.UseFont({.face = "Arial", .height = 16});
    const TEXTMETRIC tm = canvas.Metrics();
    EXPECT_EQ(tm.tmAscent, 13);  // 16 * 1854 / 2288, rounded
    EXPECT_EQ(tm.tmDescent, 3);
}

// Zero asks for a default size, and the expected 16 equals the cell that a DC reports before any
// font is selected.
TEST(FontMetricsTest, HeightZeroIsTheSystemFontCell) {
    TextCanvas canvas;
    canvas.UseFont({.face = "Arial", .height = 0});
    EXPECT_EQ(canvas.Metrics().tmHeight, 16);
}

struct PitchCase {
    const char* face;
    bool fixed;
    BYTE family;
};

class PitchTest : public testing::TestWithParam<PitchCase> {};

// TMPF_FIXED_PITCH is set for variable-pitch fonts: GDI's inverted meaning.
TEST_P(PitchTest, ReportsPitchAndFamily) {
    TextCanvas canvas;
    canvas.UseFont({.face = GetParam().face});
    const BYTE bits = canvas.Metrics().tmPitchAndFamily;
    // A clear bit means fixed pitch, hence the comparison with 0.
    EXPECT_EQ((bits & kTmpfFixedPitch) == 0, GetParam().fixed);
    EXPECT_NE(bits & kTmpfTrueType, 0);
    // The family sits in the upper four bits; the mask drops the pitch and technology flags below
    // them.
    EXPECT_EQ(bits & 0xF0, GetParam().family);
}

INSTANTIATE_TEST_SUITE_P(Faces, PitchTest,
                         testing::Values(PitchCase{"Courier New", true, FF_MODERN},
                                         PitchCase{"Arial", false, FF_SWISS},
                                         PitchCase{"Times New Roman", false, FF_ROMAN}));

TEST(FontMetricsTest, FixedPitchAdvancesAreAllTheAverageWidth) {
    TextCanvas canvas;
    canvas.UseFont({.face = "Courier New", .height = -20});
    // Narrow, wide, punctuation and space characters are mixed so that a proportional face could
    // not pass. The widths in dx are cumulative, so entry i has to be i + 1 averages.
    const char text[] = "iMW. ";
    INT dx[5] = {};
    SIZE size{};
    ASSERT_TRUE(GetTextExtentExPoint(canvas.Dc(), text, 5, 0, nullptr, dx, &size));
    const LONG average = canvas.Metrics().tmAveCharWidth;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(dx[i], average * (i + 1)) << i;
}

TEST(FontMetricsTest, WidthScalesTheAverageCharacter) {
    TextCanvas natural, wide;
    natural.UseFont({.face = "Arial", .height = -16});
    // The natural average at this height is 7, so a width of 21 asks for a threefold horizontal
    // stretch and must leave the height alone.
    wide.UseFont({.face = "Arial", .height = -16, .width = 21});
    EXPECT_EQ(wide.Metrics().tmAveCharWidth, 21);
    EXPECT_EQ(wide.Metrics().tmHeight, natural.Metrics().tmHeight);
    const double ratio = double(wide.Extent("abcdefghij").cx) / natural.Extent("abcdefghij").cx;
    // The tolerance leaves room for advances that are rounded to whole pixels one by one, which
    // keeps the ratio from being exactly 3.
    EXPECT_NEAR(ratio, 3.0, 0.35);
}

TEST(FontMetricsTest, BoldIsHeavierAndWider) {
    TextCanvas regular, bold;
    regular.UseFont({.face = "Arial", .height = -16});
    bold.UseFont({.face = "Arial", .height = -16, .weight = FW_BOLD});
    EXPECT_EQ(bold.Metrics().tmWeight, FW_BOLD);
    // Only the direction is checked here; the exact gain is pinned for the synthetic bold in the
    // next test.
    EXPECT_GT(bold.Extent("Hello world").cx, regular.Extent("Hello world").cx);
}

// A family with no bold file is emboldened: every advance one pixel wider.
TEST(FontMetricsTest, SyntheticBoldWidensEveryAdvance) {
    TextCanvas regular, bold;
    regular.UseFont({.face = "DejaVu Math TeX Gyre", .height = -16});
    bold.UseFont({.face = "DejaVu Math TeX Gyre", .height = -16, .weight = FW_BOLD});
    // "Hello" has five characters, so one pixel each makes 5.
    EXPECT_EQ(bold.Extent("Hello").cx, regular.Extent("Hello").cx + 5);
    EXPECT_EQ(bold.Metrics().tmWeight, FW_BOLD);
}

TEST(FontMetricsTest, StyleFlagsAreReported) {
    TextCanvas canvas;
    canvas.UseFont({.face = "Arial", .italic = 1, .underline = 1, .strikeOut = 1});
    const TEXTMETRIC tm = canvas.Metrics();
    EXPECT_EQ(tm.tmItalic, 1);
    EXPECT_EQ(tm.tmUnderlined, 1);
    EXPECT_EQ(tm.tmStruckOut, 1);
}

// Logical sizes go through the DC's scale: a -16 font on a DC that doubles
// every length is a 32-pixel em, and reads back in logical units.
TEST(FontMetricsTest, ScaledDcMeasuresInLogicalUnits) {
    TextCanvas scaled, device;
    // The mode has to be set before the extents, because GDI ignores extent calls in a mapping
    // mode with fixed scales such as the default MM_TEXT. One window unit then covers two viewport
    // pixels.
    SetMapMode(scaled.Dc(), MM_ANISOTROPIC);
    SetWindowExtEx(scaled.Dc(), 1, 1, nullptr);
    SetViewportExtEx(scaled.Dc(), 2, 2, nullptr);
    scaled.UseFont({.face = "Arial", .height = -16});
    device.UseFont({.face = "Arial", .height = -32});
    const std::string text = "Scaled text";
    // Half a unit is allowed because logical results are whole numbers: a device width of 101 is
    // 50.5 units, and either 50 or 51 passes.
    EXPECT_NEAR(scaled.Metrics().tmHeight, device.Metrics().tmHeight / 2.0, 0.5);
    EXPECT_NEAR(scaled.Extent(text).cx, device.Extent(text).cx / 2.0, 0.5);
}

TEST(StockFontTest, FreshDcUsesTheBoldSystemFont) {
    // UseFont is not called, so the readings describe the font the DC starts with.
    TextCanvas canvas;
    EXPECT_EQ(FaceOf(canvas.Dc()), "System");
    const TEXTMETRIC tm = canvas.Metrics();
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
}

TEST(StockFontTest, SurvivesDeleteObject) {
    HGDIOBJ system = GetStockObject(SYSTEM_FONT);
    ASSERT_NE(system, nullptr);
    DeleteObject(system);
    TextCanvas canvas;
    // Another stock font goes in first, since a new DC already reports "System" and reselecting
    // the deleted handle would otherwise prove nothing.
    SelectObject(canvas.Dc(), GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(FaceOf(canvas.Dc()), "MS Shell Dlg");
    SelectObject(canvas.Dc(), system);
    EXPECT_EQ(FaceOf(canvas.Dc()), "System");
}

TEST(FontObjectTest, CreateFontKeepsItsLogFont) {
    HFONT font = CreateFont(-20, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Times New Roman");
    ASSERT_NE(font, nullptr);
    LOGFONT read{};
    // GetObject returns the number of bytes it stored, so a full LOGFONT is required before its
    // fields are read.
    ASSERT_EQ(GetObject(font, sizeof read, &read), int(sizeof read));
    EXPECT_EQ(read.lfHeight, -20);
    EXPECT_EQ(read.lfWeight, FW_BOLD);
    EXPECT_EQ(read.lfItalic, 1);
    EXPECT_STREQ(read.lfFaceName, "Times New Roman");
    DeleteObject(font);
}

TEST(FontObjectTest, GetTextFaceTruncatesAndSizes) {
    TextCanvas canvas;
    canvas.UseFont({.face = "Arial"});
    // With no buffer the call returns the size needed, terminator included: 5 letters + 1 = 6.
    EXPECT_EQ(GetTextFace(canvas.Dc(), 0, nullptr), 6);
    // The buffer starts without a terminator, so the string comparison relies on the call writing
    // one. Four places hold "Ari" and the terminator, and the returned count includes it.
    char name[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(GetTextFace(canvas.Dc(), 4, name), 4);
    EXPECT_STREQ(name, "Ari");
}

TEST(FontObjectTest, CallsOnNoDcFail) {
    // The output structures are valid, leaving the null DC as the only reason for these calls to
    // fail.
    TEXTMETRIC tm{};
    SIZE size{};
    EXPECT_FALSE(GetTextMetrics(nullptr, &tm));
    EXPECT_FALSE(GetTextExtentPoint32(nullptr, "a", 1, &size));
    EXPECT_FALSE(TextOut(nullptr, 0, 0, "a", 1));
    EXPECT_FALSE(SetTextJustification(nullptr, 1, 1));
    EXPECT_EQ(GetTextFace(nullptr, 0, nullptr), 0);
    // This call takes no DC; the null here is the font description.
    EXPECT_EQ(CreateFontIndirect(nullptr), nullptr);
}

}  // namespace
