// Text frames written by the document writer, read back as sprite sets
// read them and drawn into a cell of a frame-buffer strip on the key
// colour. The pictures are compared with ones that were looked at once and
// found right; run with ZEL_UPDATE_GOLDEN=1 to write new ones (and look at
// them before committing).
#include <cstdlib>
#include <filesystem>

#include "PinnedFonts.h"
#include "PngFile.h"
#include "SceneFixtures.h"
#include "StretchTestSupport.h"
#include "platform/Win32.h"
#include "scene/ZELActorFrameText.h"

namespace scene_test {
namespace {

using stretch_test::Target;

// Takes text frames from RTF through the document writer and reader, then measures them, draws
// them into a 24-bit strip and inspects the pixels. ReadFrame keeps the actor that owns the
// current frame, DrawInStrip measures and draws, and CountPixels or Capture examines the strip.
// Filling the strip with the key beforehand makes untouched pixels recognisable. The work key
// tests stop short of drawing and ask the frame directly which key it would choose. The golden
// cases compare the whole strip with a stored PNG.
constexpr uint32_t kKey = 0x00FF00FF;
constexpr int kStripWidth = 240;
constexpr int kStripHeight = 64;
constexpr int kCellLeft = 20;  // the frame's cell starts inside the strip

// With a wrap width of -1 the frame is as wide as its text, otherwise as wide as the value given.
// A background of -1 leaves the key showing around the glyphs.
docwriter::Frame TextFrame(const std::string& rtf, int32_t wrapWidth, int32_t background = -1) {
    docwriter::Frame frame;
    frame.type = docwriter::kFrameText;
    frame.rtf = rtf;
    frame.wrapWidth = wrapWidth;
    frame.backgroundColour = background;
    return frame;
}

class TextFrameTest : public SceneTest {
protected:
    // The returned reference points into the actor member, so it is valid only until the next
    // call, which replaces the actor and its frames.
    ZELActorFrameText& ReadFrame(const docwriter::Frame& frame) {
        docwriter::Actor description;
        description.frames.push_back(frame);
        actor = Read(description);
        EXPECT_EQ(actor->GetFrame(0)->GetType(), ZELActorFrame::kText);
        return *static_cast<ZELActorFrameText*>(actor->GetFrame(0));
    }
    // Draws the frame into its cell of a strip filled with the key.
    void DrawInStrip(ZELActorFrame& frame, Target& strip) {
        SIZE size{0, 0};
        frame.GetSize(size, nullptr);
        // The cell is offset by kCellLeft, so drawing that ignores the position or spills to the
        // left shows up in the margin.
        frame.Draw(strip.DC(), 1.0, kCellLeft, 0, RECT{kCellLeft, 0, kCellLeft + size.cx, size.cy}, kKey, 0, nullptr);
    }
    static testing_support::RgbImage Capture(const Target& strip) {
        testing_support::RgbImage image;
        image.width = kStripWidth;
        image.height = kStripHeight;
        for (int y = 0; y < kStripHeight; ++y)
            for (int x = 0; x < kStripWidth; ++x) {
                // A 24-bit pixel has red in its high byte, unlike a COLORREF, which has it in the
                // low one. The shifts therefore give the RGB order that the PNG needs, and hold
                // only for 24-bit strips of the full strip size.
                const uint32_t raw = strip.Raw(x, y);
                image.rgb.insert(image.rgb.end(), {uint8_t(raw >> 16), uint8_t(raw >> 8), uint8_t(raw)});
            }
        return image;
    }
    // The right and bottom edges of the area are exclusive, and the area must lie within the
    // strip.
    static int CountPixels(const Target& strip, uint32_t colour, const RECT& area) {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) count += strip.Raw(x, y) == strip.Encoded(colour);
        return count;
    }

    std::unique_ptr<ZELActor> actor;
};

TEST_F(TextFrameTest, MeasuresItsLaidOutText) {
    ZELActorFrameText& free = ReadFrame(TextFrame("{\\rtf1{\\fonttbl{\\f0 Courier New;}}\\f0\\fs20 abcdef\\par}", -1));
    SIZE size{0, 0};
    free.GetContentSize(size, nullptr);
    // Size \fs20 is in half points, so 10 points; Courier New is then 8 pixels per character at 96
    // dpi, which makes 48 for six.
    EXPECT_EQ(size.cx, 6 * 8);
    EXPECT_EQ(size.cy, free.GetRichText().GetTextHeight());
    EXPECT_GT(size.cy, 2 * 13);  // two lines of a 13-pixel font
    // This call replaces the actor, so the first frame must not be used from here on.
    ZELActorFrameText& wrapped = ReadFrame(TextFrame("{\\rtf1\\fs20 aaa bbb ccc\\par}", 30));
    wrapped.GetContentSize(size, nullptr);
    // The width is the wrap width itself, not that of the longest line.
    EXPECT_EQ(size.cx, 30);
    EXPECT_GT(size.cy, 3 * 13);
}

TEST_F(TextFrameTest, DrawsOnlyInItsCellAndKeepsTheKeyAroundTheGlyphs) {
    ZELActorFrameText& frame = ReadFrame(TextFrame("{\\rtf1\\fs28 Hello\\par}", -1));
    Target strip(kStripWidth, kStripHeight, 24, nullptr, 0);
    strip.Fill(strip.Encoded(kKey));
    DrawInStrip(frame, strip);
    SIZE size{0, 0};
    frame.GetSize(size, nullptr);
    const RECT cell{kCellLeft, 0, kCellLeft + size.cx, size.cy};
    EXPECT_GT(CountPixels(strip, kBlack, cell), 20);
    // Bi-level glyphs on the key: every pixel is either text or the key.
    EXPECT_EQ(CountPixels(strip, kBlack, cell) + CountPixels(strip, kKey, cell), size.cx * size.cy);
    // The margin left of the cell, 20 x 64 = 1280 pixels, must be untouched. The sum above would
    // also fail with smoothed glyphs, whose blended shades count as neither colour.
    EXPECT_EQ(CountPixels(strip, kKey, RECT{0, 0, kCellLeft, kStripHeight}), kCellLeft * kStripHeight);
}

TEST_F(TextFrameTest, ABackgroundColourFillsTheCell) {
    ZELActorFrameText& frame = ReadFrame(TextFrame("{\\rtf1 Hi\\par}", 50, int32_t(kGreen)));
    Target strip(kStripWidth, kStripHeight, 24, nullptr, 0);
    strip.Fill(strip.Encoded(kKey));
    DrawInStrip(frame, strip);
    SIZE size{0, 0};
    frame.GetSize(size, nullptr);
    const RECT cell{kCellLeft, 0, kCellLeft + 50, size.cy};
    // Green and black together fill the cell, so no key pixel is left in it.
    EXPECT_EQ(CountPixels(strip, kGreen, cell) + CountPixels(strip, kBlack, cell), 50 * size.cy);
    EXPECT_GT(CountPixels(strip, kBlack, cell), 10);
}

TEST_F(TextFrameTest, TheWorkKeyAvoidsTheTextsColours) {
    const std::string table = "{\\rtf1{\\colortbl;\\red255\\green0\\blue255;\\red254\\green0\\blue255;}";
    ZELActorFrameText& one = ReadFrame(TextFrame(table + "\\cf1 a\\par}", -1));
    // Only colours the text uses count. The key equals colour 1, so its low byte drops from FF to
    // FE. The result is colour 2, which is in the table but not used by this text.
    EXPECT_EQ(one.ChooseWorkKey(kKey), 0xFF00FEu);
    ZELActorFrameText& two = ReadFrame(TextFrame(table + "\\cf1 a\\cf2 b\\par}", -1));
    // Here FF00FE is used as well, so the search goes on to the middle byte, where 00 wraps round
    // to FF and gives FFFFFE.
    EXPECT_EQ(two.ChooseWorkKey(kKey), 0xFFFFFEu);
}

// Lowering bytes in turn, as the search does.
uint32_t Lowered(uint32_t colour, int attempt) {
    // Attempts 0, 1 and 2 change the low, middle and high byte, and attempt 3 starts again with
    // the low one.
    const int shift = 8 * (attempt % 3);
    const uint32_t value = (colour >> shift) & 0xFF;
    // Zero wraps to FF within its own byte, so nothing is borrowed from the next: attempt 1 turns
    // FF00FE into FFFFFE.
    return (colour & ~(0xFFu << shift)) | ((value == 0 ? 0xFF : value - 1) << shift);
}

TEST_F(TextFrameTest, TheWorkKeySearchEnds) {
    // A text that uses every key the search would try, and more.
    std::string table = "{\\rtf1{\\colortbl;";
    std::string words;
    uint32_t key = kKey;
    for (int i = 0; i < ZELActorFrameText::kWorkKeyTries + 10; ++i) {
        // Entry i holds the key after i lowerings, starting with the key itself. Red comes from
        // the low byte, as in a COLORREF.
        table += "\\red" + std::to_string(key & 0xFF) + "\\green" + std::to_string((key >> 8) & 0xFF) + "\\blue" +
                 std::to_string(key >> 16) + ";";
        // Colour numbers start at 1 because the lone semicolon after \colortbl takes entry 0. Each
        // colour needs some text of its own to count as used.
        words += "\\cf" + std::to_string(i + 1) + " x";
        key = Lowered(key, i);
    }
    ZELActorFrameText& frame = ReadFrame(TextFrame(table + "}" + words + "\\par}", -1));
    uint32_t expected = kKey;
    // After its last try the search settles for the key it has reached, even though this text uses
    // that one too.
    for (int i = 0; i < ZELActorFrameText::kWorkKeyTries; ++i) expected = Lowered(expected, i);
    EXPECT_EQ(frame.ChooseWorkKey(kKey), expected);
}

TEST_F(TextFrameTest, FontSmoothingIsGivenBackAfterDrawing) {
    ZELActorFrameText& frame = ReadFrame(TextFrame("{\\rtf1 a\\par}", -1));
    Target strip(kStripWidth, kStripHeight, 24, nullptr, 0);
    // Both settings are tried, since a frame that simply switched smoothing on or off afterwards
    // would pass with one of them.
    for (BOOL setting : {TRUE, FALSE}) {
        SystemParametersInfo(SPI_SETFONTSMOOTHING, UINT(setting), nullptr, 0);
        DrawInStrip(frame, strip);
        // Starts as the opposite value, so a query that fails cannot pass for a restored setting.
        BOOL after = !setting;
        SystemParametersInfo(SPI_GETFONTSMOOTHING, 0, &after, 0);
        EXPECT_EQ(after, setting);
    }
    // The loop ends with smoothing off, and the setting reaches beyond this test, so it is
    // switched on again here.
    SystemParametersInfo(SPI_SETFONTSMOOTHING, TRUE, nullptr, 0);
}

TEST_F(TextFrameTest, ACopyDrawsLikeItsOriginal) {
    ZELActorFrameText& frame = ReadFrame(TextFrame("{\\rtf1\\b\\qc copy me\\par}", 80));
    // Clone hands back a plain pointer, and the caller owns the copy.
    std::unique_ptr<ZELActorFrame> copy(frame.Clone());
    Target a(kStripWidth, kStripHeight, 24, nullptr, 0);
    Target b(kStripWidth, kStripHeight, 24, nullptr, 0);
    DrawInStrip(frame, a);
    DrawInStrip(*copy, b);
    EXPECT_EQ(Capture(a).rgb, Capture(b).rgb);
}

// The name becomes both the PNG file name and the test name, so it must be unique and made of
// letters, digits and underscores.
struct GoldenCase {
    const char* name;
    const char* rtf;
    int32_t wrapWidth;
    int32_t background;
};

class TextFrameGolden : public TextFrameTest, public testing::WithParamInterface<GoldenCase> {};

TEST_P(TextFrameGolden, MatchesTheReviewedPicture) {
    ZELActorFrameText& frame = ReadFrame(TextFrame(GetParam().rtf, GetParam().wrapWidth, GetParam().background));
    Target strip(kStripWidth, kStripHeight, 24, nullptr, 0);
    strip.Fill(strip.Encoded(kKey));
    DrawInStrip(frame, strip);
    const testing_support::RgbImage drawn = Capture(strip);
    const std::string golden =
        std::string(ZEL_SOURCE_DIR) + "/tests/editor/scene/golden/text_" + GetParam().name + ".png";
    // Any value of the variable counts, even 0. The test is then reported as skipped, so a run
    // that only wrote pictures does not look like a successful comparison.
    if (std::getenv("ZEL_UPDATE_GOLDEN")) {
        ASSERT_TRUE(testing_support::WritePng(golden, drawn));
        GTEST_SKIP() << "wrote " << golden;
    }
    testing_support::RgbImage expected;
    ASSERT_TRUE(testing_support::ReadPng(golden, expected)) << golden;
    ASSERT_EQ(expected.width, drawn.width);
    ASSERT_EQ(expected.height, drawn.height);
    // Compared inside EXPECT_TRUE so that a mismatch does not print the bytes of both pictures,
    // 240 x 64 x 3 = 46080 each.
    EXPECT_TRUE(expected.rgb == drawn.rgb) << "pixels differ from " << golden;
}

// A fixed width gives the centred, right-aligned and justified lines an edge to align to. In
// tab_stop, 2400 twips are 160 pixels at 96 dpi, inside the width of 180; the stop is
// right-aligned, so 12 and 1234 end in the same column.
INSTANTIATE_TEST_SUITE_P(
    Frames, TextFrameGolden,
    testing::Values(
        GoldenCase{"alignments",
                   "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs18 \\ql Left\\par\\qc Centre\\par\\qr Right\\par}", 200, -1},
        GoldenCase{"colours_bold",
                   "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
                   "{\\colortbl;\\red200\\green0\\blue0;\\red0\\green0\\blue160;\\red255\\green255\\blue0;}"
                   "\\f0\\fs28\\b\\cf1 Bold red {\\b0\\i\\cf2 italic blue}\\par"
                   "\\f1\\fs24\\b0\\cf2\\cb3 on yellow\\par}",
                   -1, -1},
        GoldenCase{"tab_stop",
                   "{\\rtf1{\\fonttbl{\\f0 Courier New;}}\\f0\\fs20\\tqr\\tx2400 Name\\tab 12\\par "
                   "Total\\tab 1234\\par}",
                   180, int32_t(0x00E0E0E0)},
        GoldenCase{"justified",
                   "{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs20\\qj The quick brown fox jumps over "
                   "the lazy dog again.\\par}",
                   150, int32_t(0x00FFFFFF)}),
    [](const testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scene_test
