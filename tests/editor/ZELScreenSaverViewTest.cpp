/*
 * Checks how the view picks a display mode for a document, sets itself up and presents frames,
 * against an emulated display whose screen, mode list and faults each test supplies as strings. A
 * document is written to the display's directory, loaded back and attached to a view; the tests
 * then read the view's mode list and picture size, the cursor count and the session count. Those
 * two counts are process-wide, so a view has to give both back when it goes. Frames are counted
 * from the pictures the display dumps, and they appear only between Start and Stop. The mode rules
 * are also tested alone, through static functions that need no display.
 */
#include "ZELScreenSaverView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EditorFixtures.h"
#include "ViewFixtures.h"
#include "GfxLib/TQGfxSession.h"
#include "PngFile.h"
#include "ZELScreenSaver.h"
#include "platform/Platform.h"

using testing_support::ScopedEnv;
using testing_support::TempDir;
using Mode = ZELScreenSaverView::ScreenModeInfo;
using Action = ZELScreenSaverView::ModeAction;

namespace {

using editor_test::Display;
using editor_test::TestView;

constexpr const char* kSixteenAndThirtyTwo = "640x480x16,800x600x16,1024x768x16,640x480x32,800x600x32,1024x768x32";

struct DocumentSettings {
    int width = 800;
    int height = 600;
    int bitsPerPixel = 16;
    bool useDesktopMode = false;
};

// Writes a document with the given settings and loads it back at once, so the view gets settings
// that have been through the file format. The view is handed a pointer to the member, so this
// object must be declared before the view and outlive it.
class LoadedDocument {
public:
    LoadedDocument(const TempDir& dir, const DocumentSettings& settings) : m_document("", "") {
        docwriter::Document description;
        description.settings->Width = settings.width;
        description.settings->Height = settings.height;
        description.settings->BitsPerPixel = settings.bitsPerPixel;
        description.settings->UseDesktopMode = settings.useDesktopMode;
        std::string path = editor_test::WriteDocument(dir, docwriter::BuildDocument(description));
        // Load returns 0 on success.
        m_loaded = m_document.Load(path.c_str(), 0, -1) == 0;
    }
    bool Loaded() const { return m_loaded; }
    ZELScreenSaver* Get() { return &m_document; }

private:
    ZELScreenSaver m_document;
    bool m_loaded = false;
};

// Leaves a space after every mode, the last included, so expected strings end in a space and an
// empty list gives an empty string.
std::string Describe(const std::vector<Mode>& modes) {
    std::string text;
    for (const Mode& m : modes)
        text += std::to_string(m.width) + "x" + std::to_string(m.height) + "x" + std::to_string(m.bitsPerPixel) + " ";
    return text;
}

// The cursor's show count, left as it was.
int CursorCount() {
    // ShowCursor returns the count after its change, so the value before the call is one less; the
    // second call undoes the first.
    int count = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    return count;
}

struct SetUpCase {
    const char* name;
    const char* screen;
    const char* modes;  // empty: the emulated display's own list
    const char* faults;
    DocumentSettings document;
    const char* candidates;  // in trying order
    int pictureWidth;        // 0: the set-up fails
    int pictureHeight;
};

class ViewSetUpTest : public ::testing::TestWithParam<SetUpCase> {};

// Runs one table row: a successful set-up must hide the cursor once and hold one session, a failed
// one must leave both counts untouched.
TEST_P(ViewSetUpTest, ChoosesTheMode) {
    const SetUpCase& c = GetParam();
    Display display(c.screen, c.modes, c.faults);
    LoadedDocument document(display.Dir(), c.document);
    ASSERT_TRUE(document.Loaded());
    const int cursorBefore = CursorCount();
    {
        // The inner scope destroys the view before the counts are checked again, which shows that
        // its destructor restores them.
        TestView view;
        const bool ready = view.Attach(document.Get());
        EXPECT_EQ(ready, c.pictureWidth != 0);
        EXPECT_EQ(view.HasDisplay(), ready);
        // The candidates are compared only after a successful set-up, so the empty list in the
        // failing rows is not an expectation.
        if (ready) {
            EXPECT_EQ(Describe(view.GetModes()), c.candidates);
        }
        // Starting from -1 tells a size reported as 0 apart from outputs that were never written.
        int width = -1, height = -1;
        view.GetPictureSize(&width, &height);
        EXPECT_EQ(width, c.pictureWidth);
        EXPECT_EQ(height, c.pictureHeight);
        EXPECT_EQ(CursorCount(), ready ? cursorBefore - 1 : cursorBefore);
        EXPECT_EQ(TQGfxSession::GetSessionCount(), ready ? 1 : 0);
        EXPECT_EQ(view.InvalidateDisplay(RECT{0, 0, 10, 10}), ready);
    }
    EXPECT_EQ(CursorCount(), cursorBefore);
    EXPECT_EQ(TQGfxSession::GetSessionCount(), 0);
}

// In the second row 720x480x32 and 640x480x8 drop out, and the 15-bit mode is listed as 16, which
// is why 1024x768x16 appears twice. A refused mode stays in the candidate list although the
// picture takes the next one, 640x480. The desktop row refuses its own mode 1280x1024x16 and still
// succeeds, since keeping the display asks for no mode change.
INSTANTIATE_TEST_SUITE_P(
    Modes, ViewSetUpTest,
    ::testing::Values(
        SetUpCase{"WiderFirstNothingBeyondTheDocument", "1600x1200x32", kSixteenAndThirtyTwo, "", {800, 600, 16},
                  "800x600x16 640x480x16 ", 800, 600},
        SetUpCase{"DeepestFirstWithinAWidth", "1600x1200x32",
                  "640x480x32,1024x768x16,800x600x24,1024x768x32,640x480x8,720x480x32,1024x768x15", "",
                  {1024, 768, 32}, "1024x768x32 1024x768x16 1024x768x16 800x600x24 640x480x32 ", 1024, 768},
        SetUpCase{"PaletteShowFallsBackToEightBit", "1600x1200x32", "", "", {1024, 768, 8},
                  "1024x768x8 800x600x8 640x480x8 ", 1024, 768},
        SetUpCase{"PaletteShowOfAnOddWidthHasNoMode", "1600x1200x32", "", "", {720, 576, 8}, "", 0, 0},
        SetUpCase{"RefusedModeMovesOnToTheNext", "1600x1200x32", kSixteenAndThirtyTwo, "refuse-mode:800x600x16",
                  {800, 600, 16}, "800x600x16 640x480x16 ", 640, 480},
        SetUpCase{"EveryModeRefused", "1600x1200x32", "800x600x16,640x480x16",
                  "refuse-mode:800x600x16,refuse-mode:640x480x16", {800, 600, 16}, "", 0, 0},
        SetUpCase{"DesktopModeKeepsTheDisplayAsItIs", "1280x1024x16", "", "refuse-mode:1280x1024x16",
                  {640, 480, 8, true},
                  "1280x1024x16 1152x864x16 1024x768x16 800x600x16 640x480x16 ", 1280, 1024},
        SetUpCase{"NoDirectDraw", "1600x1200x32", kSixteenAndThirtyTwo, "no-directdraw", {800, 600, 16}, "", 0,
                  0}),
    [](const ::testing::TestParamInfo<SetUpCase>& info) { return std::string(info.param.name); });

// The flag for the first attempt matters twice: a mode equal to the screen counts as the same only
// then, and a desktop-mode document keeps the display only then. Later attempts change the mode in
// both cases.
TEST(ViewModes, HowEachModeIsTried) {
    struct Case {
        Mode mode;
        bool useDesktopMode;
        bool first;
        int screenWidth, screenHeight, screenBits;
        Action expected;
    };
    const Case cases[] = {
        {{800, 600, 16, 0}, false, true, 1024, 768, 32, Action::kChange},
        {{1024, 768, 32, 0}, false, true, 1024, 768, 32, Action::kSame},
        {{1024, 768, 32, 0}, false, false, 1024, 768, 32, Action::kChange},  // after a failed chain
        {{800, 600, 16, 0}, true, true, 1024, 768, 32, Action::kKeep},
        {{800, 600, 16, 0}, true, false, 1024, 768, 32, Action::kChange},
        {{1280, 1024, 16, 0}, true, true, 1024, 768, 32, Action::kSkip},   // wider than the screen
        {{1024, 864, 16, 0}, true, true, 1024, 768, 32, Action::kSkip},    // taller
        {{800, 600, 32, 0}, true, true, 1024, 768, 16, Action::kSkip},     // deeper
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode.width << "x" << c.mode.height << "x" << c.mode.bitsPerPixel
                                        << " desktop " << c.useDesktopMode << " first " << c.first);
        EXPECT_EQ(ZELScreenSaverView::ChooseModeAction(c.mode, c.useDesktopMode, c.first, c.screenWidth,
                                                       c.screenHeight, c.screenBits),
                  c.expected);
    }
}

// A width that matches no palette mode, such as 720 or 1920, adds nothing instead of falling to
// the next narrower one; 1024 adds three modes, ending at 640.
TEST(ViewModes, PaletteFallbackStartsAtTheDocumentWidth) {
    const struct {
        int width;
        size_t count;
    } cases[] = {{1600, 6}, {1280, 5}, {1152, 4}, {1024, 3}, {800, 2}, {640, 1}, {720, 0}, {1920, 0}};
    for (const auto& c : cases) {
        std::vector<Mode> modes;
        ZELScreenSaverView::AddPaletteModes(modes, c.width);
        ASSERT_EQ(modes.size(), c.count) << c.width;
        // front() and back() must not be called on an empty vector.
        if (c.count == 0) continue;
        EXPECT_EQ(modes.front().width, c.width);
        EXPECT_EQ(modes.back().width, 640);
        for (const Mode& m : modes) EXPECT_EQ(m.bitsPerPixel, 8);
    }
}

TEST(ViewFrames, EachFramePresentsTheBlackPicture) {
    Display display("1600x1200x32", kSixteenAndThirtyTwo);
    LoadedDocument document(display.Dir(), {800, 600, 16});
    ASSERT_TRUE(document.Loaded());
    TestView view;
    ASSERT_TRUE(view.Attach(document.Get()));
    view.FrameStep(0);  // not playing yet
    EXPECT_TRUE(display.Frames().empty());

    view.Start();
    view.FrameStep(0);
    std::vector<std::string> frames = display.Frames();
    ASSERT_EQ(frames.size(), 1u);
    testing_support::RgbImage image;
    ASSERT_TRUE(testing_support::ReadPng(frames[0], image));
    EXPECT_EQ(image.width, 800);
    EXPECT_EQ(image.height, 600);
    size_t lit = 0;
    // Counts non-zero colour bytes, so a single lit channel anywhere fails the test.
    for (uint8_t channel : image.rgb) lit += channel != 0;
    EXPECT_EQ(lit, 0u);

    view.FrameStep(0);  // nothing changed, still a picture
    view.InvalidateDisplay(RECT{10, 10, 20, 20});
    view.FrameStep(0);
    EXPECT_EQ(display.Frames().size(), 3u);

    view.Stop();
    view.FrameStep(0);
    EXPECT_EQ(display.Frames().size(), 3u);
}

// The second Attach must release the first display before or while taking its own: the cursor
// stays hidden once, not twice, and one session remains. Attaching null returns false but still
// tears the display down.
TEST(ViewFrames, AttachAgainReplacesTheDisplay) {
    Display display("1600x1200x32", kSixteenAndThirtyTwo);
    LoadedDocument large(display.Dir(), {1024, 768, 16});
    LoadedDocument small(display.Dir(), {640, 480, 32});
    // Both documents are declared before the view, so they are destroyed after it.
    ASSERT_TRUE(large.Loaded() && small.Loaded());
    const int cursorBefore = CursorCount();
    TestView view;
    ASSERT_TRUE(view.Attach(large.Get()));
    ASSERT_TRUE(view.Attach(small.Get()));
    EXPECT_EQ(view.GetDocument(), small.Get());
    EXPECT_EQ(CursorCount(), cursorBefore - 1);
    EXPECT_EQ(TQGfxSession::GetSessionCount(), 1);
    RECT picture = view.GetPictureRect();
    EXPECT_EQ(picture.right, 640);
    EXPECT_EQ(picture.bottom, 480);
    EXPECT_FALSE(view.Attach(nullptr));
    EXPECT_FALSE(view.HasDisplay());
    EXPECT_EQ(CursorCount(), cursorBefore);
    EXPECT_EQ(TQGfxSession::GetSessionCount(), 0);
}

}  // namespace
