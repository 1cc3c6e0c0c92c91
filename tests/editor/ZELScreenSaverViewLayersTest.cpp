// The view's layers: the background under everything, the desktop picture
// over the real background, the foreground over the scene, and what the
// display shows of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "EditorFixtures.h"
#include "ViewFixtures.h"
#include "GfxLib/TQDXBuffer.h"
#include "GfxLib/TQDXBufferSurface.h"
#include "GfxLib/TQDXObjectSurface.h"
#include "GfxLib/TQDXSurface.h"
#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQGfxSession.h"
#include "GfxLib/TQGfxSurfaceDib.h"
#include "PngFile.h"
#include "ZELApp.h"
#include "ZELResourceManager.h"
#include "ZELScreenSaver.h"
#include "ZELScreenSaverView.h"
#include "docwriter/Layers.h"
#include "docwriter/Record.h"
#include "docwriter/Resources.h"
#include "foundation/TQUpdateTargetList.h"
#include "platform/DDraw.h"
#include "platform/Platform.h"

using testing_support::ScopedEnv;
using testing_support::TempDir;

using editor_test::Display;
using editor_test::TestView;

namespace {

constexpr uint32_t kRed = 0x0000FF;  // colour values keep red in the low byte
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;

// What library code reaches through the application: the document and the
// resource manager that loads its images.
class LayerApp : public ZELApp {
public:
    LayerApp() { TQRegisterApp(this); }
    HINSTANCE GetInstance() override { return GetModuleHandle(nullptr); }
    TQUpdateTargetList* GetUpdateTargets() override { return &m_targets; }
    TQSoundObserver* GetSoundObserver() override { return nullptr; }
    ZELScreenSaver* GetScreenSaver() override { return m_document; }
    ZELResourceManager* GetResourceManager() override { return &m_resources; }

    // Loads the document and lets the resource manager read its folders.
    bool Load(const std::string& path) {
        m_document = new ZELScreenSaver("", "");
        m_resources.SetDocumentFile(path.c_str(), 0, -1);
        return m_document->Load(path.c_str(), 0, -1) == 0;
    }
    ~LayerApp() override { delete m_document; }

private:
    TQUpdateTargetList m_targets;
    ZELResourceManager m_resources;
    ZELScreenSaver* m_document = nullptr;
};

// 0x00RRGGBB at (x, y) of a dumped frame.
uint32_t PixelAt(const testing_support::RgbImage& image, int x, int y) {
    const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// The same colour as a dump shows it.
uint32_t Shown(uint32_t colour) { return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF); }

// A 24-bit packed DIB, `width` x `height`, column 0 in `edge`, the rest in
// `fill`.
std::vector<uint8_t> TwoColourDib(int width, int height, uint32_t edge, uint32_t fill) {
    docwriter::Record dib;
    const int stride = (width * 3 + 3) & ~3;
    dib.U32(40).I32(width).I32(height).U8(1).U8(0).U8(24).U8(0);
    dib.U32(0).U32(uint32_t(stride * height)).I32(0).I32(0).U32(0).U32(0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t c = x == 0 ? edge : fill;
            dib.U8(uint8_t(c >> 16)).U8(uint8_t(c >> 8)).U8(uint8_t(c));
        }
        for (int pad = width * 3; pad < stride; ++pad) dib.U8(0);
    }
    return dib.Take();
}

std::string WriteDocument(const TempDir& dir, docwriter::Document& description,
                          const std::vector<docwriter::StoredResource>& resources = {}) {
    docwriter::Container container = docwriter::BuildDocument(description);
    for (size_t i = 0; i < resources.size(); ++i) docwriter::AddResourceFolder(container, uint32_t(10 + i), resources[i]);
    return editor_test::WriteDocument(dir, container);
}

docwriter::Document Described(int width, int height, int bitsPerPixel, uint32_t backgroundColour) {
    docwriter::Document description;
    description.settings->Width = width;
    description.settings->Height = height;
    description.settings->BitsPerPixel = bitsPerPixel;
    docwriter::Background background;
    background.colour = backgroundColour;
    description.background = docwriter::BackgroundLayer(background);
    return description;
}

TEST(ViewLayers, ForegroundPlacement) {
    using Placement = ZELScreenSaverView::ForegroundPlacement;
    const RECT picture{0, 0, 640, 480};
    struct Case {
        int32_t mode, anchor;
        SIZE image, design;
        RECT expected;
    };
    const Case cases[] = {
        {0, 155, {100, 50}, {800, 600}, {0, 0, 640, 480}},     // stretched over the picture
        {1, 151, {100, 50}, {800, 600}, {0, 0, 80, 40}},       // the image shrinks with the picture
        {1, 152, {100, 50}, {800, 600}, {280, 0, 360, 40}},
        {1, 153, {100, 50}, {800, 600}, {560, 0, 640, 40}},
        {1, 155, {100, 50}, {800, 600}, {280, 220, 360, 260}},
        {1, 159, {100, 50}, {800, 600}, {560, 440, 640, 480}},
        {1, 7, {100, 50}, {800, 600}, {0, 0, 80, 40}},         // an unknown anchor: top left
        {3, 155, {100, 50}, {800, 600}, {0, 80, 640, 400}},    // fitted, centred
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.anchor);
        Placement placement = ZELScreenSaverView::PlaceForeground(c.mode, c.anchor, picture, c.image, c.design);
        EXPECT_FALSE(placement.tiled);
        ASSERT_EQ(placement.areas.size(), 1u);
        const RECT& a = placement.areas.front();
        EXPECT_EQ((std::vector<LONG>{a.left, a.top, a.right, a.bottom}),
                  (std::vector<LONG>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}));
    }

    // Tiles at design size: 11 columns and 8 rows, the last ones running past the edge.
    Placement tiles = ZELScreenSaverView::PlaceForeground(2, 155, picture, {64, 64}, {640, 480});
    EXPECT_TRUE(tiles.tiled);
    ASSERT_EQ(tiles.areas.size(), 88u);
    EXPECT_EQ(tiles.areas.back().left, 640);
    EXPECT_EQ(tiles.areas.back().top, 448);
    EXPECT_EQ(tiles.areas.back().right, 704);
    // An image that cannot be loaded has no size, and so no tiles (no division by zero).
    EXPECT_TRUE(ZELScreenSaverView::PlaceForeground(2, 155, picture, {0, 0}, {640, 480}).areas.empty());
    EXPECT_TRUE(ZELScreenSaverView::PlaceForeground(2, 155, picture, {1, 1}, {800, 600}).areas.empty());
}

TEST(ViewLayers, TheBackgroundFillsThePicture) {
    Display display("800x600x32", "640x480x32,800x600x32");
    docwriter::Document description = Described(800, 600, 32, kRed);
    LayerApp app;
    ASSERT_TRUE(app.Load(WriteDocument(display.Dir(), description)));
    TestView view;
    ASSERT_TRUE(view.Attach(app.GetScreenSaver()));
    EXPECT_EQ(view.GetHiddenBackground(), nullptr);
    EXPECT_EQ(view.GetForegroundSurface(), nullptr);
    view.Start();
    view.FrameStep(0);
    testing_support::RgbImage frame = display.LastFrame();
    ASSERT_EQ(frame.width, 800);
    EXPECT_EQ(PixelAt(frame, 0, 0), Shown(kRed));
    EXPECT_EQ(PixelAt(frame, 799, 599), Shown(kRed));
}

// A document that keeps the desktop's mode on a screen of no standard size
// shows its picture at the top left and black where the screen is larger.
TEST(ViewLayers, DesktopModeOnAnOddScreenLeavesBlackBars) {
    Display display("800x700x32", "");
    docwriter::Document description = Described(640, 480, 16, kBlue);
    description.settings->UseDesktopMode = true;
    LayerApp app;
    ASSERT_TRUE(app.Load(WriteDocument(display.Dir(), description)));
    TestView view;
    ASSERT_TRUE(view.Attach(app.GetScreenSaver()));
    RECT picture = view.GetPictureRect();
    EXPECT_EQ(picture.right, 800);
    EXPECT_EQ(picture.bottom, 600);
    view.Start();
    view.FrameStep(0);
    testing_support::RgbImage frame = display.LastFrame();
    ASSERT_EQ(frame.width, 800);
    ASSERT_EQ(frame.height, 700);
    EXPECT_EQ(PixelAt(frame, 400, 0), Shown(kBlue));
    EXPECT_EQ(PixelAt(frame, 400, 599), Shown(kBlue));
    EXPECT_EQ(PixelAt(frame, 400, 600), 0u);
    EXPECT_EQ(PixelAt(frame, 0, 699), 0u);
}

// With the desktop flag the desktop picture is what shows, over the real
// background that the sprites will uncover.
TEST(ViewLayers, TheDesktopPictureLiesOverTheRealBackground) {
    Display display("800x600x32", "");
    docwriter::Document description = Described(800, 600, 32, kRed);
    description.settings->UseDesktopMode = true;
    description.settings->DesktopFlag = 1;
    LayerApp app;
    ASSERT_TRUE(app.Load(WriteDocument(display.Dir(), description)));
    std::vector<uint32_t> desktop;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::CaptureDesktop(desktop, width, height));

    TestView view;
    ASSERT_TRUE(view.Attach(app.GetScreenSaver()));
    TQDXObjectSurface* hidden = view.GetHiddenBackground();
    ASSERT_NE(hidden, nullptr);
    TQGfxSurfaceDib* lock = hidden->Lock(0);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(lock->bits) & 0xFFFFFF, Shown(kRed));
    hidden->Unlock();

    view.Start();
    view.FrameStep(0);
    testing_support::RgbImage frame = display.LastFrame();
    for (POINT p : {POINT{0, 0}, POINT{400, 300}, POINT{799, 599}})
        EXPECT_EQ(PixelAt(frame, p.x, p.y), desktop[size_t(p.y * width + p.x)]) << p.x << "," << p.y;
}

// An anchored foreground shows its image pixel for pixel at the anchor, its
// transparent colour keyed out to the background.
TEST(ViewLayers, TheForegroundLiesOverTheScene) {
    Display display("800x600x32", "800x600x32");
    docwriter::Document description = Described(800, 600, 32, kRed);
    docwriter::Foreground foreground;
    foreground.enabled = true;
    foreground.placementMode = 1;
    foreground.anchor = 151;
    foreground.image = docwriter::ResourceRef{docwriter::kResourceDocumentFolder, "", 10, -1, -1, 0};
    description.foreground = docwriter::ForegroundLayer(foreground);
    docwriter::StoredResource image{docwriter::kFormatDib, TwoColourDib(4, 4, kBlue, kGreen), {},
                                    docwriter::ImageInfo{int32_t(kBlue), 100, 2}, {}};
    LayerApp app;
    ASSERT_TRUE(app.Load(WriteDocument(display.Dir(), description, {image})));
    TestView view;
    ASSERT_TRUE(view.Attach(app.GetScreenSaver()));
    ASSERT_NE(view.GetForegroundSurface(), nullptr);
    view.Start();
    view.FrameStep(0);
    testing_support::RgbImage frame = display.LastFrame();
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(PixelAt(frame, 0, y), Shown(kRed)) << "the transparent column shows the background";
        for (int x = 1; x < 4; ++x) EXPECT_EQ(PixelAt(frame, x, y), Shown(kGreen)) << x << "," << y;
    }
    EXPECT_EQ(PixelAt(frame, 4, 0), Shown(kRed));
    EXPECT_EQ(PixelAt(frame, 400, 300), Shown(kRed));
}

// 0x00RRGGBB of a 32-bit surface's pixel.
uint32_t SurfacePixel(TQGfxSurface& surface, int x, int y) {
    TQGfxSurfaceDib* lock = surface.Lock(0);
    EXPECT_NE(lock, nullptr);
    if (lock == nullptr) return 0xFFFFFFFF;
    const uint8_t* row = lock->bits + int64_t(y - lock->rect.top) * lock->format.pitch;
    uint32_t value = reinterpret_cast<const uint32_t*>(row)[x - lock->rect.left] & 0xFFFFFF;
    surface.Unlock();
    return value;
}

// Wherever a sprite's own pixels pass, the real background replaces the
// desktop picture; its keyed pixels leave the desktop alone.
TEST(ViewLayers, SpritesWipeTheDesktopAway) {
    Display display("800x600x32", "");
    docwriter::Document description = Described(800, 600, 32, kRed);
    description.settings->UseDesktopMode = true;
    description.settings->DesktopFlag = 1;
    LayerApp app;
    ASSERT_TRUE(app.Load(WriteDocument(display.Dir(), description)));
    TestView view;
    ASSERT_TRUE(view.Attach(app.GetScreenSaver()));
    TQDXObjectSurface* shown = view.GetBackgroundSurface();
    const uint32_t desktopAt110 = SurfacePixel(*shown, 110, 110);
    ASSERT_NE(desktopAt110, Shown(kRed));

    // A 4 x 4 frame whose left column is the key colour.
    TQDXBuffer strip(view.GetSession());
    strip.SetColourKey(0x00FF00FF);
    ASSERT_TRUE(strip.Create(dynamic_cast<TQDXSurface*>(view.GetRoot()), 0, 0, 4, 4));
    TQDXBufferSurface pixels(nullptr, view.GetSession(), &strip);
    pixels.SetColourKey(0x00FF00FF);
    ASSERT_TRUE(pixels.Attach());
    TQGfxDC* dc = strip.GetDC();
    ASSERT_NE(dc, nullptr);
    dc->FillRect(RECT{0, 0, 4, 4}, 0xFFFFFF);
    dc->FillRect(RECT{0, 0, 1, 4}, 0xFF00FF);
    strip.ReleaseDC();

    ZELScreenSaverView::RevealSource sprite;
    sprite.pixels = &pixels;
    sprite.cell = RECT{0, 0, 4, 4};
    sprite.placement = RECT{0, 0, 4, 4};
    sprite.position = POINT{100, 100};
    sprite.visible = false;
    view.RevealUnderSprite(sprite);
    EXPECT_NE(SurfacePixel(*shown, 101, 101), Shown(kRed)) << "a hidden sprite reveals nothing";

    sprite.visible = true;
    view.RevealUnderSprite(sprite);
    for (int y = 100; y <= 102; ++y) {
        EXPECT_NE(SurfacePixel(*shown, 100, y), Shown(kRed)) << "the keyed column keeps the desktop";
        for (int x = 101; x <= 103; ++x) EXPECT_EQ(SurfacePixel(*shown, x, y), Shown(kRed)) << x << "," << y;
    }
    EXPECT_EQ(SurfacePixel(*shown, 110, 110), desktopAt110);

    // Turned a quarter and doubled about its centre.
    sprite.placement = RECT{-2, -2, 2, 2};
    sprite.position = POINT{300, 300};
    sprite.angle = 90.0f;
    sprite.xScale = sprite.yScale = 2.0f;
    view.RevealUnderSprite(sprite);
    EXPECT_EQ(SurfacePixel(*shown, 300, 300), Shown(kRed));
    EXPECT_EQ(SurfacePixel(*shown, 302, 302), Shown(kRed));
    EXPECT_NE(SurfacePixel(*shown, 310, 310), Shown(kRed));
}

// A palette show: the colours come out through the display's palette.
TEST(ViewLayers, APaletteShowFillsThroughThePalette) {
    Display display("800x600x32", "640x480x8");
    docwriter::Document description = Described(640, 480, 8, kRed);
    LayerApp app;
    ASSERT_TRUE(app.Load(WriteDocument(display.Dir(), description)));
    TestView view;
    ASSERT_TRUE(view.Attach(app.GetScreenSaver()));
    EXPECT_EQ(view.GetSession()->GetBitsPerPixel(), 8);
    view.Start();
    view.FrameStep(0);
    testing_support::RgbImage frame = display.LastFrame();
    ASSERT_EQ(frame.width, 640);
    EXPECT_EQ(PixelAt(frame, 10, 10), Shown(kRed));
    EXPECT_EQ(PixelAt(frame, 639, 479), Shown(kRed));
}

// A foreground whose image is missing lays nothing over the scene.
TEST(ViewLayers, AForegroundWithoutItsImageHidesNothing) {
    Display display("800x600x32", "800x600x32");
    docwriter::Document description = Described(800, 600, 32, kRed);
    docwriter::Foreground foreground;
    foreground.enabled = true;
    foreground.image = docwriter::ResourceRef{docwriter::kResourceDocumentFolder, "", 42, -1, -1, 0};
    description.foreground = docwriter::ForegroundLayer(foreground);
    LayerApp app;
    ASSERT_TRUE(app.Load(WriteDocument(display.Dir(), description)));
    TestView view;
    ASSERT_TRUE(view.Attach(app.GetScreenSaver()));
    EXPECT_EQ(view.GetForegroundSurface(), nullptr);
    view.Start();
    view.FrameStep(0);
    EXPECT_EQ(PixelAt(display.LastFrame(), 400, 300), Shown(kRed));
}

}  // namespace
