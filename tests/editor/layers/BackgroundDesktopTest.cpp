// The desktop fill: a snapshot of the screen taken before the show, drawn
// back over the area's size.
#include <gtest/gtest.h>

#include "GfxLib/TQGfxSession.h"
#include "LayerFixtures.h"
#include "PngFile.h"
#include "ZELBackground.h"
#include "platform/DDraw.h"

namespace layer_test {
namespace {

// A 64 x 48 desktop of four quarters: red, green / blue, white.
testing_support::RgbImage QuarteredDesktop() {
    testing_support::RgbImage image;
    image.width = 64;
    image.height = 48;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const COLORREF colour = y < 24 ? (x < 32 ? kRed : kGreen) : (x < 32 ? kBlue : kWhite);
            image.rgb.insert(image.rgb.end(), {GetRValue(colour), GetGValue(colour), GetBValue(colour)});
        }
    return image;
}

class BackgroundDesktop : public LayerTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::WritePng(dir.File("desktop.png"), QuarteredDesktop()));
        desktopImage = std::make_unique<testing_support::ScopedEnv>("ZEL_DESKTOP_IMAGE", dir.File("desktop.png"));
        platform::test::ForgetDesktopPicture();
        // A windowed session takes the desktop's depth, as the view's does
        // when it takes the snapshot.
        ASSERT_TRUE(session.Init(-1));
        // Left as a red colour fill, so that only the override shows the desktop.
        background.colours[0] = kRed;
    }
    void TearDown() override {
        desktopImage.reset();
        platform::test::ForgetDesktopPicture();
    }

    std::unique_ptr<testing_support::ScopedEnv> desktopImage;
    TQGfxSession session{nullptr, 0};
    ZELBackground background;
};

TEST_F(BackgroundDesktop, SnapshotIsDrawnBackPixelForPixel) {
    background.TakeDesktopSnapshot(&session);
    ASSERT_TRUE(background.HasDesktopSnapshot());
    std::vector<uint32_t> desktop;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::CaptureDesktop(desktop, width, height));
    ASSERT_EQ(width, 64);
    ASSERT_EQ(height, 48);

    Canvas canvas(32, 64, 48);
    background.Draw(canvas.Surface(), RECT{0, 0, 64, 48}, &session, ZELBackground::kDesktop);
    int differing = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) differing += canvas.At(x, y) != desktop[size_t(y * 64 + x)];
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(canvas.At(40, 30), canvas.Of(kWhite));
}

TEST_F(BackgroundDesktop, SnapshotShrinksToTheAreaSize) {
    background.TakeDesktopSnapshot(&session);
    Canvas canvas(32, 64, 48);
    background.Draw(canvas.Surface(), RECT{0, 0, 32, 24}, &session, ZELBackground::kDesktop);
    EXPECT_EQ(canvas.At(8, 6), canvas.Of(kRed));
    EXPECT_EQ(canvas.At(24, 6), canvas.Of(kGreen));
    EXPECT_EQ(canvas.At(8, 18), canvas.Of(kBlue));
    EXPECT_EQ(canvas.At(24, 18), canvas.Of(kWhite));
    EXPECT_EQ(canvas.At(40, 30), canvas.Of(kSentinel));
}

TEST_F(BackgroundDesktop, NoSnapshotDrawsNothingAndTheFillKindStandsWithoutOverride) {
    Canvas canvas(32, 16, 16);
    background.Draw(canvas.Surface(), RECT{0, 0, 16, 16}, &session, ZELBackground::kDesktop);
    EXPECT_EQ(canvas.At(5, 5), canvas.Of(kSentinel));

    background.TakeDesktopSnapshot(&session);
    background.TakeDesktopSnapshot(&session);  // the first one is let go
    background.Draw(canvas.Surface(), RECT{0, 0, 16, 16}, &session, 0);
    EXPECT_EQ(canvas.At(12, 12), canvas.Of(kRed));
}

// Without a session the snapshot has no depth to be made in: there is none.
TEST_F(BackgroundDesktop, ASnapshotThatCannotBeMadeIsNone) {
    background.TakeDesktopSnapshot(&session);
    ASSERT_TRUE(background.HasDesktopSnapshot());
    background.TakeDesktopSnapshot(nullptr);
    EXPECT_FALSE(background.HasDesktopSnapshot());
}

}  // namespace
}  // namespace layer_test
