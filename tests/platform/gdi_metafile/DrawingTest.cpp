// Metafiles drawn into a DIB section land where the mappings say.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "MetafileBuilder.h"
#include "gdi/metafile/RecordTypes.h"

using namespace platform::gdi::metafile;
using metafile_test::DibTarget;
using metafile_test::EmfBuilder;
using metafile_test::WmfBuilder;

namespace {

// Plays hand-built WMF and EMF pictures into white DIB sections and checks pixels on both sides of
// the edges that the mappings predict. The WMF is placed by the mapping its caller sets on the DC
// beforehand, the EMFs by the rectangle passed to the player. LeftHalfRed supplies the picture for
// both the placement test and the filter test. The remaining EMF test looks at the DC's state
// after playing instead of at pixels.
constexpr uint32_t kRed = 0xFF0000;    // as 0xRRGGBB pixels
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr COLORREF kRedColour = RGB(255, 0, 0);

TEST(WmfDrawing, RectangleLandsWhereTheCallersMappingPutsIt) {
    DibTarget target(40, 40);
    ASSERT_TRUE(target.IsValid());
    // The metafile's window of 100 x 100 units onto a 20 x 20 viewport at (10, 10).
    SetMapMode(target.Dc(), MM_ANISOTROPIC);
    // The viewport extent only takes effect in a mode with free scaling, so the map mode has to be
    // set first.
    SetViewportExtEx(target.Dc(), 20, 20, nullptr);
    SetViewportOrgEx(target.Dc(), 10, 10, nullptr);
    // The two objects fill slots 0 and 1 in the order they are created, which is what the select
    // records count on. A colour takes two words, low one first, so 0x00FF then 0 is pure red.
    const std::vector<BYTE> bytes = WmfBuilder(2)
                                        .Record(META_SETWINDOWORG, {0, 0})
                                        .Record(META_SETWINDOWEXT, {100, 100})
                                        .Record(META_CREATEBRUSHINDIRECT, {BS_SOLID, 0x00FF, 0, 0})
                                        .Record(META_SELECTOBJECT, {0})
                                        .Record(META_CREATEPENINDIRECT, {PS_SOLID, 1, 0, 0x00FF, 0})
                                        .Record(META_SELECTOBJECT, {1})
                                        .Record(META_RECTANGLE, {50, 50, 0, 0})  // bottom, right, top, left
                                        .Eof()
                                        .Bytes();
    HMETAFILE wmf = SetMetaFileBitsEx(UINT(bytes.size()), bytes.data());
    ASSERT_NE(wmf, nullptr);
    EXPECT_TRUE(PlayMetaFile(target.Dc(), wmf));
    // Logical [0, 50) is device [10, 20).
    EXPECT_EQ(target.Pixel(10, 10), kRed);
    // Logical 50 maps to 10 + 50 x 20 / 100 = 20, which is the first column outside, so 19 is the
    // last one painted. The pen is as red as the brush, so outline and fill read the same.
    EXPECT_EQ(target.Pixel(19, 19), kRed);
    EXPECT_EQ(target.Pixel(15, 12), kRed);
    // From here on, one pixel just beyond each of the four sides.
    EXPECT_EQ(target.Pixel(9, 10), kWhite);
    EXPECT_EQ(target.Pixel(10, 9), kWhite);
    EXPECT_EQ(target.Pixel(20, 15), kWhite);
    EXPECT_EQ(target.Pixel(15, 20), kWhite);
    DeleteMetaFile(wmf);
}

// A 10 x 10 reference-pixel picture (frame 10 mm on a 1 pixel/mm device)
// whose own mapping scales 100 logical units to 10 pixels, with its left
// half red.
std::vector<BYTE> LeftHalfRed() {
    // The right edge at 50 logical units lands at 50 x 10 / 100 = 5, half of the 10 reference
    // pixels. Object indices start at 1 because index 0 belongs to the metafile itself.
    return EmfBuilder({0, 0, 9, 9}, {0, 0, 1000, 1000})
        .Record(EMR_SETMAPMODE, {MM_ANISOTROPIC})
        .Record(EMR_SETWINDOWEXTEX, {100, 100})
        .Record(EMR_SETVIEWPORTEXTEX, {10, 10})
        .Record(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, kRedColour, 0})
        .Record(EMR_SELECTOBJECT, {1})
        .Record(EMR_CREATEPEN, {2, PS_SOLID, 1, 0, kRedColour})
        .Record(EMR_SELECTOBJECT, {2})
        .Record(EMR_RECTANGLE, {0, 0, 50, 100})
        .Bytes();
}

TEST(EmfDrawing, FrameMapsOntoTheRectangleAndAReversedOneMirrors) {
    struct Case {
        const char* what;
        RECT rect;
        int redX, whiteX;  // columns inside the painted and the unpainted half
    };
    // A 20-pixel rectangle gives each reference pixel two columns, so the red half is about 0 to
    // 9, or 20 to 29 when moved. With left 20 and right 0 the picture runs backwards and red
    // covers about 10 to 19. The sampled columns keep well away from the dividing edge.
    const Case cases[] = {
        {"as given", {0, 0, 20, 20}, 4, 15},
        {"moved", {20, 0, 40, 20}, 24, 35},
        {"mirrored", {20, 0, 0, 20}, 15, 4},
    };
    const std::vector<BYTE> bytes = LeftHalfRed();
    HENHMETAFILE emf = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
    ASSERT_NE(emf, nullptr);
    for (const Case& c : cases) {
        // Each case needs a clean bitmap: the first paints column 4 red, and the mirrored one
        // expects it white.
        DibTarget target(40, 20);
        ASSERT_TRUE(target.IsValid());
        EXPECT_TRUE(PlayEnhMetaFile(target.Dc(), emf, &c.rect));
        for (int y : {2, 10, 17}) {
            EXPECT_EQ(target.Pixel(c.redX, y), kRed) << c.what << " y " << y;
            EXPECT_EQ(target.Pixel(c.whiteX, y), kWhite) << c.what << " y " << y;
        }
    }
    DeleteEnhMetaFile(emf);
}

TEST(EmfDrawing, TheDcComesBackAsItWas) {
    DibTarget target(20, 20);
    ASSERT_TRUE(target.IsValid());
    // Neither the default black nor the green that the metafile sets, so a missing restore and a
    // reset to defaults would both show up.
    SetTextColor(target.Dc(), RGB(1, 2, 3));
    const HGDIOBJ pen = GetCurrentObject(target.Dc(), OBJ_PEN);
    const HGDIOBJ brush = GetCurrentObject(target.Dc(), OBJ_BRUSH);
    // Leaves as much undone as it can: two saves still open, a pen of its own selected and another
    // map mode set when the records run out.
    std::vector<BYTE> bytes = EmfBuilder({0, 0, 9, 9}, {0, 0, 1000, 1000})
                                  .Record(EMR_SETTEXTCOLOR, {0x00FF00})
                                  .Record(EMR_SAVEDC, {})
                                  .Record(EMR_SAVEDC, {})
                                  .Record(EMR_RESTOREDC, {-5})  // more than it saved: ignored
                                  .Record(EMR_CREATEPEN, {1, PS_SOLID, 3, 0, 0})
                                  .Record(EMR_SELECTOBJECT, {1})
                                  .Record(EMR_SETMAPMODE, {MM_LOMETRIC})
                                  .Bytes();
    HENHMETAFILE emf = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
    ASSERT_NE(emf, nullptr);
    const RECT rect{0, 0, 20, 20};
    EXPECT_TRUE(PlayEnhMetaFile(target.Dc(), emf, &rect));
    EXPECT_EQ(GetTextColor(target.Dc()), RGB(1, 2, 3));
    EXPECT_EQ(GetCurrentObject(target.Dc(), OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(target.Dc(), OBJ_BRUSH), brush);
    EXPECT_EQ(GetMapMode(target.Dc()), MM_TEXT);
    // The 10-pixel frame is stretched to 20 pixels, a factor of 2; an eM11 of 1 shows that no such
    // scale stays behind in the world transform.
    XFORM world{};
    ASSERT_TRUE(GetWorldTransform(target.Dc(), &world));
    EXPECT_EQ(world.eM11, 1.0f);
    EXPECT_EQ(world.eDx, 0.0f);
    DeleteEnhMetaFile(emf);
}

// A filter in the manner of the colour-key pass: copies the brush record,
// makes it green and plays the copy.
int GreenBrushes(HDC dc, HANDLETABLE* table, const ENHMETARECORD* record, int handles, LPARAM) {
    // Other records are played unchanged. The comma drops the player's result and returns 1, so
    // the enumeration carries on even if a record fails.
    if (record->iType != EMR_CREATEBRUSHINDIRECT && record->iType != EMR_CREATEPEN)
        return PlayEnhMetaFileRecord(dc, table, record, UINT(handles)), 1;
    // The record is const and may be longer than the ENHMETARECORD struct, so nSize bytes are
    // copied before patching.
    std::vector<BYTE> copy(record->nSize);
    std::memcpy(copy.data(), record, copy.size());
    const DWORD green = RGB(0, 255, 0);
    // Offset of the colour: type, size, index and style take 16 bytes in both records, and the pen
    // has an 8-byte width before its colour, which makes 24.
    std::memcpy(copy.data() + (record->iType == EMR_CREATEPEN ? 24 : 16), &green, 4);
    // The copy goes to the same DC and table, so the object it creates lands in the slot that the
    // later, unpatched select record names.
    PlayEnhMetaFileRecord(dc, table, reinterpret_cast<const ENHMETARECORD*>(copy.data()), UINT(handles));
    return 1;
}

TEST(EmfDrawing, FiltersPlayPatchedCopiesWithTheSameMapping) {
    const std::vector<BYTE> bytes = LeftHalfRed();
    HENHMETAFILE emf = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
    ASSERT_NE(emf, nullptr);
    DibTarget target(20, 20);
    ASSERT_TRUE(target.IsValid());
    const RECT rect{0, 0, 20, 20};
    EXPECT_TRUE(EnumEnhMetaFile(target.Dc(), emf, GreenBrushes, nullptr, &rect));
    // The same columns as in the unmoved case above: the patched copy has to change the colour
    // without shifting the edge.
    EXPECT_EQ(target.Pixel(4, 10), kGreen);
    EXPECT_EQ(target.Pixel(15, 10), kWhite);
    DeleteEnhMetaFile(emf);
}

}  // namespace
