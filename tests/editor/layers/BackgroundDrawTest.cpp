// The background filling an area of a surface: colour, image in its four
// modes, metafile, placeholder and pattern.
#include <gtest/gtest.h>

#include "GfxLib/TQPatternFill.h"
#include "LayerFixtures.h"
#include "ZELBackground.h"

namespace layer_test {
namespace {

constexpr int32_t kImageFolder = 9;

// Red, green / blue, white: every corner told apart.
Picture Quarters() { return Picture{2, 2, {kRed, kGreen, kBlue, kWhite}}; }

class BackgroundDraw : public LayerTest {
protected:
    // The image in folder 9, the background set to show it in `mode` on blue.
    void ShowImage(const docwriter::StoredResource& resource, int32_t mode,
                   docwriter::Container container = docwriter::Container()) {
        docwriter::AddResourceFolder(container, kImageFolder, resource);
        if (container.FindFolder(docwriter::kSettingsFolder) != nullptr) UseDocument(container);
        else UseResources(container);
        background.fillKind = ZELBackground::kImage;
        background.image = InDocument(kImageFolder);
        background.imageMode = mode;
        background.imageBackColour = kBlue;
    }

    void Draw(Canvas& canvas, const RECT& area, int32_t kindOverride = 0) {
        background.Draw(canvas.Surface(), area, nullptr, kindOverride);
    }

    ZELBackground background;
};

class BackgroundDepth : public BackgroundDraw, public ::testing::WithParamInterface<int> {};

TEST_P(BackgroundDepth, ColourFillsExactlyTheArea) {
    Canvas canvas(GetParam(), 16, 16);
    background.colours[0] = kGreen;
    Draw(canvas, RECT{4, 4, 12, 12});
    EXPECT_EQ(canvas.At(4, 4), canvas.Of(kGreen));
    EXPECT_EQ(canvas.At(11, 11), canvas.Of(kGreen));
    EXPECT_EQ(canvas.At(3, 4), canvas.Of(kSentinel));
    EXPECT_EQ(canvas.At(12, 11), canvas.Of(kSentinel));
    EXPECT_EQ(canvas.At(11, 12), canvas.Of(kSentinel));
}

TEST_P(BackgroundDepth, StretchedImageCoversTheArea) {
    ShowImage(BitmapResource(Quarters()), ZELBackground::kStretched);
    Canvas canvas(GetParam(), 32, 32);
    Draw(canvas, RECT{8, 8, 24, 24});
    EXPECT_EQ(canvas.At(10, 10), canvas.Of(kRed));
    EXPECT_EQ(canvas.At(21, 10), canvas.Of(kGreen));
    EXPECT_EQ(canvas.At(10, 21), canvas.Of(kBlue));
    EXPECT_EQ(canvas.At(21, 21), canvas.Of(kWhite));
    EXPECT_EQ(canvas.At(7, 8), canvas.Of(kSentinel));
    EXPECT_EQ(canvas.At(24, 23), canvas.Of(kSentinel));
}

INSTANTIATE_TEST_SUITE_P(Depths, BackgroundDepth, ::testing::Values(32, 16));

// A 320 x 200 image in a 160 x 120 preview of a 640 x 480 show shrinks to
// 80 x 50, centred at (40, 35), on the back colour.
TEST_F(BackgroundDraw, CentredImageShrinksWithTheAreaAgainstTheShowSize) {
    ShowImage(BitmapResource(Uniform(320, 200, kRed)), ZELBackground::kCentred, DocumentOfSize(640, 480));
    Canvas canvas(32, 160, 120);
    Draw(canvas, RECT{0, 0, 160, 120});
    EXPECT_EQ(canvas.At(40, 35), canvas.Of(kRed));
    EXPECT_EQ(canvas.At(119, 84), canvas.Of(kRed));
    EXPECT_EQ(canvas.At(39, 35), canvas.Of(kBlue));
    EXPECT_EQ(canvas.At(40, 34), canvas.Of(kBlue));
    EXPECT_EQ(canvas.At(120, 84), canvas.Of(kBlue));
    EXPECT_EQ(canvas.At(119, 85), canvas.Of(kBlue));
    EXPECT_EQ(canvas.At(0, 0), canvas.Of(kBlue));
}

// Without a document the area is the whole show: natural size.
TEST_F(BackgroundDraw, CentredImageWithoutADocumentKeepsItsSize) {
    ShowImage(BitmapResource(Quarters()), ZELBackground::kCentred);
    Canvas canvas(32, 12, 12);
    Draw(canvas, RECT{1, 1, 11, 11});
    EXPECT_EQ(canvas.At(5, 5), canvas.Of(kRed));
    EXPECT_EQ(canvas.At(6, 5), canvas.Of(kGreen));
    EXPECT_EQ(canvas.At(5, 6), canvas.Of(kBlue));
    EXPECT_EQ(canvas.At(6, 6), canvas.Of(kWhite));
    EXPECT_EQ(canvas.At(4, 5), canvas.Of(kBlue));
    EXPECT_EQ(canvas.At(7, 6), canvas.Of(kBlue));
    EXPECT_EQ(canvas.At(0, 0), canvas.Of(kSentinel));
}

// Tiles line up with the surface's origin, not the area's corner.
TEST_F(BackgroundDraw, TilesCountFromTheTargetOrigin) {
    ShowImage(BitmapResource(Quarters()), ZELBackground::kTiled);
    Canvas canvas(32, 16, 16);
    Draw(canvas, RECT{3, 3, 13, 13});
    EXPECT_EQ(canvas.At(3, 3), canvas.Of(kWhite));
    EXPECT_EQ(canvas.At(4, 4), canvas.Of(kRed));
    EXPECT_EQ(canvas.At(5, 4), canvas.Of(kGreen));
    EXPECT_EQ(canvas.At(8, 9), canvas.Of(kBlue));
    EXPECT_EQ(canvas.At(11, 11), canvas.Of(kWhite));
}

// 64 x 64 at 640 x 480: 11 columns and 8 rows, the last ones running past
// the edge, so that the bottom strip is covered too.
TEST_F(BackgroundDraw, TilesReachPastTheLastEdge) {
    Picture marked = Uniform(64, 64, kRed);
    marked.colours[0] = kGreen;
    ShowImage(BitmapResource(marked), ZELBackground::kTiled, DocumentOfSize(640, 480));
    Canvas canvas(32, 640, 480);
    Draw(canvas, RECT{0, 0, 640, 480});
    EXPECT_EQ(canvas.At(0, 0), canvas.Of(kGreen));
    EXPECT_EQ(canvas.At(576, 0), canvas.Of(kGreen));
    EXPECT_EQ(canvas.At(576, 448), canvas.Of(kGreen));
    EXPECT_EQ(canvas.At(600, 470), canvas.Of(kRed));
    EXPECT_EQ(canvas.At(639, 479), canvas.Of(kRed));
}

// A tile smaller than a pixel leaves the back colour and divides by nothing.
TEST_F(BackgroundDraw, TilesBelowOnePixelLeaveTheBackColour) {
    ShowImage(BitmapResource(Uniform(1, 1, kRed)), ZELBackground::kTiled, DocumentOfSize(640, 480));
    Canvas canvas(32, 64, 48);
    Draw(canvas, RECT{0, 0, 64, 48});
    EXPECT_EQ(canvas.At(0, 0), canvas.Of(kBlue));
    EXPECT_EQ(canvas.At(63, 47), canvas.Of(kBlue));
}

// Without a document an empty area is also the design size: nothing to
// scale against, and nothing to draw.
TEST_F(BackgroundDraw, EmptyAreaWithoutADocumentDrawsNothing) {
    ShowImage(BitmapResource(Quarters()), ZELBackground::kStretched);
    Canvas canvas(32, 8, 8);
    for (int32_t mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        background.imageMode = mode;
        Draw(canvas, RECT{4, 4, 4, 4});
        EXPECT_EQ(canvas.At(4, 4), canvas.Of(kSentinel));
        EXPECT_EQ(canvas.At(0, 0), canvas.Of(kSentinel));
    }
}

TEST_F(BackgroundDraw, FittedImageKeepsItsProportionsCentred) {
    ShowImage(BitmapResource(Picture{2, 1, {kRed, kGreen}}), ZELBackground::kFitted);
    Canvas canvas(32, 20, 20);
    Draw(canvas, RECT{0, 0, 20, 20});
    EXPECT_EQ(canvas.At(5, 4), canvas.Of(kBlue));
    EXPECT_EQ(canvas.At(5, 5), canvas.Of(kRed));
    EXPECT_EQ(canvas.At(15, 14), canvas.Of(kGreen));
    EXPECT_EQ(canvas.At(15, 15), canvas.Of(kBlue));
}

TEST_F(BackgroundDraw, MetaFilePlaysOverTheBackColour) {
    ShowImage(MetaFileResource(LeftHalfMetaFile(kRed, 20, 10)), ZELBackground::kStretched);
    Canvas canvas(32, 24, 12);
    Draw(canvas, RECT{0, 0, 20, 10});
    EXPECT_EQ(canvas.At(2, 2), canvas.Of(kRed));
    EXPECT_EQ(canvas.At(15, 5), canvas.Of(kBlue));
    EXPECT_EQ(canvas.At(22, 5), canvas.Of(kSentinel));

    // Centred at its natural size of 20 x 10: (10, 15) - (30, 25).
    background.imageMode = ZELBackground::kCentred;
    Canvas larger(32, 40, 40);
    Draw(larger, RECT{0, 0, 40, 40});
    EXPECT_EQ(larger.At(12, 17), larger.Of(kRed));
    EXPECT_EQ(larger.At(8, 17), larger.Of(kBlue));
    EXPECT_EQ(larger.At(12, 13), larger.Of(kBlue));
}

// A missing image and a resource that is no image both draw the grey box
// with its black outline, and nothing outside the area.
TEST_F(BackgroundDraw, ImageThatCannotBeShownDrawsThePlaceholder) {
    docwriter::Container container;
    docwriter::StoredResource wave;
    wave.bytes = std::vector<uint8_t>(64, 7);
    docwriter::AddResourceFolder(container, 10, wave);
    UseResources(container);
    for (int32_t folder : {30, 10}) {
        SCOPED_TRACE(folder);
        background.fillKind = ZELBackground::kImage;
        background.image = InDocument(folder);
        Canvas canvas(32, 64, 48);
        Draw(canvas, RECT{10, 10, 50, 40});
        EXPECT_EQ(canvas.At(10, 25), canvas.Of(kBlack));
        EXPECT_EQ(canvas.At(30, 10), canvas.Of(kBlack));
        EXPECT_EQ(canvas.At(30, 25), canvas.Of(0x00F0F0F0));
        EXPECT_EQ(canvas.At(15, 25), canvas.Of(0x00F0F0F0));
        EXPECT_EQ(canvas.At(5, 25), canvas.Of(kSentinel));
        EXPECT_EQ(canvas.At(30, 5), canvas.Of(kSentinel));
    }
}

TEST_F(BackgroundDraw, PatternUsesItsKindAndOnlyItsCountOfColours) {
    background.fillKind = ZELBackground::kPattern;
    background.colours[0] = kBlack;
    background.colours[1] = kWhite;
    background.colours[2] = kRed;
    background.patternColourCount = 2;
    background.patternKind = kTQFillHorizontal;
    Canvas canvas(32, 8, 4);
    Draw(canvas, RECT{2, 1, 6, 3});
    // Black to white over four columns: ramp entries 0, 333, 666 and 999.
    EXPECT_EQ(canvas.At(2, 1), 0x000000u);
    EXPECT_EQ(canvas.At(3, 1), 0x555555u);
    EXPECT_EQ(canvas.At(4, 2), 0xAAAAAAu);
    EXPECT_EQ(canvas.At(5, 2), 0xFFFFFFu);
    EXPECT_EQ(canvas.At(1, 1), canvas.Of(kSentinel));
    EXPECT_EQ(canvas.At(6, 1), canvas.Of(kSentinel));
    EXPECT_EQ(canvas.At(3, 0), canvas.Of(kSentinel));

    background.patternKind = kTQFillSolid;
    background.colours[0] = kRed;
    background.colours[1] = kBlue;
    Draw(canvas, RECT{0, 0, 8, 4});
    EXPECT_EQ(canvas.At(0, 0), canvas.Of(kRed));
    EXPECT_EQ(canvas.At(7, 3), canvas.Of(kRed));
}

}  // namespace
}  // namespace layer_test
