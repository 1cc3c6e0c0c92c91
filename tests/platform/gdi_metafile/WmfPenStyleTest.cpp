// A WMF pen's style word carries end-cap and join bits beside its line
// style: the low bits choose the line style, the others shape a wide pen
// and never hide it.
#include <gtest/gtest.h>

#include "RealData.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "MetafileBuilder.h"
#include "gdi/metafile/RecordTypes.h"

using namespace platform::gdi::metafile;
using metafile_test::DibTarget;
using metafile_test::WmfBuilder;

namespace {

constexpr uint32_t kRed = 0xFF0000;  // as 0xRRGGBB pixels
constexpr uint32_t kWhite = 0xFFFFFF;

// An 8-pixel upturned V from (10, 40) through (30, 10) to (50, 40), one
// polyline, with the pen of `style`.
std::vector<BYTE> WideVee(int style) {
    return WmfBuilder(1)
        .Record(META_CREATEPENINDIRECT, {style, 8, 0, 0x00FF, 0})
        .Record(META_SELECTOBJECT, {0})
        .Record(META_POLYLINE, {3, 10, 40, 30, 10, 50, 40})  // count, then x, y
        .Eof()
        .Bytes();
}

TEST(WmfPenStyle, JoinBitsShapeTheJoinsOfALine) {
    struct Case {
        const char* what;
        int style;
        bool justAbove;  // (30, 7): inside a round or mitred join, above the bevel at y 7.8
        bool farAbove;   // (30, 4): only inside the mitre, whose tip is at y 2.8
    };
    const Case cases[] = {
        {"no bits: round", PS_SOLID, true, false},
        {"bevelled", PS_SOLID | PS_JOIN_BEVEL, false, false},
        {"mitred", PS_SOLID | PS_JOIN_MITER, true, true},
    };
    for (const Case& c : cases) {
        DibTarget target(60, 50);
        ASSERT_TRUE(target.IsValid());
        const std::vector<BYTE> bytes = WideVee(c.style);
        HMETAFILE wmf = SetMetaFileBitsEx(UINT(bytes.size()), bytes.data());
        ASSERT_NE(wmf, nullptr) << c.what;
        EXPECT_TRUE(PlayMetaFile(target.Dc(), wmf)) << c.what;
        EXPECT_EQ(target.Pixel(30, 10), kRed) << c.what;
        EXPECT_EQ(target.Pixel(30, 7), c.justAbove ? kRed : kWhite) << c.what;
        EXPECT_EQ(target.Pixel(30, 4), c.farAbove ? kRed : kWhite) << c.what;
        DeleteMetaFile(wmf);
    }
}

// An 8-pixel line from (10, 15) to (40, 15) with the pen of `style`.
std::vector<BYTE> WideLine(int style) {
    return WmfBuilder(1)
        .Record(META_CREATEPENINDIRECT, {style, 8, 0, 0x00FF, 0})
        .Record(META_SELECTOBJECT, {0})
        .Record(META_MOVETO, {15, 10})  // y, x
        .Record(META_LINETO, {15, 40})
        .Eof()
        .Bytes();
}

TEST(WmfPenStyle, JoinAndCapBitsShapeTheLineAndNeverHideIt) {
    struct Case {
        const char* what;
        int style;
        bool body;      // (25, 15), on the line
        bool nearEnd;   // (42, 15): two pixels past the end
        bool corner;    // (43, 18): outside a round cap of radius 4, inside a square one
    };
    const Case cases[] = {
        {"no bits: round caps", PS_SOLID, true, true, false},
        {"square caps", PS_SOLID | PS_ENDCAP_SQUARE, true, true, true},
        {"flat caps, mitred joins", PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, true, false, false},
        {"bevelled joins", PS_SOLID | PS_JOIN_BEVEL, true, true, false},
        {"inside frame, flat caps", PS_INSIDEFRAME | PS_ENDCAP_FLAT, true, false, false},
        {"invisible with join bits", PS_NULL | PS_JOIN_BEVEL, false, false, false},
    };
    for (const Case& c : cases) {
        DibTarget target(60, 30);
        ASSERT_TRUE(target.IsValid());
        const std::vector<BYTE> bytes = WideLine(c.style);
        HMETAFILE wmf = SetMetaFileBitsEx(UINT(bytes.size()), bytes.data());
        ASSERT_NE(wmf, nullptr) << c.what;
        EXPECT_TRUE(PlayMetaFile(target.Dc(), wmf)) << c.what;
        EXPECT_EQ(target.Pixel(25, 15), c.body ? kRed : kWhite) << c.what;
        EXPECT_EQ(target.Pixel(25, 12), c.body ? kRed : kWhite) << c.what;
        EXPECT_EQ(target.Pixel(25, 20), kWhite) << c.what;
        EXPECT_EQ(target.Pixel(42, 15), c.nearEnd ? kRed : kWhite) << c.what;
        EXPECT_EQ(target.Pixel(43, 18), c.corner ? kRed : kWhite) << c.what;
        EXPECT_EQ(target.Pixel(8, 15), c.nearEnd ? kRed : kWhite) << c.what;  // the start has the same cap
        DeleteMetaFile(wmf);
    }
}

TEST(WmfPenStyle, AOnePixelPenKeepsItsDashesWithJoinBits) {
    DibTarget target(60, 30);
    ASSERT_TRUE(target.IsValid());
    const std::vector<BYTE> bytes = WmfBuilder(1)
                                        .Record(META_CREATEPENINDIRECT, {PS_DASH | PS_JOIN_BEVEL, 1, 0, 0x00FF, 0})
                                        .Record(META_SELECTOBJECT, {0})
                                        .Record(META_MOVETO, {5, 0})
                                        .Record(META_LINETO, {5, 48})
                                        .Eof()
                                        .Bytes();
    HMETAFILE wmf = SetMetaFileBitsEx(UINT(bytes.size()), bytes.data());
    ASSERT_NE(wmf, nullptr);
    EXPECT_TRUE(PlayMetaFile(target.Dc(), wmf));
    EXPECT_EQ(target.Pixel(5, 5), kRed);     // in the first dash (18 on)
    EXPECT_EQ(target.Pixel(20, 5), kWhite);  // in its gap (6 off)
    EXPECT_EQ(target.Pixel(30, 5), kRed);
    DeleteMetaFile(wmf);
}

std::vector<BYTE> ReadRealFile(const char* relative) {
    std::ifstream in(testing_support::RealDataPath(relative), std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

// wmf/libreoffice__TestLineTo.wmf: a window of 8118 x 8035 units; a pen of
// style 0x1000 (solid, bevelled joins), 176 units wide, colour 0x000080;
// MOVETO (3320, 2033), LINETO (4063, 352), LINETO (4890, 2033): an
// upturned V. Played onto 406 x 402 pixels, a twentieth of the units.
struct TestLineTo {
    static constexpr double kScaleX = 406.0 / 8118, kScaleY = 402.0 / 8035;
    static constexpr uint32_t kColour = 0x800000;  // 0xRRGGBB of RGB(128, 0, 0)
    struct Point {
        double x, y;
    };
    static Point Device(double x, double y) { return {x * kScaleX, y * kScaleY}; }
    static constexpr double kPath[3][2] = {{3320, 2033}, {4063, 352}, {4890, 2033}};
};

TEST(WmfPenStyle, RealLineToFileDrawsItsWidePen) {
    ZEL_SKIP_WITHOUT_REALDATA();
    const std::vector<BYTE> file = ReadRealFile("wmf/libreoffice__TestLineTo.wmf");
    ASSERT_GT(file.size(), sizeof(PLACEABLEMETAHEADER));
    const size_t skip = sizeof(PLACEABLEMETAHEADER);
    HMETAFILE wmf = SetMetaFileBitsEx(UINT(file.size() - skip), file.data() + skip);
    ASSERT_NE(wmf, nullptr);
    DibTarget target(406, 402);
    ASSERT_TRUE(target.IsValid());
    SetMapMode(target.Dc(), MM_ANISOTROPIC);
    SetViewportExtEx(target.Dc(), 406, 402, nullptr);
    EXPECT_TRUE(PlayMetaFile(target.Dc(), wmf));
    auto pixelAt = [&](TestLineTo::Point p) { return target.Pixel(int(std::lround(p.x)), int(std::lround(p.y))); };
    for (int segment = 0; segment < 2; ++segment) {
        const TestLineTo::Point from = TestLineTo::Device(TestLineTo::kPath[segment][0], TestLineTo::kPath[segment][1]);
        const TestLineTo::Point to =
            TestLineTo::Device(TestLineTo::kPath[segment + 1][0], TestLineTo::kPath[segment + 1][1]);
        const double dx = to.x - from.x, dy = to.y - from.y, length = std::hypot(dx, dy);
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0})
            EXPECT_EQ(pixelAt({from.x + t * dx, from.y + t * dy}), TestLineTo::kColour) << segment << " at " << t;
        // Eight pixels to either side is off the 9-pixel line.
        const double nx = -dy / length * 8, ny = dx / length * 8;
        const TestLineTo::Point middle{from.x + dx / 2, from.y + dy / 2};
        EXPECT_EQ(pixelAt({middle.x + nx, middle.y + ny}), kWhite) << segment;
        EXPECT_EQ(pixelAt({middle.x - nx, middle.y - ny}), kWhite) << segment;
    }
    // Above the apex (203.2, 17.6) a round join would reach 4.5 pixels and a
    // mitred one over 10; the bevel cuts it off below 2.
    // Each LINETO is a line of its own with round caps (the style's join
    // bits shape the joins inside one line only): the apex (203.2, 17.6) is
    // rounded with the 4.5-pixel radius, neither bevelled nor mitred.
    EXPECT_EQ(target.Pixel(203, 14), TestLineTo::kColour);
    EXPECT_EQ(target.Pixel(203, 12), kWhite);
    DeleteMetaFile(wmf);
}

}  // namespace
