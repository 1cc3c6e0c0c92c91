#include <gtest/gtest.h>

#include "RealData.h"

#include <cstring>
#include <filesystem>
#include <utility>

#include "DibBuilder.h"
#include "GfxLib/TQMetaFile.h"
#include "GfxTestImage.h"
#include "MetaFileBuilder.h"

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST(TQMetaFile, KeyColouredShapesDrawNothingOnEitherContext) {
    const auto emf = EmfRectangle(kKey, 10, 10);
    TQMetaFile picture;
    ASSERT_TRUE(picture.Load(emf.data(), emf.size(), true));
    GfxTestImage keyed(10, 10, true), plain(10, 10, true);
    keyed.dc.SetMetaFileKey(kKey);
    picture.Draw(keyed.dc, RECT{0, 0, 10, 10}, false);
    EXPECT_EQ(keyed.Count(false, RGB(0, 0, 0)), 100);
    EXPECT_EQ(keyed.Count(true, RGB(0, 0, 0)), 100);
    picture.Draw(plain.dc, RECT{0, 0, 10, 10}, false);
    EXPECT_GT(plain.Count(false, kKey), 50);
    EXPECT_EQ(plain.Count(false, kKey), plain.Count(true, kWhite));
}

TEST(TQMetaFile, EnhancedNaturalSizeComesFromTheBounds) {
    const auto emf = EmfRectangle(kKey, 30, 20);
    TQMetaFile picture;
    ASSERT_TRUE(picture.Load(emf.data(), emf.size(), true));
    EXPECT_TRUE(picture.IsEnhanced());
    EXPECT_EQ(picture.GetNaturalWidth(), 29);
    EXPECT_EQ(picture.GetNaturalHeight(), 19);
}

TEST(TQMetaFile, RefusesShortOrLyingData) {
    const auto emf = EmfRectangle(kKey, 10, 10);
    auto wmf = WmfFilledWindow(kKey, 10, 10, false);
    TQMetaFile picture;
    EXPECT_FALSE(picture.Load(emf.data(), 100, true));
    EXPECT_FALSE(picture.Load(wmf.data(), 40, false));
    EXPECT_FALSE(picture.Load(wmf.data(), wmf.size() - 2, false));  // shorter than its header says
    EXPECT_FALSE(picture.HasMetaFile());
    GfxTestImage image(4, 4, true);
    picture.Draw(image.dc, RECT{0, 0, 4, 4}, true);
    EXPECT_EQ(image.Count(false, RGB(0, 0, 0)), 16);
}

TEST(TQMetaFile, PlaceableSizeFitsTheAspectAndAnUnknownSizeDoesNot) {
    const auto placeable = WmfFilledWindow(RGB(255, 0, 0), 20, 10, true);
    const auto bare = WmfFilledWindow(RGB(255, 0, 0), 20, 10, false);
    TQMetaFile sized, unsized;
    ASSERT_TRUE(sized.Load(placeable.data(), placeable.size(), false));
    ASSERT_TRUE(unsized.Load(bare.data(), bare.size(), false));
    EXPECT_EQ(sized.GetNaturalWidth(), 20);
    EXPECT_EQ(sized.GetNaturalHeight(), 10);
    EXPECT_EQ(unsized.GetNaturalWidth(), -1);
    GfxTestImage fitted(40, 40, false), stretched(40, 40, false);
    sized.Draw(fitted.dc, RECT{0, 0, 40, 40}, true);
    unsized.Draw(stretched.dc, RECT{0, 0, 40, 40}, true);
    // Fitted to 40 x 20, centred: rows 10 to 29.
    EXPECT_EQ(fitted.At(0, 9), RGB(0, 0, 0));
    EXPECT_EQ(fitted.At(0, 10), RGB(255, 0, 0));
    EXPECT_EQ(fitted.At(20, 25), RGB(255, 0, 0));
    EXPECT_EQ(fitted.At(20, 30), RGB(0, 0, 0));
    // Without a known size the whole rectangle is used, not a square.
    EXPECT_EQ(stretched.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(stretched.At(20, 35), RGB(255, 0, 0));
}

// The metafile's size field (words, at byte 6 after the placeable header)
// made to say `extraBytes` more than it has.
std::vector<uint8_t> WithSizeOver(std::vector<uint8_t> bytes, uint32_t extraBytes) {
    uint32_t words;
    std::memcpy(&words, bytes.data() + 22 + 6, sizeof words);
    words += extraBytes / 2;
    std::memcpy(bytes.data() + 22 + 6, &words, sizeof words);
    return bytes;
}

// Some writers count the 22-byte placeable header in the size of the
// metafile after it. Only that exact excess is forgiven: a metafile short
// by anything else is truncated, and so is one without a placeable header.
TEST(TQMetaFile, APlaceableHeaderCountedInTheSizeIsForgiven) {
    const auto placeable = WmfFilledWindow(RGB(255, 0, 0), 20, 10, true);
    TQMetaFile counted, exact;
    ASSERT_TRUE(counted.Load(WithSizeOver(placeable, 22).data(), placeable.size(), false));
    ASSERT_TRUE(exact.Load(placeable.data(), placeable.size(), false));
    EXPECT_EQ(counted.GetNaturalWidth(), 20);
    GfxTestImage image(20, 10, false), reference(20, 10, false);
    counted.Draw(image.dc, RECT{0, 0, 20, 10}, false);
    exact.Draw(reference.dc, RECT{0, 0, 20, 10}, false);
    EXPECT_EQ(image.Count(false, RGB(255, 0, 0)), 19 * 9);  // the null pen leaves the right and bottom edges
    EXPECT_EQ(image.Count(false, RGB(255, 0, 0)), reference.Count(false, RGB(255, 0, 0)));
    for (uint32_t extra : {2u, 20u, 24u, 44u}) {
        TQMetaFile refused;
        EXPECT_FALSE(refused.Load(WithSizeOver(placeable, extra).data(), placeable.size(), false)) << extra;
    }
    // Placeable files cut short of what their size says.
    for (size_t cut : {2u, 24u}) {
        TQMetaFile truncated;
        EXPECT_FALSE(truncated.Load(placeable.data(), placeable.size() - cut, false)) << cut;
    }
    // Without the placeable header the same excess is a truncation.
    const auto bare = WmfFilledWindow(RGB(255, 0, 0), 20, 10, false);
    auto bareOver = bare;
    uint32_t words;
    std::memcpy(&words, bareOver.data() + 6, sizeof words);
    words += 11;
    std::memcpy(bareOver.data() + 6, &words, sizeof words);
    TQMetaFile unplaced;
    EXPECT_FALSE(unplaced.Load(bareOver.data(), bareOver.size(), false));
}

template <typename T>
T Field(const std::vector<uint8_t>& bytes, size_t offset) {
    T v;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

std::vector<std::filesystem::path> Samples(const char* folder) {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(RealData(folder)))
        if (entry.is_regular_file()) paths.push_back(entry.path());
    return paths;
}

TEST(TQMetaFile, RealEnhancedMetafilesLoadWithTheirBoundsAndPlay) {
    ZEL_SKIP_WITHOUT_REALDATA();
    int loaded = 0;
    for (const auto& path : Samples("emf")) {
        const auto bytes = ReadWholeFile(path.string());
        // Every good file loads, also one whose header counts more bytes
        // than its records fill (they end in EMR_EOF all the same).
        TQMetaFile picture;
        ASSERT_TRUE(picture.Load(bytes.data(), bytes.size(), true)) << path;
        ++loaded;
        const int width = Field<int32_t>(bytes, 16) - Field<int32_t>(bytes, 8);
        const int height = Field<int32_t>(bytes, 20) - Field<int32_t>(bytes, 12);
        EXPECT_EQ(picture.GetNaturalWidth(), width > 0 ? width : -1) << path;
        EXPECT_EQ(picture.GetNaturalHeight(), height > 0 ? height : -1) << path;
        GfxTestImage image(48, 48, true);
        image.dc.SetMetaFileKey(kKey);
        picture.Draw(image.dc, RECT{0, 0, 48, 48}, true);
    }
    EXPECT_GT(loaded, 40);
}

// wmf/libreoffice__TypeDetectionExample.wmf: placeable, its size counting
// that header; a window of 124 x 124 units (origin 0), a null pen and a
// solid brush of 0x00FFFF00 (cyan), and a polygon (13, 13), (112, 13),
// (112, 113), (13, 113). Drawn 1:1 the fill covers [13, 112) x [13, 113).
TEST(TQMetaFile, RealPlaceableFileWhoseSizeCountsItsHeaderDrawsItsSquare) {
    ZEL_SKIP_WITHOUT_REALDATA();
    const auto bytes = ReadWholeFile(RealData("wmf/libreoffice__TypeDetectionExample.wmf"));
    TQMetaFile picture;
    ASSERT_TRUE(picture.Load(bytes.data(), bytes.size(), false));
    EXPECT_EQ(picture.GetNaturalWidth(), 96 * 124 / 1200);
    GfxTestImage image(124, 124, false);
    picture.Draw(image.dc, RECT{0, 0, 124, 124}, false);
    const COLORREF cyan = RGB(0, 255, 255), black = RGB(0, 0, 0);
    for (auto [x, y] : {std::pair{13, 13}, {111, 13}, {13, 112}, {111, 112}, {60, 60}})
        EXPECT_EQ(image.At(x, y), cyan) << x << ", " << y;
    for (auto [x, y] : {std::pair{12, 13}, {13, 12}, {112, 60}, {60, 113}, {5, 5}, {120, 120}})
        EXPECT_EQ(image.At(x, y), black) << x << ", " << y;
    EXPECT_EQ(image.Count(false, cyan), 99 * 100);
}

// wmf/pillow__drawing.wmf: placeable, its size counting that header; a
// window of 1369 x 1369 units, a red brush, a black pen 13 units wide with
// flat caps and mitred joins (style 0x2200), and a 69-point polygon round
// (925, 925) with a radius of 662 units, reaching past the window's right
// and bottom edges. Drawn at a fifth (274 pixels for 1369 units) on white.
TEST(TQMetaFile, RealPlaceableDrawingHasItsRedDiscAndBlackOutline) {
    ZEL_SKIP_WITHOUT_REALDATA();
    const auto bytes = ReadWholeFile(RealData("wmf/pillow__drawing.wmf"));
    TQMetaFile picture;
    ASSERT_TRUE(picture.Load(bytes.data(), bytes.size(), false));
    GfxTestImage image(274, 274, false);
    GfxTestImage::Fill(image.colour, RGB(255, 255, 255));
    picture.Draw(image.dc, RECT{0, 0, 274, 274}, false);
    auto at = [&](int unitsX, int unitsY) { return image.At(unitsX * 274 / 1369, unitsY * 274 / 1369); };
    const COLORREF red = RGB(255, 0, 0), black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    EXPECT_EQ(at(925, 925), red);   // the centre
    EXPECT_EQ(at(925, 400), red);
    EXPECT_EQ(at(1300, 925), red);  // toward the clipped right side
    EXPECT_EQ(at(925, 264), black);  // the top vertex, on the outline
    EXPECT_EQ(at(263, 925), black);  // the left vertex
    EXPECT_EQ(at(925, 200), white);  // above the disc
    EXPECT_EQ(at(200, 925), white);
    EXPECT_EQ(at(300, 300), white);  // outside it, toward the top-left corner
}

TEST(TQMetaFile, RealWindowsMetafilesLoadWithTheirPlaceableSizeAndPlay) {
    ZEL_SKIP_WITHOUT_REALDATA();
    int loaded = 0;
    for (const char* folder : {"wmf", "wmf/malformed"}) {
        for (const auto& path : Samples(folder)) {
            const auto bytes = ReadWholeFile(path.string());
            TQMetaFile picture;
            if (!picture.Load(bytes.data(), bytes.size(), false)) continue;
            ++loaded;
            if (bytes.size() >= 22 && Field<uint32_t>(bytes, 0) == PLACEABLE_METAFILE_KEY) {
                const int inch = Field<uint16_t>(bytes, 14);
                const int w = inch ? 96 * (Field<int16_t>(bytes, 10) - Field<int16_t>(bytes, 6)) / inch : -1;
                const int h = inch ? 96 * (Field<int16_t>(bytes, 12) - Field<int16_t>(bytes, 8)) / inch : -1;
                EXPECT_EQ(picture.GetNaturalWidth(), w > 0 ? w : -1) << path;
                EXPECT_EQ(picture.GetNaturalHeight(), h > 0 ? h : -1) << path;
            } else {
                EXPECT_EQ(picture.GetNaturalWidth(), -1) << path;
            }
            GfxTestImage image(48, 48, true);
            image.dc.SetMetaFileKey(kKey);
            picture.Draw(image.dc, RECT{0, 0, 48, 48}, true);
        }
    }
    EXPECT_GT(loaded, 15);
}

}  // namespace
