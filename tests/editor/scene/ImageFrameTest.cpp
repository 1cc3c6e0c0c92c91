// Image frames: bitmaps keyed and mirrored through the stretch-dither blits,
// metafiles played into their place, and the outline of an image that is
// not there.
#include "GfxLib/TQGfxDC.h"
#include "SceneFixtures.h"
#include "StretchTestSupport.h"
#include "scene/ZELActorFrameImage.h"

namespace scene_test {
namespace {

using layer_test::Picture;
using stretch_test::Target;

// Draws image frames into small in-memory targets and compares single pixels with the expected
// colours. A test puts a picture, a metafile or nothing at all into the document's resources,
// builds a frame that refers to the image folder by number, and then measures or draws it. The
// resources come first because the frame is given only a reference, not the picture. Where a
// target starts black, a pixel in the key colour shows that drawing wrote it there.
constexpr uint32_t kKey = 0x00FF00FF;
constexpr int32_t kImageFolder = 40;

class ImageFrameTest : public SceneTest {
protected:
    // Writes one resource into a new container and makes that the source of resources. The folder
    // number is the one FrameOf refers to, so the two must stay in step.
    void Store(const docwriter::StoredResource& resource) {
        docwriter::Container container;
        docwriter::AddResourceFolder(container, kImageFolder, resource);
        UseResources(container);
    }
    static ZELActorFrameImage FrameOf(int32_t transparentColour = ZELResourceRef::kOpaque) {
        ZELActorFrameImage frame;
        frame.source = layer_test::InDocument(kImageFolder);
        frame.source.TransparentColour = transparentColour;
        return frame;
    }
    static bool Is(const Target& target, int x, int y, uint32_t colour) {
        return target.Raw(x, y) == target.Encoded(colour);
    }
};

// A 4 x 4 picture: green top-left corner, blue left column below it, red
// elsewhere.
Picture Marked() {
    Picture picture = layer_test::Uniform(4, 4, kRed);
    // The colours run row by row from the top, so y * 4 gives entries 4, 8 and 12, the left pixels
    // of the lower three rows. Entry 0 is left for the green corner, the pixel that kTopLeftPixel
    // picks.
    for (int y = 1; y < 4; ++y) picture.colours[size_t(y * 4)] = kBlue;
    picture.colours[0] = kGreen;
    return picture;
}

TEST_F(ImageFrameTest, TheTopLeftPixelKeysTheBitmap) {
    Store(layer_test::BitmapResource(Marked()));
    ZELActorFrameImage frame = FrameOf(ZELResourceRef::kTopLeftPixel);
    SIZE size{};
    frame.GetContentSize(size, nullptr);
    EXPECT_EQ(size.cx, 4);
    EXPECT_EQ(size.cy, 4);
    Target target(8, 8, 24, nullptr, 0);
    frame.Draw(target.DC(), 1.0, 0, 0, RECT{0, 0, 4, 4}, kKey, 0, nullptr);
    // Green matches the top-left pixel and is replaced by the key. The target was black here, so
    // drawing writes the key and does not just leave the pixel alone.
    EXPECT_TRUE(Is(target, 0, 0, kKey));
    EXPECT_TRUE(Is(target, 0, 2, kBlue));
    EXPECT_TRUE(Is(target, 2, 2, kRed));
}

TEST_F(ImageFrameTest, MirroringFlipsTheCell) {
    Store(layer_test::BitmapResource(Marked()));
    struct Case {
        int32_t flags;
        POINT green;
    };
    // In a cell 4 pixels wide and high, mirroring moves index 0 to 4 - 1 - 0 = 3 along the
    // mirrored axis and leaves the other coordinate at 0.
    for (const Case& c : {Case{0, {0, 0}}, Case{ZELActorFrame::kMirrorHorizontal, {3, 0}},
                          Case{ZELActorFrame::kMirrorVertical, {0, 3}}}) {
        SCOPED_TRACE(c.flags);
        ZELActorFrameImage frame = FrameOf();
        frame.flags = c.flags;
        Target target(8, 8, 24, nullptr, 0);
        frame.Draw(target.DC(), 1.0, 0, 0, RECT{0, 0, 4, 4}, kKey, 0, nullptr);
        EXPECT_TRUE(Is(target, c.green.x, c.green.y, kGreen));
    }
}

// The source rectangle counts its rows from the bottom of the picture.
TEST_F(ImageFrameTest, ASourceRectangleShowsPartOfThePicture) {
    Store(layer_test::BitmapResource(Marked()));
    ZELActorFrameImage frame = FrameOf();
    frame.flags = ZELActorFrame::kSourceRect;
    frame.sourceRect = RECT{0, 0, 2, 2};  // the bottom-left quarter
    SIZE size{};
    frame.GetSize(size, nullptr);
    // GetSize answers for the part shown, 2 pixels wide, although the stored picture is 4 wide.
    EXPECT_EQ(size.cx, 2);
    Target target(8, 8, 24, nullptr, 0);
    frame.Draw(target.DC(), 1.0, 0, 0, RECT{0, 0, 2, 2}, kKey, 0, nullptr);
    // The part covers picture rows 2 and 3, so y = 1 in the cell shows row 3: blue in column 0 and
    // red beside it.
    EXPECT_TRUE(Is(target, 0, 1, kBlue));
    EXPECT_TRUE(Is(target, 1, 1, kRed));
}

TEST_F(ImageFrameTest, AMissingImageShowsAnOutline) {
    UseResources(docwriter::Container());
    ZELActorFrameImage frame = FrameOf();
    // Starts at 1 x 1 so that the zeros below must come from the call.
    SIZE size{1, 1};
    frame.GetContentSize(size, nullptr);
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);
    Target target(20, 20, 24, nullptr, 0x00FFFFFF);
    frame.Draw(target.DC(), 1.0, 2, 2, RECT{2, 2, 14, 14}, kKey, 0, nullptr);
    EXPECT_TRUE(Is(target, 2, 8, GetSysColor(COLOR_WINDOWTEXT)));
    // The right edge of the cell is exclusive: with right = 14 the outline's last column is 13.
    EXPECT_TRUE(Is(target, 13, 8, GetSysColor(COLOR_WINDOWTEXT)));
    EXPECT_TRUE(Is(target, 8, 8, kWhite));
    EXPECT_TRUE(Is(target, 16, 8, kWhite));  // nothing outside the cell
}

TEST_F(ImageFrameTest, MetafilesArePlayedIntoTheirPlace) {
    Store(layer_test::MetaFileResource(layer_test::LeftHalfMetaFile(kGreen, 20, 10)));
    ZELActorFrameImage frame = FrameOf();
    SIZE size{};
    frame.GetContentSize(size, nullptr);
    EXPECT_EQ(size.cx, 20);
    EXPECT_EQ(size.cy, 10);
    Target target(32, 16, 24, nullptr, 0);
    frame.Draw(target.DC(), 1.0, 0, 0, RECT{0, 0, 20, 10}, kKey, 0, nullptr);
    EXPECT_TRUE(Is(target, 3, 5, kGreen));
    // The metafile paints only its left half, columns 0 to 9. The rest of the cell becomes the
    // key, while column 25 lies outside the cell and stays black.
    EXPECT_TRUE(Is(target, 15, 5, kKey));
    EXPECT_TRUE(Is(target, 25, 5, kBlack));
}

TEST_F(ImageFrameTest, LargeMetafilesAreFittedWhenMeasured) {
    Store(layer_test::MetaFileResource(layer_test::LeftHalfMetaFile(kGreen, 1000, 500)));
    ZELActorFrameImage frame = FrameOf();
    SIZE size{};
    frame.GetContentSize(size, nullptr);
    // Both sides are divided by 5, so 1000 x 500 keeps its 2:1 shape.
    EXPECT_EQ(size.cx, 200);
    EXPECT_EQ(size.cy, 100);
}

// An empty source rectangle shows nothing, and a sized one would divide
// by its width.
TEST_F(ImageFrameTest, AMetafileWithAnEmptySourceDrawsNothing) {
    Store(layer_test::MetaFileResource(layer_test::LeftHalfMetaFile(kGreen, 20, 10)));
    for (int32_t flags : {0x11, 0x12, 0x15}) {
        SCOPED_TRACE(flags);
        ZELActorFrameImage frame = FrameOf();
        frame.flags = flags;
        frame.sizeX = 30;
        frame.sizeY = 30;
        frame.angle = 30;
        // The width is 5 - 5 = 0 while the height is 4, so scaling by the source width would
        // divide by zero.
        frame.sourceRect = RECT{5, 5, 5, 9};
        Target target(32, 32, 24, nullptr, 0);
        frame.Draw(target.DC(), 1.0, 0, 0, RECT{0, 0, 30, 30}, kKey, 0, nullptr);
        // The point lies well inside the cell; black means that neither the picture nor the key
        // was written there.
        EXPECT_TRUE(Is(target, 3, 3, kBlack));
    }
}

TEST_F(ImageFrameTest, TurnedMetafilesGoThroughAWorkBitmap) {
    Store(layer_test::MetaFileResource(layer_test::LeftHalfMetaFile(kGreen, 20, 10)));
    ZELActorFrameImage frame = FrameOf();
    frame.flags = ZELActorFrame::kRotation;
    frame.angle = 90;
    SIZE size{};
    frame.GetSize(size, nullptr);
    EXPECT_EQ(size.cx, 9);  // the turned box rounds toward its centre
    EXPECT_EQ(size.cy, 19);
    Target target(32, 32, 24, nullptr, 0);
    frame.Draw(target.DC(), 1.0, 0, 0, RECT{0, 0, 9, 19}, kKey, 0, nullptr);
    // Turned clockwise, the left half of the picture is the top half.
    EXPECT_TRUE(Is(target, 5, 4, kGreen));
    // The unpainted right half of the metafile ends up at the bottom and shows the key, just as it
    // does when drawn straight.
    EXPECT_TRUE(Is(target, 5, 15, kKey));
}

}  // namespace
}  // namespace scene_test
