// EMR_SETARCDIRECTION: the arcs after it run the way it says, and the DC
// the picture was played on keeps its own direction.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "MetafileBuilder.h"
#include "gdi/metafile/RecordTypes.h"

using namespace platform::gdi::metafile;
using metafile_test::DibTarget;
using metafile_test::EmfBuilder;

namespace {

// Plays a half pie through an EMF built in memory and reads one pixel above the centre and one
// below it, which tells which way round the arc ran. HalfPie builds the bytes, and the first test
// plays them into a fresh bitmap for each direction. The second test has no picture: it hands
// single records straight to PlayEnhMetaFileRecord.
constexpr uint32_t kRed = 0xFF0000;  // as 0xRRGGBB pixels
constexpr uint32_t kWhite = 0xFFFFFF;

// A red pie from 3 o'clock to 9 o'clock on a 21 x 21 reference-pixel
// picture, after the direction record when there is one.
std::vector<BYTE> HalfPie(std::optional<int> direction) {
    // The frame is 2100 hundredths of a millimetre at 1 pixel a millimetre, so the picture fills
    // the tests' 21 x 21 rectangle one to one.
    EmfBuilder emf({0, 0, 20, 20}, {0, 0, 2100, 2100});
    emf.Record(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, RGB(255, 0, 0), 0}).Record(EMR_SELECTOBJECT, {1});
    emf.Record(EMR_SELECTOBJECT, {int64_t(ENHMETA_STOCK_OBJECT | NULL_PEN)});
    if (direction) emf.Record(EMR_SETARCDIRECTION, {*direction});
    // After the box come the start point (20, 10) and the end point (0, 10). Counter-clockwise
    // from right to left goes over the top, clockwise goes under the bottom.
    return emf.Record(EMR_PIE, {0, 0, 21, 21, 20, 10, 0, 10}).Bytes();
}

TEST(EmfArcDirection, TheRecordTurnsTheFollowingArcsOver) {
    struct Case {
        const char* what;
        std::optional<int> direction;
        bool topHalf;
    } cases[] = {
        {"no record", std::nullopt, true},
        {"counter-clockwise", AD_COUNTERCLOCKWISE, true},
        {"clockwise", AD_CLOCKWISE, false},
        {"no such direction", 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<BYTE> bytes = HalfPie(c.direction);
        HENHMETAFILE emf = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
        ASSERT_NE(emf, nullptr);
        DibTarget target(21, 21);
        ASSERT_TRUE(target.IsValid());
        const RECT rect{0, 0, 21, 21};
        EXPECT_TRUE(PlayEnhMetaFile(target.Dc(), emf, &rect));
        EXPECT_EQ(target.Pixel(10, 4), c.topHalf ? kRed : kWhite);
        EXPECT_EQ(target.Pixel(10, 16), c.topHalf ? kWhite : kRed);
        // The clockwise case matters here: its record must not outlive the playing.
        EXPECT_EQ(GetArcDirection(target.Dc()), AD_COUNTERCLOCKWISE);
        DeleteEnhMetaFile(emf);
    }
}

TEST(EmfArcDirection, ARecordPlayedAloneSetsTheDcsDirection) {
    DibTarget target(4, 4);
    ASSERT_TRUE(target.IsValid());
    // Type, size in bytes and direction: three DWORDs, so 12.
    const DWORD record[] = {EMR_SETARCDIRECTION, 12, DWORD(AD_CLOCKWISE)};
    EXPECT_TRUE(PlayEnhMetaFileRecord(target.Dc(), nullptr, reinterpret_cast<const ENHMETARECORD*>(record), 0));
    EXPECT_EQ(GetArcDirection(target.Dc()), AD_CLOCKWISE);
    // Only the type and size, with no room for a direction: the call must fail and leave the
    // earlier clockwise setting alone.
    const DWORD truncated[] = {EMR_SETARCDIRECTION, 8};
    EXPECT_FALSE(PlayEnhMetaFileRecord(target.Dc(), nullptr, reinterpret_cast<const ENHMETARECORD*>(truncated), 0));
    EXPECT_EQ(GetArcDirection(target.Dc()), AD_CLOCKWISE);
}

}  // namespace
