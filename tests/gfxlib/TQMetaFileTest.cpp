#include <gtest/gtest.h>

#include "RealData.h"

#include <cstring>
#include <filesystem>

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
