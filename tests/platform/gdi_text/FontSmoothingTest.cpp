// The font-smoothing system parameter: kept in the process, read back as
// set, and no cause of intermediate colours in text.
#include <gtest/gtest.h>

#include "TextTestSupport.h"

using namespace gdi_text_test;

namespace {

BOOL Smoothing() {
    BOOL on = -1;
    EXPECT_TRUE(SystemParametersInfo(SPI_GETFONTSMOOTHING, 0, &on, 0));
    return on;
}

class FontSmoothingTest : public testing::Test {
protected:
    void SetUp() override { saved = Smoothing(); }
    void TearDown() override { SystemParametersInfo(SPI_SETFONTSMOOTHING, saved, nullptr, 0); }
    BOOL saved = TRUE;
};

TEST_F(FontSmoothingTest, ReadsBackWhatWasSet) {
    EXPECT_TRUE(SystemParametersInfo(SPI_SETFONTSMOOTHING, FALSE, nullptr, 0));
    EXPECT_EQ(Smoothing(), FALSE);
    EXPECT_TRUE(SystemParametersInfo(SPI_SETFONTSMOOTHING, TRUE, nullptr, 0));
    EXPECT_EQ(Smoothing(), TRUE);
    EXPECT_TRUE(SystemParametersInfo(SPI_SETFONTSMOOTHING, 7, nullptr, 0));
    EXPECT_EQ(Smoothing(), TRUE);
}

TEST_F(FontSmoothingTest, RefusesWhatItCannotAnswer) {
    EXPECT_FALSE(SystemParametersInfo(SPI_GETFONTSMOOTHING, 0, nullptr, 0));
    BOOL value = 5;
    EXPECT_FALSE(SystemParametersInfo(0x0000, 0, &value, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(value, 5);
}

// Glyphs are bi-level either way, so text drawn with smoothing on is the
// text drawn with it off.
TEST_F(FontSmoothingTest, TextIsTheSameEitherWay) {
    TextCanvas on, off;
    for (TextCanvas* canvas : {&on, &off}) {
        SystemParametersInfo(SPI_SETFONTSMOOTHING, canvas == &on, nullptr, 0);
        canvas->UseFont({.face = "Arial", .height = -20});
        SetTextColor(canvas->Dc(), RGB(0, 0, 0));
        SetBkMode(canvas->Dc(), TRANSPARENT);
        ASSERT_TRUE(TextOut(canvas->Dc(), 4, 4, "Smooth?", 7));
    }
    EXPECT_TRUE(on.SamePixels(off));
    EXPECT_EQ(on.Colours(), (std::set<COLORREF>{kKey, RGB(0, 0, 0)}));
}

}  // namespace
