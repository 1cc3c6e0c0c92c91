// Both layers drawing into a 16-bit DirectDraw layer surface, as the view
// has them do.
#include <gtest/gtest.h>

#include "DxTestSupport.h"
#include "GfxLib/TQPatternFill.h"
#include "LayerFixtures.h"
#include "ZELBackground.h"
#include "ZELForeground.h"

namespace layer_test {
namespace {

// Draws both layers into a 16-bit DirectDraw surface and compares raw 565 pixels: red 0xF800,
// green 0x07E0, blue 0x001F, magenta 0xF81F. The fixture opens a session, a root surface in it and
// a layer on that root, then paints the layer with the sentinel. Images reach the layers through
// the registered application's resource manager, as in the DIB tests.
constexpr int32_t kImageFolder = 9;

// Splits a 565 pixel into its 5, 6 and 5 bits. Pure blue 0x001F passes, and so does 0x085E with
// red 1, green 2 and blue 30.
bool NearlyBlue(uint32_t pixel565) {
    return (pixel565 >> 11) <= 1 && ((pixel565 >> 5) & 63) <= 2 && (pixel565 & 31) >= 30;
}

class LayerOnDirectDraw : public dx_test::DxFixture {
protected:
    void SetUp() override {
        Use(dx_test::Display());
        session = OpenSession(64, 48, 16);
        // A fatal failure here ends SetUp and skips the test body, so the tests can use the layer
        // without checking it.
        ASSERT_TRUE(session);
        root = OpenRoot(*session, 64, 48);
        ASSERT_TRUE(root);
        layer = OpenLayer(*root, RECT{0, 0, 64, 48});
        ASSERT_TRUE(layer);
        dx_test::FillSurface(layer->GetDDSurface(), Of(kSentinel));
    }
    void TearDown() override {
        // Released in the reverse of the opening order, and before the base class tears down what
        // they were opened on. After a SetUp that stopped early some are null, which reset
        // accepts.
        layer.reset();
        root.reset();
        session.reset();
        DxFixture::TearDown();
    }

    void UseImage(const docwriter::StoredResource& resource) {
        docwriter::Container container;
        docwriter::AddResourceFolder(container, kImageFolder, resource);
        const std::string path = editor_test::WriteDocument(dir, container, "resources.scr");
        app.manager.SetDocumentFile(path.c_str(), 0, -1);
    }

    uint32_t At(int x, int y) { return dx_test::ReadPixel(layer->GetDDSurface(), x, y); }
    uint32_t Of(COLORREF colour) { return layer->ColourToPixel(colour); }

    // Declared before the application, so the manager is destroyed before the folder holding its
    // file.
    testing_support::TempDir dir;
    LayerApp app;
    std::unique_ptr<TQGfxSession> session;
    std::unique_ptr<TQDXFlipSurface> root;
    std::unique_ptr<TQDXObjectSurface> layer;
};

TEST_F(LayerOnDirectDraw, BackgroundColourImageAndPattern) {
    ZELBackground background;
    background.colours[0] = kGreen;
    background.Draw(*layer, RECT{4, 4, 12, 12}, session.get(), 0);
    EXPECT_EQ(At(4, 4), 0x07E0u);
    EXPECT_EQ(At(11, 11), 0x07E0u);
    EXPECT_EQ(At(12, 11), Of(kSentinel));

    UseImage(BitmapResource(Picture{2, 2, {kRed, kGreen, kBlue, kWhite}}));
    background.fillKind = ZELBackground::kImage;
    background.image = InDocument(kImageFolder);
    // Each image pixel covers 8 x 8 here, with the seams at 24; the samples at 18 and 29 lie well
    // inside their quarters.
    background.Draw(*layer, RECT{16, 16, 32, 32}, session.get(), 0);
    EXPECT_EQ(At(18, 18), 0xF800u);
    EXPECT_EQ(At(29, 18), 0x07E0u);
    EXPECT_EQ(At(18, 29), 0x001Fu);
    EXPECT_EQ(At(29, 29), 0xFFFFu);
    EXPECT_EQ(At(15, 16), Of(kSentinel));

    background.patternKind = kTQFillSolid;
    background.colours[0] = kBlue;
    // The fill kind is still kImage: the last argument overrides it for this call, where the 0
    // passed above leaves the choice to the record.
    background.Draw(*layer, RECT{40, 0, 64, 8}, session.get(), ZELBackground::kPattern);
    // Pattern fills at 16 bits dither from a random start: blue give or take
    // a step in each channel.
    EXPECT_TRUE(NearlyBlue(At(40, 0))) << At(40, 0);
    EXPECT_TRUE(NearlyBlue(At(63, 7))) << At(63, 7);
    EXPECT_EQ(At(39, 0), Of(kSentinel));
    EXPECT_EQ(At(40, 8), Of(kSentinel));
}

TEST_F(LayerOnDirectDraw, ForegroundKeysItsTransparentColourToMagenta) {
    UseImage(BitmapResource(Picture{2, 1, {kGreen, kRed}}, int32_t(kGreen)));
    ZELForeground foreground;
    foreground.image = InDocument(kImageFolder);
    foreground.Draw(*layer, RECT{0, 0, 2, 1}, layer->GetPalette());
    EXPECT_EQ(At(0, 0), 0xF81Fu);
    EXPECT_EQ(At(1, 0), 0xF800u);
    EXPECT_EQ(At(2, 0), Of(kSentinel));
}

}  // namespace
}  // namespace layer_test
