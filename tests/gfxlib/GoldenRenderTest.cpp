// Real metafiles drawn through the drawing context, compared with pictures
// that were looked at once and found right. A change in how anything is
// drawn shows up here; run with ZEL_UPDATE_GOLDEN=1 to write new pictures
// (and look at them before committing).
#include <gtest/gtest.h>

#include "RealData.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "GfxLib/TQMetaFile.h"
#include "GfxTestImage.h"
#include "PngFile.h"

namespace {

// The size of the drawing area and of the stored pictures. Changing either number makes the size
// checks fail until the pictures are written anew.
constexpr int kWidth = 200;
constexpr int kHeight = 150;

// A file that cannot be opened gives an empty vector, which the test takes as a missing sample and
// skips.
std::vector<uint8_t> ReadSample(const std::string& relative) {
    std::ifstream in(testing_support::RealDataPath(relative), std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Copies the pixels row by row from the top, three bytes each in the order red, green, blue, so a
// capture holds 200 * 150 * 3 = 90000 bytes.
testing_support::RgbImage Capture(const GfxTestImage& image) {
    testing_support::RgbImage out;
    out.width = kWidth;
    out.height = kHeight;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            COLORREF c = image.At(x, y);
            out.rgb.push_back(GetRValue(c));
            out.rgb.push_back(GetGValue(c));
            out.rgb.push_back(GetBValue(c));
        }
    return out;
}

class GoldenRender : public testing::TestWithParam<const char*> {};

TEST_P(GoldenRender, MatchesTheReviewedPicture) {
    ZEL_SKIP_WITHOUT_REALDATA();
    std::string sample = GetParam();
    std::vector<uint8_t> bytes = ReadSample(sample);
    if (bytes.empty()) GTEST_SKIP() << "sample not found: " << sample;
    TQMetaFile metafile;
    ASSERT_TRUE(metafile.Load(bytes.data(), bytes.size(), sample.ends_with(".emf")));
    GfxTestImage image(kWidth, kHeight, false);
    // The image starts out black, so it is painted white first to give the metafile a paper-like
    // background.
    GfxTestImage::Fill(image.colour, RGB(255, 255, 255));
    metafile.Draw(image.dc, RECT{0, 0, kWidth, kHeight}, true);
    testing_support::RgbImage drawn = Capture(image);

    // Named by the file stem alone, so samples in different folders need different stems or they
    // would share one picture.
    std::string name = std::filesystem::path(sample).stem().string() + ".png";
    std::string golden = std::string(ZEL_SOURCE_DIR) + "/tests/gfxlib/golden/" + name;
    if (std::getenv("ZEL_UPDATE_GOLDEN")) {
        ASSERT_TRUE(testing_support::WritePng(golden, drawn));
        // Skips instead of passing, so a run that writes pictures is not mistaken for a successful
        // comparison.
        GTEST_SKIP() << "wrote " << golden;
    }
    testing_support::RgbImage expected;
    ASSERT_TRUE(testing_support::ReadPng(golden, expected)) << golden;
    ASSERT_EQ(expected.width, drawn.width);
    ASSERT_EQ(expected.height, drawn.height);
    // Counts pixels, not channels: a pixel that differs in red and blue adds one. The sizes are
    // checked first so that both buffers can share an index.
    size_t differing = 0;
    for (size_t i = 0; i < drawn.rgb.size(); i += 3)
        differing += drawn.rgb[i] != expected.rgb[i] || drawn.rgb[i + 1] != expected.rgb[i + 1] ||
                     drawn.rgb[i + 2] != expected.rgb[i + 2];
    EXPECT_EQ(differing, 0u) << "pixels differ from " << golden;
}

INSTANTIATE_TEST_SUITE_P(RealMetafiles, GoldenRender,
                         testing::Values("emf/libreoffice__sine_wave.emf", "emf/libreoffice__computer_mail.emf", "emf/emf2svg__test-013.emf",
                                         "wmf/from-rtf__watermark_pict0.wmf", "wmf/from-rtf__fdo53594_pict0.wmf"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = std::filesystem::path(info.param).stem().string();
                             // Test names may hold only letters, digits and underscores, so
                             // "emf2svg__test-013" becomes "emf2svg__test_013". The cast is needed
                             // because isalnum is undefined for negative values.
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
