// Backgrounds whose image is stored as a layered image: a picture made of
// every pixel chunk kind and a mask, compared with a reviewed golden frame,
// and real JPEG files stored as `zel pack` stores them, drawn 1:1 and
// compared with what djpeg reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "LayerFixtures.h"
#include "PngFile.h"
#include "RealData.h"
#include "ZELBackground.h"
#include "docwriter/LayeredFromFile.h"
#include "docwriter/LayeredImage.h"
#include "docwriter/RunCoding.h"

namespace layer_test {
namespace {

// Encodes a layered image into a resource folder, lets a background draw that folder on a 32-bit
// canvas, and checks every pixel of the result. One test draws a hand-built palette picture and
// compares it with a stored PNG; the other wraps JPEG files and compares them with the output of
// the djpeg program. Both go through Show, which must run before Draw because it hands over the
// container and points the fixture's background at the folder.
constexpr int32_t kImageFolder = 12;

// Right and bottom are exclusive, so a full 40 x 30 chunk is (0, 0, 40, 30). Edges are narrowed to
// 16 bits and must fit that range.
docwriter::LayeredChunk Chunk(const char* tag, int left, int top, int right, int bottom, std::vector<uint8_t> data) {
    docwriter::LayeredChunk chunk;
    chunk.tag = tag;
    chunk.left = int16_t(left);
    chunk.top = int16_t(top);
    chunk.right = int16_t(right);
    chunk.bottom = int16_t(bottom);
    chunk.data = std::move(data);
    return chunk;
}

// A 40 x 30 8-bit picture: run-coded bands (fills, literals, palette runs
// of 2- and 3-bit indices), a raw block, and a masked-out disc that the
// folder's colour fills.
docwriter::LayeredImage Picture() {
    docwriter::LayeredImage image;
    image.width = 40;
    image.height = 30;
    image.bitCount = 8;
    image.colours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFFFFFF, 0x808080};
    image.transparency = docwriter::kLayeredOneBitMask;
    docwriter::RunWriter runs(1);
    // The three runs must add up to 40 x 30 = 1200 pixels: 400 each, so ten rows of fill, ten of
    // stripes and ten of checks.
    runs.Fill(400, std::vector<uint8_t>{1});
    std::vector<int> stripes, checks;
    for (int i = 0; i < 400; ++i) stripes.push_back(i % 40 / 10);
    // Cells are five pixels wide, and i / 200 moves the pattern on by one cell after five rows:
    // index 0 at the left edge becomes 1 there.
    for (int i = 0; i < 400; ++i) checks.push_back((i % 40 / 5 + i / 200) % 5);
    runs.Palette(std::vector<uint8_t>{2, 3, 4, 5}, stripes).Palette(std::vector<uint8_t>{0, 6, 7, 8, 5}, checks);
    std::vector<uint8_t> block(12 * 8);
    // The remainder stays within 0 to 8, the nine entries of the colour table.
    for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i % 9);
    // One bit per pixel, five bytes per row, with the leftmost pixel in the top bit. A cleared bit
    // masks the pixel out: the centre (28, 15) is byte 78, which loses 0x08. The disc covers rows
    // 9 to 21 and so cuts all three bands.
    std::vector<uint8_t> mask(5 * 30, 0xFF);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if ((x - 28) * (x - 28) + (y - 15) * (y - 15) < 49) mask[size_t(y * 5 + x / 8)] &= uint8_t(~(0x80 >> (x % 8)));
    docwriter::LayeredFrame frame;
    frame.chunks = {Chunk("BMPC", 0, 0, 40, 30, runs.Take()), Chunk("BMP ", 4, 11, 16, 19, block),
                    Chunk("ALU1", 0, 0, 40, 30, mask)};
    image.frames = {frame};
    return image;
}

class LayeredBackground : public LayerTest {
protected:
    // Each image needs a folder of its own: the manager keeps what it loaded.
    void Show(const docwriter::LayeredImage& image, int32_t paint, int32_t mode, int32_t folder = kImageFolder) {
        docwriter::Container container;
        docwriter::LayeredResource resource;
        resource.transparentColour = paint;
        resource.image = docwriter::EncodeLayeredImage(image);
        docwriter::AddResourceFolder(container, uint32_t(folder), resource);
        UseResources(container);
        background.fillKind = ZELBackground::kImage;
        background.image = InDocument(folder);
        background.imageMode = mode;
        background.imageBackColour = kSentinel;
    }

    ZELBackground background;
};

// Rows go top-down, three bytes per pixel, and the top byte is dropped: 0x00FF8000 gives FF, 80,
// 00. The shifts hold only for a 32-bit canvas.
testing_support::RgbImage Capture(Canvas& canvas, int width, int height) {
    testing_support::RgbImage out;
    out.width = width;
    out.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = canvas.At(x, y);  // 32-bit: blue low
            out.rgb.push_back(uint8_t(pixel >> 16));
            out.rgb.push_back(uint8_t(pixel >> 8));
            out.rgb.push_back(uint8_t(pixel));
        }
    return out;
}

// Run with ZEL_UPDATE_GOLDEN=1 to write the picture again (and look at it
// before committing).
TEST_F(LayeredBackground, MatchesTheReviewedFrame) {
    Show(Picture(), 0x00406080, ZELBackground::kStretched);
    // Twice the picture's size each way, so stretching has a whole factor of 2.
    Canvas canvas(32, 80, 60);
    background.Draw(canvas.Surface(), RECT{0, 0, 80, 60}, nullptr, 0);
    const testing_support::RgbImage drawn = Capture(canvas, 80, 60);
    const std::string golden = std::string(ZEL_SOURCE_DIR) + "/tests/editor/layers/golden/layered-background.png";
    // Any value counts, even an empty one. The test then skips, since comparing a file with what
    // was just written to it would prove nothing.
    if (std::getenv("ZEL_UPDATE_GOLDEN")) {
        ASSERT_TRUE(testing_support::WritePng(golden, drawn));
        GTEST_SKIP() << "wrote " << golden;
    }
    testing_support::RgbImage expected;
    ASSERT_TRUE(testing_support::ReadPng(golden, expected)) << golden;
    ASSERT_EQ(expected.width, drawn.width);
    ASSERT_EQ(expected.height, drawn.height);
    // Comparing inside EXPECT_TRUE keeps a failure from printing the byte vectors.
    EXPECT_TRUE(expected.rgb == drawn.rgb) << "pixels differ from " << golden;
}

// djpeg's reading of a file as top-down RGB, or empty.
std::vector<uint8_t> DjpegRgb(const std::string& path, int& width, int& height) {
    FILE* pipe = popen(("djpeg -pnm '" + path + "' 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return {};
    std::vector<uint8_t> out;
    uint8_t buffer[65536];
    // The pipe is drained before pclose; closing it early could stop djpeg with a failing status.
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.insert(out.end(), buffer, buffer + got);
    if (pclose(pipe) != 0 || out.size() < 16) return {};
    std::istringstream header(std::string(out.begin(), out.begin() + 32));
    std::string magic;
    int maximum = 0;
    header >> magic >> width >> height >> maximum;
    // Exactly one whitespace byte ends the header, and sample bytes may look like whitespace, so
    // only one is skipped. With "P6", "4 2" and "255" on separate lines, the digits end at 10 and
    // the samples start at 11.
    std::vector<uint8_t> samples(out.begin() + long(header.tellg()) + 1, out.end());
    if (magic == "P6") return samples;
    std::vector<uint8_t> rgb;
    // A grey file has one sample per pixel; repeating it gives both kinds three bytes per pixel.
    for (uint8_t grey : samples) rgb.insert(rgb.end(), {grey, grey, grey});
    return rgb;
}

TEST_F(LayeredBackground, PackedJpegFilesShowWhatDjpegReads) {
    ZEL_SKIP_WITHOUT_REALDATA();
    int32_t folder = kImageFolder;
    for (const char* name : {"jpeg/pillow__flower.jpg", "jpeg/pillow__hopper_gray.jpg", "jpeg/tuxpaint-data__colors.jpg"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(ZEL_REALDATA_DIR) + "/" + name;
        int width = 0, height = 0;
        const std::vector<uint8_t> rgb = DjpegRgb(path, width, height);
        ASSERT_EQ(rgb.size(), size_t(width) * size_t(height) * 3) << "djpeg (libjpeg-turbo-progs) did not read it";
        // The increment comes first, so the files use folders 13, 14 and 15.
        Show(docwriter::LayeredImageOfJpeg(testing_support::ReadBytes(path)), -1, ZELBackground::kCentred, ++folder);
        Canvas canvas(32, width, height);
        background.Draw(canvas.Surface(), RECT{0, 0, width, height}, nullptr, 0);
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
                // Only differing pixels reach the increment, so all are counted but just the first
                // three are reported.
                if (canvas.At(x, y) != canvas.Of(RGB(p[0], p[1], p[2])) && ++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << canvas.At(x, y)
                                  << ", djpeg reads " << canvas.Of(RGB(p[0], p[1], p[2]));
            }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace layer_test
