// Layout of fixed strings in a fixed-pitch font (Liberation Mono at 10
// points: 13 pixels to the em, 8 pixels a character) at fixed widths:
// breaks, tabs, indents, alignment and justification, by the positions of
// the runs' boxes.
#include <gtest/gtest.h>

#include "PinnedFonts.h"
#include "RichTextTestSupport.h"
#include "richtext/TQFontRecord.h"

namespace richtext_test {
namespace {

constexpr int kAdvance = 8;

struct Box {
    std::string text;
    int x, y, width;
    bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "{\"" << b.text << "\", " << b.x << ", " << b.y << ", " << b.width << "}";
}

class LayoutTest : public testing::Test {
protected:
    // Lays out `body` in Courier New 10 pt at `width`; the runs' boxes,
    // line by line, paragraph marks left out of the text.
    std::vector<std::vector<Box>> Lines(const std::string& body, int width) {
        EXPECT_TRUE(Load(text, "{\\rtf1{\\fonttbl{\\f0 Courier New;}}\\f0\\fs20 " + body + "}"));
        text.SetLayoutSize(width, TQRichText::kUnbounded);
        std::vector<std::vector<Box>> lines;
        for (const TQTextLine& line : text.GetLines()) {
            lines.emplace_back();
            for (size_t i = line.firstRun; i < line.firstRun + line.runCount; ++i) {
                const TQTextRun& run = text.GetLayoutRuns()[i];
                std::string shown = run.text;
                if (!shown.empty() && shown.back() == '\n') shown.pop_back();
                if (shown.empty()) continue;
                lines.back().push_back(Box{shown, run.x, run.y, run.width});
            }
        }
        return lines;
    }
    int LineHeight() { return text.GetLines().at(1).y - text.GetLines().at(0).y; }

    TQRichText text;
};

TEST_F(LayoutTest, TheFontIsFixedPitch) {
    const auto lines = Lines("abcd\\par", 1000);
    ASSERT_EQ(lines.front().size(), 1u);
    EXPECT_EQ(lines.front().front().width, 4 * kAdvance);
}

TEST_F(LayoutTest, LinesBreakAfterTheLastSpaceThatFits) {
    // 10 characters fit in 80 pixels.
    const auto lines = Lines("aaa bbb ccc ddd\\par", 80);
    ASSERT_EQ(lines.size(), 3u);  // two lines and the final paragraph
    EXPECT_EQ(lines[0], (std::vector<Box>{{"aaa bbb ", 0, 0, 7 * kAdvance}}));
    EXPECT_EQ(lines[1], (std::vector<Box>{{"ccc ddd", 0, LineHeight(), 7 * kAdvance}}));
}

TEST_F(LayoutTest, AWordLongerThanTheLineBreaksAfterWhatFits) {
    const auto lines = Lines("abcdefghijklmnop\\par", 60);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], (std::vector<Box>{{"abcdefg", 0, 0, 7 * kAdvance}}));
    EXPECT_EQ(lines[1].front().text, "hijklmn");
    // Even a box too narrow for one character takes one a line.
    const auto narrow = Lines("abc\\par", 3);
    EXPECT_EQ(narrow[0].front().text, "a");
    EXPECT_EQ(narrow[2].front().text, "c");
}

TEST_F(LayoutTest, DefaultTabsStandEveryThirtyPixels) {
    // From x = 0, 24 (three characters) and 32 (four).
    const auto lines = Lines("\\tab a\\par abc\\tab b\\par abcd\\tab c\\par", 1000);
    EXPECT_EQ(lines[0][0].x, 30);
    EXPECT_EQ(lines[1][1].x, 30);
    EXPECT_EQ(lines[2][1].x, 60);
}

TEST_F(LayoutTest, TabStopsPlaceTheirSegment) {
    // 200 px is 3000 twips at 96 pixels per inch.
    EXPECT_EQ(Lines("\\tqr\\tx3000 \\tab 123\\par", 1000)[0][0].x + 3 * kAdvance, 200);
    EXPECT_EQ(Lines("\\tqc\\tx3000 \\tab 1234\\par", 1000)[0][0].x + 2 * kAdvance, 200);
    // The right edge of the point stands at the stop.
    EXPECT_EQ(Lines("\\tqdec\\tx3000 \\tab 12.5\\par", 1000)[0][0].x + 3 * kAdvance, 200);
    EXPECT_EQ(Lines("\\tx3000 \\tab x\\par", 1000)[0][0].x, 200);
}

TEST_F(LayoutTest, ALineNeverBreaksBeforeATabPlacedAtAStop) {
    // "a b" then a tab to 48 and "cccccccc", which does not fit in 80.
    const auto lines = Lines("\\tx720 a b\\tab cccccccc\\par", 80);
    ASSERT_GE(lines.size(), 2u);
    ASSERT_EQ(lines[0].size(), 2u);
    EXPECT_EQ(lines[0][0], (Box{"a b", 0, 0, 3 * kAdvance}));
    EXPECT_EQ(lines[0][1].x, 48);
    EXPECT_EQ(lines[0][1].text, "\tcccc");
    EXPECT_EQ(lines[1][0].text, "cccc");
}

TEST_F(LayoutTest, IndentsMoveTheLines) {
    // 15 twips a pixel: left 240 = 16 px, first line 480 = 32 px, right 16.
    const auto lines = Lines("\\li240\\fi480\\ri240 aaaa bbbb cccc\\par", 16 + 80 + 16);
    EXPECT_EQ(lines[0][0].x, 32);
    EXPECT_EQ(lines[0][0].text, "aaaa ");
    EXPECT_EQ(lines[1][0].x, 16);
    EXPECT_EQ(lines[1][0].text, "bbbb cccc");
}

TEST_F(LayoutTest, BulletsIndentByTheFontHeight) {
    const auto plain = Lines("a\\par", 1000);
    const int height = text.GetLines()[0].ascent + text.GetLines()[0].descent;
    const auto bulleted = Lines("\\bullet a\\par", 1000);
    EXPECT_EQ(bulleted[0][0].x, plain[0][0].x + height);
}

TEST_F(LayoutTest, AlignmentPlacesTheLineInTheBox) {
    EXPECT_EQ(Lines("\\qr abc\\par", 100)[0][0].x, 100 - 3 * kAdvance);
    EXPECT_EQ(Lines("\\qc abc\\par", 100)[0][0].x, (100 - 3 * kAdvance) / 2);
    // A trailing space takes no room at the end of a right-aligned line.
    const auto lines = Lines("\\qr ab cd ef\\par", 6 * kAdvance);
    EXPECT_EQ(lines[0][0], (Box{"ab cd ", kAdvance, 0, 5 * kAdvance}));
}

TEST_F(LayoutTest, JustifiedLinesFillTheWidthExceptTheLast) {
    const auto lines = Lines("\\qj aa bb cc dd ee\\par", 100);
    ASSERT_EQ(lines[0].size(), 1u);
    EXPECT_EQ(lines[0][0].text, "aa bb cc dd ");
    EXPECT_EQ(lines[0][0].width, 100);
    EXPECT_EQ(text.GetLayoutRuns()[0].justificationExtra, 100 - 11 * kAdvance);
    EXPECT_EQ(lines[1][0], (Box{"ee", 0, LineHeight(), 2 * kAdvance}));
}

TEST_F(LayoutTest, AJustifiedLineWithoutSpacesStaysLeft) {
    const auto lines = Lines("\\qj WWWWWWWWWWWWWWWWWWWW\\par", 60);
    EXPECT_EQ(lines[0][0], (Box{"WWWWWWW", 0, 0, 7 * kAdvance}));
}

TEST_F(LayoutTest, LineSpacingSetsTheAdvance) {
    Lines("a\\par b\\par", 1000);
    const int single = LineHeight();
    Lines("\\sl480 a\\par b\\par", 1000);  // 480 twips at 10 pt: 2048
    EXPECT_EQ(LineHeight(), 2 * single);
    Lines("\\sl-300 a\\par b\\par", 1000);
    EXPECT_EQ(LineHeight(), 20);
}

TEST_F(LayoutTest, ScriptsAreSmallerAndShifted) {
    Lines("a{\\up6 b}{\\dn6 c}\\par", 1000);
    const std::vector<TQTextRun>& runs = text.GetLayoutRuns();
    const TQTextRun& base = runs[0];
    const TQTextRun& up = runs[1];
    const TQTextRun& down = runs[2];
    EXPECT_EQ(up.font->logFont.lfHeight, -8);  // 6 points
    EXPECT_EQ(down.font->logFont.lfHeight, -8);
    const int baseline = base.y + base.font->metrics.tmAscent;
    EXPECT_EQ(baseline - (up.y + up.font->metrics.tmAscent), up.font->metrics.tmHeight * 70 / 100);
    EXPECT_EQ((down.y + down.font->metrics.tmAscent) - baseline, down.font->metrics.tmHeight * 30 / 100);
}

TEST_F(LayoutTest, SizesAndNamesOutOfRangeMakeUsableFonts) {
    Lines("{\\fonttbl{\\f1 " + std::string(80, 'N') + ";}}\\f1\\fs A\\fs0 B\\fs-20 C\\par", 1000);
    for (const TQTextRun& run : text.GetLayoutRuns()) {
        EXPECT_LE(-run.font->logFont.lfHeight, 1638 * 96 / 72);
        EXPECT_LT(run.font->logFont.lfHeight, 0) << run.text;
        EXPECT_EQ(std::string(run.font->logFont.lfFaceName).size(), 31u);
    }
}

TEST_F(LayoutTest, WidthAndHeightCoverTheLines) {
    Lines("abc\\par abcdef\\par", 1000);
    EXPECT_EQ(text.GetTextWidth(), 6 * kAdvance);
    const TQTextLine& last = text.GetLines().back();
    EXPECT_EQ(text.GetTextHeight(), last.y + last.ascent + last.descent);
}

}  // namespace
}  // namespace richtext_test
