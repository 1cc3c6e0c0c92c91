// Turned text: escapement turns the baseline and, in GM_COMPATIBLE, the
// glyphs with it; GM_ADVANCED turns the glyphs by the orientation and
// composes a rotating world transform with both.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>

#include "../gdi_metafile/MetafileBuilder.h"
#include "TextTestSupport.h"

using namespace gdi_text_test;

namespace {

constexpr COLORREF kInk = RGB(0, 0, 160);
constexpr COLORREF kPaper = RGB(0, 200, 0);
constexpr LONG kHeight = -24;

struct Angles {
    LONG escapement = 0;
    LONG orientation = 0;
    BYTE underline = 0;
};

// Selects an Arial font with the given angles into a DC for its lifetime.
class TurnedFont {
public:
    TurnedFont(HDC dc, Angles angles) : dc_(dc) {
        LOGFONT font{};
        font.lfHeight = kHeight;
        font.lfEscapement = angles.escapement;
        font.lfOrientation = angles.orientation;
        font.lfUnderline = angles.underline;
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = ANSI_CHARSET;
        std::strcpy(font.lfFaceName, "Arial");
        font_ = CreateFontIndirect(&font);
        EXPECT_NE(font_, nullptr);
        previous_ = SelectObject(dc_, font_);
    }
    ~TurnedFont() {
        SelectObject(dc_, previous_);
        DeleteObject(font_);
    }
    TurnedFont(const TurnedFont&) = delete;
    TurnedFont& operator=(const TurnedFont&) = delete;

private:
    HDC dc_;
    HFONT font_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

void PrepareColours(HDC dc, int mode = TRANSPARENT) {
    SetTextColor(dc, kInk);
    SetBkColor(dc, kPaper);
    SetBkMode(dc, mode);
}

// Draws `text` at `at` with the angles and alignment on a fresh canvas.
struct Render {
    explicit Render(Angles angles, const std::string& text, POINT at, UINT align = TA_TOP | TA_LEFT,
                    int mode = TRANSPARENT)
        : canvas(160, 160) {
        PrepareColours(canvas.Dc(), mode);
        SetTextAlign(canvas.Dc(), align);
        TurnedFont font(canvas.Dc(), angles);
        EXPECT_TRUE(TextOut(canvas.Dc(), at.x, at.y, text.data(), int(text.size())));
        extent = canvas.Extent(text);
        metrics = canvas.Metrics();
    }
    TextCanvas canvas;
    SIZE extent{};
    TEXTMETRIC metrics{};
};

// Every pixel of `turned` is the pixel of `upright` that `source` names
// (relative to the two reference points), the key where it names none.
void ExpectTurnedCopy(const TextCanvas& upright, POINT uprightAt, const TextCanvas& turned, POINT turnedAt,
                      const std::function<POINT(LONG, LONG)>& source) {
    int mismatches = 0;
    for (int y = 0; y < turned.Height(); ++y)
        for (int x = 0; x < turned.Width(); ++x) {
            const POINT from = source(x - turnedAt.x, y - turnedAt.y);
            const LONG ux = uprightAt.x + from.x, uy = uprightAt.y + from.y;
            const bool inside = ux >= 0 && uy >= 0 && ux < upright.Width() && uy < upright.Height();
            const COLORREF expected = inside ? upright.Pixel(ux, uy) : kKey;
            if (turned.Pixel(x, y) != expected && ++mismatches <= 5)
                ADD_FAILURE() << "at " << x << "," << y << " from " << ux << "," << uy;
        }
    EXPECT_EQ(mismatches, 0);
}

const char kSample[] = "WAg8ly";

// A quarter turn counter-clockwise about the reference: the upright pixel
// at (a, b) from it lands at (b, -a - 1).
TEST(TurnedText, QuarterTurnRunsUpwardsAsTheTurnedUprightInk) {
    const Render upright({}, kSample, {10, 10});
    const Render turned({900, 900}, kSample, {30, 140});
    const RECT ink = turned.canvas.InkBox();
    EXPECT_EQ(ink.bottom, 140) << "starts at the reference and runs up";
    EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left);
    ExpectTurnedCopy(upright.canvas, {10, 10}, turned.canvas, {30, 140},
                     [](LONG x, LONG y) { return POINT{-y - 1, x}; });
}

TEST(TurnedText, HalfTurnRunsLeftwardsUpsideDown) {
    const Render upright({}, kSample, {10, 10});
    const Render turned({1800, 1800}, kSample, {150, 100});
    EXPECT_EQ(turned.canvas.InkBox().right, 150) << "starts at the reference and runs left";
    ExpectTurnedCopy(upright.canvas, {10, 10}, turned.canvas, {150, 100},
                     [](LONG x, LONG y) { return POINT{-x - 1, -y - 1}; });
}

// Distances of a pixel centre from the reference along a baseline at
// `degrees` and across it (towards the descent).
struct Along {
    double s;
    double t;
};
Along Project(int x, int y, POINT at, double degrees) {
    const double r = degrees * std::numbers::pi / 180, c = std::cos(r), s = std::sin(r);
    const double dx = x + 0.5 - at.x, dy = y + 0.5 - at.y;
    return Along{dx * c - dy * s, dx * s + dy * c};
}

// At 45 degrees the ink lies in the text's cell along the diagonal and
// spans its length.
TEST(TurnedText, EighthTurnLiesOnTheDiagonal) {
    const POINT at{20, 140};
    const Render turned({450, 450}, "IIIIIIIIIIII", at, TA_BASELINE);
    const TEXTMETRIC& tm = turned.metrics;
    double longest = 0;
    for (int y = 0; y < turned.canvas.Height(); ++y)
        for (int x = 0; x < turned.canvas.Width(); ++x) {
            if (turned.canvas.Pixel(x, y) == kKey) continue;
            const Along p = Project(x, y, at, 45);
            EXPECT_TRUE(p.s > -2 && p.s < turned.extent.cx + 2) << x << "," << y;
            EXPECT_TRUE(p.t > -tm.tmAscent - 2 && p.t < tm.tmDescent + 2) << x << "," << y;
            longest = std::max(longest, p.s);
        }
    EXPECT_GT(longest, turned.extent.cx - 6);
}

struct AlignCase {
    UINT align;
    LONG escapement;
    // The ink's shift from that of TA_TOP | TA_LEFT in halves of the width w
    // and in cell heights h: (w * wx / 2 + h * hx, w * wy / 2 + h * hy).
    int widthShareX, widthShareY, heightShareX, heightShareY;
};

class TurnedAlignTest : public testing::TestWithParam<AlignCase> {};

// The alignment works along and across the turned baseline.
TEST_P(TurnedAlignTest, MovesTheInkAlongAndAcrossTheBaseline) {
    const AlignCase& c = GetParam();
    const Render plain({c.escapement, c.escapement}, "Align", {80, 80});
    const Render aligned({c.escapement, c.escapement}, "Align", {80, 80}, c.align);
    const LONG w = plain.extent.cx, h = plain.metrics.tmHeight;
    const LONG dx = w * c.widthShareX / 2 + h * c.heightShareX;
    const LONG dy = w * c.widthShareY / 2 + h * c.heightShareY;
    const RECT a = plain.canvas.InkBox(), b = aligned.canvas.InkBox();
    EXPECT_EQ(Sides(b), Sides(RECT{a.left + dx, a.top + dy, a.right + dx, a.bottom + dy}));
}

// At 90 degrees the text runs up (-y) and its descent faces +x; at 270 the
// other way round. Widths here are even, so half of them is exact.
INSTANTIATE_TEST_SUITE_P(Modes, TurnedAlignTest,
                         testing::Values(AlignCase{TA_CENTER, 900, 0, 1, 0, 0},
                                         AlignCase{TA_BOTTOM, 900, 0, 0, -1, 0},
                                         AlignCase{TA_CENTER | TA_BOTTOM, 900, 0, 1, -1, 0},
                                         AlignCase{TA_RIGHT, 900, 0, 2, 0, 0},
                                         AlignCase{TA_CENTER | TA_BOTTOM, 2700, 0, -1, 1, 0}));

TEST(TurnedText, UnderlineFollowsTheBaseline) {
    const POINT at{40, 140};
    const Render plain({900, 900}, "..", at);
    const Render underlined({900, 900, 1}, "..", at);
    const LONG width = plain.extent.cx, baseline = at.x + plain.metrics.tmAscent;
    int bandColumns = 0;
    for (int x = 0; x < plain.canvas.Width(); ++x) {
        bool added = false;
        for (int y = 0; y < plain.canvas.Height(); ++y)
            if (underlined.canvas.Pixel(x, y) != plain.canvas.Pixel(x, y)) {
                added = true;
                EXPECT_TRUE(y >= at.y - width && y < at.y) << y;
                EXPECT_GE(x, baseline) << "on the descent side";
            }
        if (!added) continue;
        ++bandColumns;
        for (LONG y = at.y - width; y < at.y; ++y) EXPECT_EQ(underlined.canvas.Pixel(x, y), kInk) << x << "," << y;
    }
    EXPECT_GE(bandColumns, 1);
}

class TurnedCellTest : public testing::TestWithParam<LONG> {};

// The background covers the turned cell: every pixel whose centre is well
// inside it, and nothing well outside it.
TEST_P(TurnedCellTest, OpaqueModeFillsTheTurnedCell) {
    const POINT at{60, 110};
    const Render turned({GetParam(), GetParam()}, "Hi", at, TA_TOP, OPAQUE);
    const TEXTMETRIC& tm = turned.metrics;
    const double degrees = GetParam() / 10.0;
    for (int y = 0; y < turned.canvas.Height(); ++y)
        for (int x = 0; x < turned.canvas.Width(); ++x) {
            // TA_TOP: the cell lies between 0 and the cell height below the reference.
            const Along p = Project(x, y, at, degrees);
            const bool wellInside = p.s > 1 && p.s < turned.extent.cx - 1 && p.t > 1 && p.t < tm.tmHeight - 1;
            const bool wellOutside = p.s < -1 || p.s > turned.extent.cx + 1 || p.t < -1 || p.t > tm.tmHeight + 1;
            const COLORREF c = turned.canvas.Pixel(x, y);
            if (wellInside) {
                EXPECT_TRUE(c == kInk || c == kPaper) << x << "," << y;
            }
            if (wellOutside) {
                EXPECT_EQ(c, kKey) << x << "," << y;
            }
        }
    EXPECT_TRUE(turned.canvas.Colours().count(kInk));
}

INSTANTIATE_TEST_SUITE_P(Angles, TurnedCellTest, testing::Values(300, 900, 1350, 2700));

// A quarter-turned cell is an axis-aligned box, exactly.
TEST(TurnedText, QuarterTurnedCellIsTheTransposedBox) {
    const Render turned({900, 900}, "Hi", {60, 110}, TA_TOP, OPAQUE);
    EXPECT_EQ(Sides(turned.canvas.InkBox()),
              Sides(RECT{60, 110 - turned.extent.cx, 60 + turned.metrics.tmHeight, 110}));
}

TEST(TurnedText, UpdateCpAdvancesAlongTheBaseline) {
    TextCanvas canvas(160, 160);
    PrepareColours(canvas.Dc());
    TurnedFont font(canvas.Dc(), {900, 900});
    MoveToEx(canvas.Dc(), 40, 140, nullptr);
    SetTextAlign(canvas.Dc(), TA_UPDATECP);
    ASSERT_TRUE(TextOut(canvas.Dc(), 0, 0, "ab", 2));
    ASSERT_TRUE(TextOut(canvas.Dc(), 0, 0, "cd", 2));
    POINT position{};
    GetCurrentPositionEx(canvas.Dc(), &position);
    EXPECT_EQ(position.x, 40);
    EXPECT_EQ(position.y, 140 - canvas.Extent("abcd").cx);
    const Render whole({900, 900}, "abcd", {40, 140});
    EXPECT_TRUE(canvas.SamePixels(whole.canvas));
}

TEST(TurnedText, DxAdvancesAlongTheBaseline) {
    TextCanvas canvas(160, 160);
    PrepareColours(canvas.Dc());
    TurnedFont font(canvas.Dc(), {900, 900});
    const INT dx[] = {40, 40};
    ASSERT_TRUE(ExtTextOut(canvas.Dc(), 40, 140, 0, nullptr, "II", 2, dx));
    const Render first({900, 900}, "I", {40, 140});
    const Render second({900, 900}, "I", {40, 100});
    const RECT a = first.canvas.InkBox(), b = second.canvas.InkBox(), both = canvas.InkBox();
    EXPECT_EQ(Sides(both), Sides(RECT{a.left, b.top, a.right, a.bottom}));
    EXPECT_EQ(b.top, a.top - 40);
}

TEST(TurnedText, CompatibleModeTurnsTheGlyphsByTheEscapement) {
    const Render same({900, 900}, kSample, {30, 140});
    const Render ignored({900, 0}, kSample, {30, 140});
    const Render other({900, 2700}, kSample, {30, 140});
    EXPECT_TRUE(same.canvas.SamePixels(ignored.canvas));
    EXPECT_TRUE(same.canvas.SamePixels(other.canvas));
}

// In GM_ADVANCED the orientation turns each glyph about its pen position
// while the escapement alone moves the pen.
TEST(TurnedText, AdvancedModeTurnsTheGlyphsByTheOrientation) {
    TextCanvas lying(160, 160);
    PrepareColours(lying.Dc());
    SetTextAlign(lying.Dc(), TA_BASELINE);
    SetGraphicsMode(lying.Dc(), GM_ADVANCED);
    TurnedFont font(lying.Dc(), {0, 900});
    ASSERT_TRUE(TextOut(lying.Dc(), 20, 100, "WW", 2));
    SIZE one{};
    ASSERT_TRUE(GetTextExtentPoint32(lying.Dc(), "W", 1, &one));

    TextCanvas standing(160, 160);
    PrepareColours(standing.Dc());
    SetTextAlign(standing.Dc(), TA_BASELINE);
    TurnedFont turned(standing.Dc(), {900, 900});
    TextOut(standing.Dc(), 20, 100, "W", 1);
    TextOut(standing.Dc(), 20 + one.cy, 100, "W", 1);  // the extent lies on its side: cy is the advance
    EXPECT_TRUE(lying.SamePixels(standing));
}

// Extents are those of the upright string, except in GM_ADVANCED with the
// glyphs a quarter turn from the baseline, where the box lies on its side.
TEST(TurnedText, ExtentsAreUnturned) {
    TextCanvas canvas;
    TurnedFont upright(canvas.Dc(), {});
    const SIZE plain = canvas.Extent("Extent");
    struct Case {
        int mode;
        Angles angles;
        bool onItsSide;
    };
    for (const Case& c : {Case{GM_COMPATIBLE, {900, 900}, false}, Case{GM_COMPATIBLE, {0, 900}, false},
                          Case{GM_ADVANCED, {450, 450}, false}, Case{GM_ADVANCED, {0, 900}, true},
                          Case{GM_ADVANCED, {300, 1200}, true}}) {
        SetGraphicsMode(canvas.Dc(), c.mode);
        TurnedFont font(canvas.Dc(), c.angles);
        const SIZE size = canvas.Extent("Extent");
        const SIZE expected = c.onItsSide ? SIZE{plain.cy, plain.cx} : plain;
        EXPECT_EQ(size.cx, expected.cx) << c.angles.escapement << " " << c.angles.orientation;
        EXPECT_EQ(size.cy, expected.cy) << c.angles.escapement << " " << c.angles.orientation;
    }
}

// A world transform that turns a quarter composes with the escapement as
// a further quarter turn.
TEST(TurnedText, WorldRotationComposesWithTheEscapement) {
    struct Case {
        LONG escapement;
        LONG expected;  // the escapement drawing the same without the world transform
    };
    for (const Case& c : {Case{0, 900}, Case{900, 1800}, Case{2700, 0}}) {
        TextCanvas world(160, 160);
        PrepareColours(world.Dc());
        SetGraphicsMode(world.Dc(), GM_ADVANCED);
        const XFORM quarter{0, -1, 1, 0, 0, 0};  // (x, y) -> (y, -x): counter-clockwise on the screen
        ASSERT_TRUE(SetWorldTransform(world.Dc(), &quarter));
        TurnedFont font(world.Dc(), {c.escapement, c.escapement});
        ASSERT_TRUE(TextOut(world.Dc(), -90, 70, kSample, 6));  // device (70, 90)
        const Render plain({c.expected, c.expected}, kSample, {70, 90});
        EXPECT_TRUE(world.SamePixels(plain.canvas)) << c.escapement;
    }
}

// Under a world transform that turns 30 degrees, the ETO_OPAQUE rectangle
// is the turned box, not the upright box around it.
TEST(TurnedText, OpaqueRectangleTurnsWithTheWorld) {
    TextCanvas canvas(160, 160);
    PrepareColours(canvas.Dc());
    SetGraphicsMode(canvas.Dc(), GM_ADVANCED);
    const float c = std::cos(std::numbers::pi_v<float> / 6), s = std::sin(std::numbers::pi_v<float> / 6);
    const XFORM turn{c, -s, s, c, 80, 80};  // counter-clockwise on the screen, about (80, 80)
    ASSERT_TRUE(SetWorldTransform(canvas.Dc(), &turn));
    const RECT box{-40, -20, 40, 20};
    ASSERT_TRUE(ExtTextOut(canvas.Dc(), 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr));
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            // Back into the box's own frame: a turn of -30 degrees about (80, 80).
            const Along p = Project(x, y, {80, 80}, 30);
            const bool wellInside = std::fabs(p.s) < 39 && std::fabs(p.t) < 19;
            const bool wellOutside = std::fabs(p.s) > 41 || std::fabs(p.t) > 21;
            if (wellInside) {
                EXPECT_EQ(canvas.Pixel(x, y), kPaper) << x << "," << y;
            }
            if (wellOutside) {
                EXPECT_EQ(canvas.Pixel(x, y), kKey) << x << "," << y;
            }
        }
}

// EMF records: the font's escapement reaches the playback.
constexpr DWORD kEmrSetBkMode = 18;
constexpr DWORD kEmrSelectObject = 37;
constexpr DWORD kEmrExtCreateFontIndirectW = 82;
constexpr DWORD kEmrExtTextOutW = 84;

std::vector<BYTE> TurnedTextPicture() {
    // LOGFONTW: five longs, eight bytes, then "Arial" in UTF-16 padded to 32 units.
    const int64_t a = 'A' | ('r' << 16), i = 'i' | ('a' << 16), l = 'l';
    const int64_t textAb = 'A' | ('b' << 16), textCd = 'C' | ('d' << 16);
    return metafile_test::EmfBuilder({0, 0, 99, 99}, {0, 0, 10000, 10000})
        .Record(kEmrExtCreateFontIndirectW, {1, kHeight, 0, 900, 900, FW_NORMAL, 0, ANSI_CHARSET << 24, a, i, l, 0,
                                             0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
        .Record(kEmrSelectObject, {1})
        .Record(kEmrSetBkMode, {TRANSPARENT})
        // Bounds, graphics mode, scales, then the reference, count, string offset, options, rectangle, dx offset.
        .Record(kEmrExtTextOutW, {0, 0, 0, 0, GM_COMPATIBLE, 0, 0, 30, 90, 4, 76, 0, 0, 0, 0, 0, 0, textAb, textCd})
        .Bytes();
}

TEST(TurnedText, MetafileFontWithEscapementPlaysTurned) {
    const std::vector<BYTE> bytes = TurnedTextPicture();
    HENHMETAFILE emf = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
    ASSERT_NE(emf, nullptr);
    TextCanvas played(100, 100);
    SetTextColor(played.Dc(), kInk);
    const RECT frame{0, 0, 100, 100};
    EXPECT_TRUE(PlayEnhMetaFile(played.Dc(), emf, &frame));
    DeleteEnhMetaFile(emf);

    TextCanvas direct(100, 100);
    PrepareColours(direct.Dc());
    TurnedFont font(direct.Dc(), {900, 900});
    TextOut(direct.Dc(), 30, 90, "AbCd", 4);
    const RECT ink = played.InkBox();
    EXPECT_EQ(ink.bottom, 90) << "runs up from the reference";
    EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left);
    EXPECT_TRUE(played.SamePixels(direct));
}

}  // namespace
