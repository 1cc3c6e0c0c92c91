/*
 * Checks what the constructor of a DIB section sets up from a size, a depth and a palette: the
 * header, the colour table, and a context and bits that reach the same pixels.
 */
#include <gtest/gtest.h>

#include "GfxLib/TQColour.h"
#include "GfxLib/TQDIBSection.h"
#include "GfxLib/TQPalette.h"

namespace {

TEST(TQDIBSection, EightBitSectionTakesThePaletteAndDrawsThroughItsContext) {
    TQPalette palette;
    palette.SetDefault();
    // A negative height asks for a top-down section, and the header keeps the sign.
    TQDIBSection section(4, -2, 8, &palette);
    ASSERT_TRUE(section.IsValid());
    const BITMAPINFOHEADER& h = section.GetInfo()->bmiHeader;
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biHeight, -2);
    EXPECT_EQ(TQColourOf(section.GetInfo()->bmiColors[253]), RGB(255, 0, 255));
    // GDI turns the colour into an index through the section's own table, so the byte read below
    // shows that the palette reached the context.
    SetPixel(section.GetDC(), 1, 0, RGB(255, 0, 255));
    EXPECT_EQ(static_cast<uint8_t*>(section.GetBits())[1], 253);  // top-down: row 0 first
}

TEST(TQDIBSection, WithoutColoursItFallsBackToTheDefaultPalette) {
    TQPalette empty;
    TQDIBSection section(2, 2, 8, &empty);
    ASSERT_TRUE(section.IsValid());
    EXPECT_EQ(TQColourOf(section.GetInfo()->bmiColors[255]), RGB(255, 255, 255));
}

TEST(TQDIBSection, OneBitSectionIsBlackAndWhite) {
    TQDIBSection section(9, 3, 1, nullptr);
    ASSERT_TRUE(section.IsValid());
    EXPECT_EQ(TQColourOf(section.GetInfo()->bmiColors[0]), RGB(0, 0, 0));
    EXPECT_EQ(TQColourOf(section.GetInfo()->bmiColors[1]), RGB(255, 255, 255));
}

TEST(TQDIBSection, ImpossibleSectionIsNotValid) {
    TQDIBSection section(0, 0, 24, nullptr);
    EXPECT_FALSE(section.IsValid());
    EXPECT_EQ(section.GetBits(), nullptr);
}

}  // namespace
