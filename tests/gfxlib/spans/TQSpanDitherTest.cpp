/*
 * Checks the routines that draw 24-bit pixels on an 8-bit palette destination, spreading the
 * colour error along the row. Dithered runs a routine over a row filled with kKeep and returns the
 * indices, so an untouched pixel is easy to tell from a drawn one. Most expectations rest on the
 * black and white palette, where a grey row shows by its next index whether the error was carried
 * on or restarted.
 */
#include <gtest/gtest.h>

#include "GfxLib/TQPalette.h"
#include "GfxLib/TQSpanDither.h"
#include "SpanTestSupport.h"

namespace {

constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kMagenta = 0xFF00FF;
// It lies past the end of the two-entry palette, so it cannot be mistaken for a chosen colour.
constexpr uint32_t kKeep = 0x42;  // a destination index no routine writes here

struct PaletteBlock {
    explicit PaletteBlock(std::vector<RGBQUAD> colours) : palette(colours.data(), static_cast<int>(colours.size())) {
        block.inverseMap = palette.GetInverseMap();
        block.colourTable = palette.GetColourTable();
        block.fifteenBitColours = palette.Get15BitColours();
        block.colourKey = kMagenta;
    }
    TQPalette palette;
    TQPaletteBlock block;
};

// Black and white: a mid grey dithers to alternating indices 1, 0, 1, 0, ...
// (128 -> white, error -63; 65 -> black, error 32; 160 -> white; 81 -> black).
PaletteBlock BlackWhite() { return PaletteBlock({{0, 0, 0, 0}, {255, 255, 255, 0}}); }

// The mask is handed over as it is: the mask routine reads it as one bit per pixel, the blend
// routine as one alpha byte per pixel.
std::vector<uint32_t> Dithered(TQSpanRoutine routine, const TQPaletteBlock& block, std::vector<uint32_t> pixels,
                          const uint8_t* mask = nullptr, int clipLeft = 0) {
    PixelRow source(3, pixels);
    PixelRow destination(1, static_cast<int>(pixels.size()), kKeep);
    TQSpanContext c = SpanOver(source, destination, TQSpanValue(&block));
    c.sourceMask = mask;
    c.clipLeft = clipLeft;
    routine(c);
    return destination.All();
}

TEST(SpanDither, CarriesHalfTheErrorToTheNextPixel) {
    PaletteBlock p = BlackWhite();
    // Without the carried error each grey would pick white, giving 1, 1, 1, 1.
    EXPECT_EQ(Dithered(TQSpanDither, p.block, {kGrey, kGrey, kGrey, kGrey}), (std::vector<uint32_t>{1, 0, 1, 0}));
}

TEST(SpanDither, PixelsLeftOfTheClipRunThroughTheErrorUnwritten) {
    PaletteBlock p = BlackWhite();
    // Restarting at the clip would give 1 at x = 1.
    EXPECT_EQ(Dithered(TQSpanDither, p.block, std::vector<uint32_t>(5, kGrey), nullptr, 1),
              (std::vector<uint32_t>{kKeep, 0, 1, 0, 1}));
}

TEST(SpanDither, SkippedPixelsRestartTheError) {
    PaletteBlock p = BlackWhite();
    // A carried error of -63 would bring the third grey down to 65, which is black.
    const std::vector<uint32_t> restarted{1, kKeep, 1};  // carried on, the third would be 0
    EXPECT_EQ(Dithered(TQSpanDitherKey, p.block, {kGrey, kMagenta, kGrey}), restarted);
    const uint8_t mask[] = {0b10100000};
    EXPECT_EQ(Dithered(TQSpanDitherMask, p.block, {kGrey, kGrey, kGrey}, mask), restarted);
    const uint8_t alpha[] = {255, 0, 255};
    EXPECT_EQ(Dithered(TQSpanDitherBlend, p.block, {kGrey, kGrey, kGrey}, alpha), restarted);
}

TEST(SpanDither, KeyIsComparedOnAllThreeBytes) {
    PaletteBlock p = BlackWhite();
    // The first pixel differs from the key in its top byte alone and must be drawn; white is its
    // nearest entry.
    EXPECT_EQ(Dithered(TQSpanDitherKey, p.block, {0xFE00FF, kMagenta}), (std::vector<uint32_t>{1, kKeep}));
}

TEST(SpanDither, BlendMixesTheFifteenBitColoursOfBothIndices) {
    PaletteBlock p({{0, 0, 0, 0}, {128, 128, 128, 0}, {255, 255, 255, 0}});
    // White (31 per field) at 128 over black: 15 per field, (120, 120, 120),
    // nearest the grey entry.
    PixelRow source(3, {kWhite, kWhite, kWhite});
    // The destination holds palette indices, so blending first has to look up the colour of index
    // 0.
    PixelRow destination(1, {0, 0, 0});
    const uint8_t alpha[] = {128, 0, 255};
    TQSpanContext c = SpanOver(source, destination, TQSpanValue(&p.block));
    c.sourceMask = alpha;
    TQSpanDitherBlend(c);
    // Alpha 0 keeps index 0, and alpha 255 gives white, index 2.
    EXPECT_EQ(destination.All(), (std::vector<uint32_t>{1, 0, 2}));
}

}  // namespace
