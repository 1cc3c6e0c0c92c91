// EMR_MODIFYWORLDTRANSFORM in each of its modes, inside an enumeration and
// played straight onto a DC.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "MetafileBuilder.h"
#include "gdi/metafile/RecordTypes.h"

using namespace platform::gdi::metafile;
using metafile_test::DibTarget;
using metafile_test::EmfBuilder;

namespace {

constexpr uint32_t kRed = 0xFF0000;  // as 0xRRGGBB pixels
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr COLORREF kRedColour = RGB(255, 0, 0);

int64_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::vector<int64_t> Xform(float m11, float m12, float m21, float m22, float dx, float dy) {
    return {Bits(m11), Bits(m12), Bits(m21), Bits(m22), Bits(dx), Bits(dy)};
}

// A 60 x 40 reference-pixel picture: a red 5 x 5 square at the origin of a
// world moved 20 to the right, then changed by a scale of 2 moved 20 down
// in the mode given.
std::vector<BYTE> SquareAfterModify(DWORD mode) {
    std::vector<int64_t> modify = Xform(2, 0, 0, 2, 0, 20);
    modify.push_back(mode);
    return EmfBuilder({0, 0, 59, 39}, {0, 0, 6000, 4000})
        .Record(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, kRedColour, 0})
        .Record(EMR_SELECTOBJECT, {1})
        .Record(EMR_CREATEPEN, {2, PS_NULL, 0, 0, 0})
        .Record(EMR_SELECTOBJECT, {2})
        .Record(EMR_SETWORLDTRANSFORM, Xform(1, 0, 0, 1, 20, 0))
        .Record(EMR_MODIFYWORLDTRANSFORM, modify)
        .Record(EMR_RECTANGLE, {0, 0, 6, 6})  // a null pen: the fill stops a pixel short
        .Bytes();
}

TEST(EmfWorldTransform, EachModifyModePutsTheSquareWhereItsProductSays) {
    struct Case {
        const char* what;
        DWORD mode;
        POINT centre;  // of the square the mode gives
    };
    const Case cases[] = {
        {"identity", MWT_IDENTITY, {2, 2}},
        {"left multiply: the record's transform first", MWT_LEFTMULTIPLY, {25, 25}},
        {"right multiply: the world first", MWT_RIGHTMULTIPLY, {45, 25}},
        {"set: the record's transform alone", MWT_SET, {5, 25}},
        {"an unknown mode changes nothing", 5, {22, 2}},
    };
    for (const Case& c : cases) {
        const std::vector<BYTE> bytes = SquareAfterModify(c.mode);
        HENHMETAFILE emf = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
        ASSERT_NE(emf, nullptr);
        DibTarget target(60, 40);
        ASSERT_TRUE(target.IsValid());
        const RECT rect{0, 0, 60, 40};
        EXPECT_TRUE(PlayEnhMetaFile(target.Dc(), emf, &rect));
        EXPECT_EQ(target.Pixel(c.centre.x, c.centre.y), kRed) << c.what;
        for (const Case& other : cases) {
            if (&other == &c) continue;
            EXPECT_EQ(target.Pixel(other.centre.x, other.centre.y), kWhite) << c.what << " vs " << other.what;
        }
        DeleteEnhMetaFile(emf);
    }
}

// Outside an enumeration the record goes to the DC, whose own call has no
// set mode.
TEST(EmfWorldTransform, SetModeOnItsOwnReplacesTheDcsTransform) {
    DibTarget target(8, 8);
    ASSERT_TRUE(target.IsValid());
    SetGraphicsMode(target.Dc(), GM_ADVANCED);
    const XFORM before{3, 0, 0, 3, 7, 7};
    ASSERT_TRUE(SetWorldTransform(target.Dc(), &before));
    const float set[6] = {0.5f, 0.25f, -0.25f, 0.5f, 4, 6};
    uint32_t record[9] = {EMR_MODIFYWORLDTRANSFORM, 36};
    std::memcpy(&record[2], set, sizeof set);
    record[8] = MWT_SET;
    EXPECT_TRUE(PlayEnhMetaFileRecord(target.Dc(), nullptr, reinterpret_cast<const ENHMETARECORD*>(record), 0));
    XFORM after{};
    ASSERT_TRUE(GetWorldTransform(target.Dc(), &after));
    EXPECT_EQ(after.eM11, set[0]);
    EXPECT_EQ(after.eM12, set[1]);
    EXPECT_EQ(after.eM21, set[2]);
    EXPECT_EQ(after.eM22, set[3]);
    EXPECT_EQ(after.eDx, set[4]);
    EXPECT_EQ(after.eDy, set[5]);
}

}  // namespace
