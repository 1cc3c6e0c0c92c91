// The foreground's image laid into an area with its transparent colour
// turned to magenta, and the image size both layers report.
#include <gtest/gtest.h>

#include "LayerFixtures.h"
#include "MetaFileBuilder.h"
#include "ZELForeground.h"

namespace layer_test {
namespace {

// Checks what a foreground image leaves on a surface: pixels of its transparent colour turn
// magenta, other pixels keep their colour, and what lies outside the area keeps the sentinel. A
// drawing test stores a resource in a container with a single folder, points the foreground's
// reference at that folder and draws into a canvas already painted with the sentinel, whose pixels
// are then read back. No document is loaded, so the area itself is the design size and the image
// fills it.
constexpr int32_t kImageFolder = 9;
constexpr COLORREF kNearGreen = 0x0004FB03;  // within 8 of green in every channel
constexpr COLORREF kFarGreen = 0x0020E000;   // 31 away in green

class ForegroundDraw : public LayerTest {
protected:
    void Show(const docwriter::StoredResource& resource, uint8_t tolerance = 0) {
        docwriter::Container container;
        docwriter::AddResourceFolder(container, kImageFolder, resource);
        UseResources(container);
        // The tolerance belongs to the reference, while the transparent colour is stored with the
        // image, so a test can vary one without the other.
        foreground.image = InDocument(kImageFolder, tolerance);
    }

    void Draw(Canvas& canvas, const RECT& area) { foreground.Draw(canvas.Surface(), area, nullptr); }

    ZELForeground foreground;
};

TEST_F(ForegroundDraw, TransparentColourAndItsNeighboursBecomeMagenta) {
    const Picture picture{4, 2, {kGreen, kNearGreen, kRed, kWhite, kBlue, kBlack, kFarGreen, kMagenta}};
    // Tolerance 8 takes in kNearGreen, which is off by 3 in red and by 4 in green and blue, but
    // not kFarGreen, off by 31 in green and 32 in blue.
    Show(BitmapResource(picture, int32_t(kGreen)), 8);
    EXPECT_EQ(foreground.GetTransparentColour(), int32_t(kGreen));
    // Two columns and one row larger than the area, so that a pixel drawn past its right or bottom
    // edge would show.
    Canvas canvas(32, 6, 3);
    Draw(canvas, RECT{0, 0, 4, 2});
    EXPECT_EQ(canvas.At(0, 0), canvas.Of(kMagenta));
    EXPECT_EQ(canvas.At(1, 0), canvas.Of(kMagenta));
    EXPECT_EQ(canvas.At(2, 0), canvas.Of(kRed));
    EXPECT_EQ(canvas.At(3, 0), canvas.Of(kWhite));
    EXPECT_EQ(canvas.At(0, 1), canvas.Of(kBlue));
    EXPECT_EQ(canvas.At(1, 1), canvas.Of(kBlack));
    EXPECT_EQ(canvas.At(2, 1), canvas.Of(kFarGreen));
    // Magenta marks the transparent pixels in the result, so a magenta pixel of the image itself
    // has to come out as some other value. Which one is left open here.
    EXPECT_NE(canvas.At(3, 1), canvas.Of(kMagenta)) << "a genuine magenta pixel must stay visible";
    EXPECT_EQ(canvas.At(4, 0), canvas.Of(kSentinel));
    EXPECT_EQ(canvas.At(0, 2), canvas.Of(kSentinel));
}

// An indexed image keys the colour of the nearest table entry, whether the
// transparent colour names it by colour or by index.
TEST_F(ForegroundDraw, IndexedImageKeysItsTableColour) {
    const std::vector<COLORREF> table{kRed, kNearGreen, kBlue};
    // The second value is the Win32 palette index form of a COLORREF: high byte 1, index 1 in the
    // low word. The tolerance stays 0, so pure green can reach kNearGreen only as the nearest
    // table entry.
    for (int32_t transparent : {int32_t(kGreen), int32_t(0x01000001)}) {
        SCOPED_TRACE(transparent);
        Show(BitmapResource(IndexedDib(3, 1, table, {0, 1, 2}), transparent));
        Canvas canvas(32, 4, 2);
        Draw(canvas, RECT{0, 0, 3, 1});
        EXPECT_EQ(canvas.At(0, 0), canvas.Of(kRed));
        EXPECT_EQ(canvas.At(1, 0), canvas.Of(kMagenta));
        EXPECT_EQ(canvas.At(2, 0), canvas.Of(kBlue));
        EXPECT_EQ(canvas.At(3, 0), canvas.Of(kSentinel));
    }
}

class ForegroundDepth : public ForegroundDraw, public ::testing::WithParamInterface<int> {};

// Without a transparent colour nothing is keyed: magenta and white included.
TEST_P(ForegroundDepth, ImageWithoutTransparentColourIsCopied) {
    Show(BitmapResource(Picture{2, 2, {kWhite, kMagenta, kRed, kBlack}}));
    EXPECT_EQ(foreground.GetTransparentColour(), -1);
    Canvas canvas(GetParam(), 8, 8);
    // The 2 x 2 image is stretched over 4 x 4 pixels, two by two for each of its own: white from
    // (2, 2), magenta from (4, 2), red from (2, 4) and black from (4, 4).
    Draw(canvas, RECT{2, 2, 6, 6});
    EXPECT_EQ(canvas.At(2, 2), canvas.Of(kWhite));
    EXPECT_EQ(canvas.At(5, 3), canvas.Of(kMagenta));
    EXPECT_EQ(canvas.At(3, 4), canvas.Of(kRed));
    EXPECT_EQ(canvas.At(5, 5), canvas.Of(kBlack));
    EXPECT_EQ(canvas.At(1, 2), canvas.Of(kSentinel));
    EXPECT_EQ(canvas.At(6, 6), canvas.Of(kSentinel));
}

INSTANTIATE_TEST_SUITE_P(Depths, ForegroundDepth, ::testing::Values(32, 16));

TEST_F(ForegroundDraw, MetaFilePlaysOverMagenta) {
    Show(MetaFileResource(LeftHalfMetaFile(kBlue, 20, 10)));
    Canvas canvas(32, 24, 12);
    Draw(canvas, RECT{0, 0, 20, 10});
    EXPECT_EQ(canvas.At(2, 2), canvas.Of(kBlue));
    // The metafile fills columns 0 to 9 only; the rest of the area shows the magenta laid down
    // before it is played.
    EXPECT_EQ(canvas.At(15, 5), canvas.Of(kMagenta));
    EXPECT_EQ(canvas.At(22, 5), canvas.Of(kSentinel));
    EXPECT_EQ(canvas.At(5, 11), canvas.Of(kSentinel));
}

TEST_F(ForegroundDraw, NoImageOrAMissingOneDrawsNothing) {
    Canvas canvas(32, 8, 8);
    // Drawn before the manager has been given a document file, with the reference as constructed.
    Draw(canvas, RECT{0, 0, 8, 8});
    EXPECT_EQ(canvas.At(4, 4), canvas.Of(kSentinel));
    EXPECT_EQ(foreground.GetTransparentColour(), -1);

    UseResources(docwriter::Container());
    foreground.image = InDocument(30);
    // The same canvas is used again without repainting, so the sentinel must have survived both
    // draws. A background would show its placeholder for a missing image.
    Draw(canvas, RECT{0, 0, 8, 8});
    EXPECT_EQ(canvas.At(4, 4), canvas.Of(kSentinel));
}

TEST_F(ForegroundDraw, ImageSizeOfBitmapMetaFileOrNothing) {
    docwriter::Container container;
    docwriter::AddResourceFolder(container, 9, BitmapResource(Uniform(5, 3, kRed)));
    docwriter::AddResourceFolder(container, 10, MetaFileResource(LeftHalfMetaFile(kRed, 20, 10)));
    docwriter::StoredResource wave;
    wave.bytes = std::vector<uint8_t>(64, 7);
    docwriter::AddResourceFolder(container, 11, wave);
    // A top-down DIB stores its height as -6; the size reported must be the positive 6.
    docwriter::AddResourceFolder(container, 12, BitmapResource(PackedDib(Uniform(4, 6, kRed), true)));
    docwriter::StoredResource enhanced = MetaFileResource(EmfRectangle(kRed, 30, 20));
    enhanced.metaFileInfo = docwriter::MetaFileInfo{true, 1};
    docwriter::AddResourceFolder(container, 13, enhanced);
    UseResources(container);
    struct Case {
        ZELResourceRef image;
        LONG width, height;
    };
    const Case cases[] = {{InDocument(9), 5, 3},
                          {InDocument(10), 20, 10},
                          {InDocument(11), 0, 0},
                          {InDocument(12), 4, 6},
                          {InDocument(13), 29, 19},  // bounds (0, 0) - (29, 19)
                          {InDocument(30), 0, 0},
                          {ZELResourceRef(), 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image.Folder);
        foreground.image = c.image;
        // Starts at -1 so that the zeros expected for a missing or unusable image must have been
        // written by the call.
        SIZE size{-1, -1};
        foreground.GetImageSize(size);
        EXPECT_EQ(size.cx, c.width);
        EXPECT_EQ(size.cy, c.height);
    }
}

}  // namespace
}  // namespace layer_test
