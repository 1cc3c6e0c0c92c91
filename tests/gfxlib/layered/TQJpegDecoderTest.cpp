// The JPEG chunk decoder against djpeg (libjpeg-turbo-progs, run at test
// time) on every JPEG of the sample corpus, and its refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "GfxLib/TQMaskDIBBuffer.h"
#include "GfxLib/TQPalette.h"
#include "GfxLib/layered/TQJpegDecoder.h"
#include "LayeredFixtures.h"
#include "RealData.h"

namespace layered_test {
namespace {

std::string RealData(const std::string& relative) { return std::string(ZEL_REALDATA_DIR) + "/" + relative; }

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What djpeg writes: a PPM (3 samples a pixel, red first) or, for a
// greyscale image, a PGM. Empty when djpeg fails or only warns.
struct Reference {
    int width = 0, height = 0, samples = 0;
    std::vector<uint8_t> pixels;
};

Reference RunDjpeg(const std::string& path) {
    Reference reference;
    FILE* pipe = popen(("djpeg '" + path + "' 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return reference;
    std::vector<uint8_t> out;
    uint8_t buffer[65536];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.insert(out.end(), buffer, buffer + got);
    if (pclose(pipe) != 0 || out.size() < 2) return reference;
    std::istringstream header(std::string(out.begin(), out.begin() + long(std::min<size_t>(out.size(), 64))));
    std::string magic;
    int maximum = 0;
    header >> magic >> reference.width >> reference.height >> maximum;
    reference.samples = magic == "P6" ? 3 : magic == "P5" ? 1 : 0;
    const size_t at = size_t(header.tellg()) + 1;
    reference.pixels.assign(out.begin() + long(at), out.end());
    if (reference.samples == 0 || reference.pixels.size() != size_t(reference.width * reference.height * reference.samples))
        return Reference{};
    return reference;
}

// Precision and component count from the first frame header.
struct FrameHeader {
    int precision = 0, components = 0;
};

FrameHeader ReadFrameHeader(const std::vector<uint8_t>& file) {
    for (size_t at = 2; at + 9 < file.size();) {
        const int marker = file[at + 1];
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return {file[at + 4], file[at + 9]};
        at += 2 + size_t(file[at + 2] << 8 | file[at + 3]);
    }
    return {};
}

std::vector<std::string> CorpusFiles() {
    std::vector<std::string> files;
    for (const char* folder : {"jpeg", "jpeg/malformed"}) {
        if (!std::filesystem::is_directory(RealData(folder))) continue;
        for (const auto& entry : std::filesystem::directory_iterator(RealData(folder)))
            if (entry.is_regular_file()) files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A 256-entry grey ramp, for 8-bit targets.
class GreyPalette {
public:
    GreyPalette() {
        for (int i = 0; i < 256; ++i) m_ramp[i] = RGBQUAD{uint8_t(i), uint8_t(i), uint8_t(i), 0};
    }
    TQPalette palette{m_ramp, 256};

private:
    RGBQUAD m_ramp[256];
};

TEST(JpegCorpus, EveryFileAgreesWithDjpegOrIsRefusedCleanly) {
    ZEL_SKIP_WITHOUT_REALDATA();
    ASSERT_EQ(std::system("djpeg -version >/dev/null 2>&1"), 0) << "djpeg (libjpeg-turbo-progs) is not installed";
    int decoded = 0, refused = 0;
    for (const std::string& path : CorpusFiles()) {
        SCOPED_TRACE(path);
        const std::vector<uint8_t> file = ReadBytes(path);
        const FrameHeader frame = ReadFrameHeader(file);
        const Reference reference = RunDjpeg(path);
        TQMaskDIBBuffer buffer;
        if (!TQDecodeJpeg(file.data(), file.size(), buffer)) {
            ++refused;
            EXPECT_TRUE(buffer.IsEmpty());
            // djpeg converts CMYK itself, which a 24-bit target cannot be
            // asked for; everything else it reads without a warning must
            // be read here too.
            EXPECT_TRUE(reference.width == 0 || frame.components == 4) << "refused, though djpeg reads it";
            continue;
        }
        ++decoded;
        ASSERT_GT(reference.width, 0) << "djpeg fails or warns on what was decoded";
        ASSERT_EQ(buffer.GetWidth(), reference.width);
        ASSERT_EQ(std::abs(buffer.GetHeight()), reference.height);
        ASSERT_EQ(buffer.GetBitCount(), 24);
        int wrong = 0;
        for (int y = 0; y < reference.height; ++y)
            for (int x = 0; x < reference.width; ++x) {
                const uint8_t* got = buffer.PixelAddress(x, y, nullptr);
                const uint8_t* want = &reference.pixels[size_t(y * reference.width + x) * size_t(reference.samples)];
                const uint8_t red = want[0], green = reference.samples == 3 ? want[1] : want[0],
                              blue = reference.samples == 3 ? want[2] : want[0];
                if (got[0] != blue || got[1] != green || got[2] != red) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "pixels differ from djpeg's";
    }
    // Pinned, so that a change in what is read shows: 3 CMYK or YCCK files
    // (one of them cut short too), one of 12-bit samples and one cut short
    // are refused. The progressive file that stops after four scans is
    // whole, and decodes.
    EXPECT_EQ(decoded, 28);
    EXPECT_EQ(refused, 5);
}

// A greyscale image goes into an 8-bit target as its grey values.
TEST(JpegTargets, GreyIntoEightBitsWritesTheSamples) {
    ZEL_SKIP_WITHOUT_REALDATA();
    const std::string path = RealData("jpeg/pillow__hopper_gray.jpg");
    const std::vector<uint8_t> file = ReadBytes(path);
    const Reference reference = RunDjpeg(path);
    ASSERT_EQ(reference.samples, 1);
    GreyPalette grey;
    TQMaskDIBBuffer buffer;
    ASSERT_TRUE(buffer.Create(reference.width, -reference.height, 8, &grey.palette));
    ASSERT_TRUE(TQDecodeJpeg(file.data(), file.size(), buffer));
    for (int y = 0; y < reference.height; ++y)
        ASSERT_EQ(0, std::memcmp(buffer.PixelAddress(0, y, nullptr), &reference.pixels[size_t(y * reference.width)],
                                 size_t(reference.width)))
            << "row " << y;
}

// Refusals leave an existing target exactly as it was.
struct Refusal {
    const char* name;
    const char* file;
    int width, height, bitCount;
    size_t keepBytes;  // 0: the whole file
};

void PrintTo(const Refusal& r, std::ostream* out) { *out << r.name; }

class JpegRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(JpegRefusal, LeavesTheTargetUnchanged) {
    ZEL_SKIP_WITHOUT_REALDATA();
    const Refusal& r = GetParam();
    std::vector<uint8_t> file = ReadBytes(RealData(r.file));
    ASSERT_FALSE(file.empty());
    if (r.keepBytes) file.resize(r.keepBytes);
    GreyPalette grey;
    TQMaskDIBBuffer buffer;
    ASSERT_TRUE(buffer.Create(r.width, -r.height, r.bitCount, &grey.palette));
    std::memset(buffer.GetBits(), 0x5A, size_t(buffer.GetImageSize()));
    EXPECT_FALSE(TQDecodeJpeg(file.data(), file.size(), buffer));
    const uint8_t* bits = buffer.GetBits();
    EXPECT_TRUE(std::all_of(bits, bits + buffer.GetImageSize(), [](uint8_t b) { return b == 0x5A; }));
}

INSTANTIATE_TEST_SUITE_P(Cases, JpegRefusal,
                         ::testing::Values(
                             // 150 x 103 images.
                             Refusal{"OtherSize", "jpeg/golang-1.19-src__video-001.221212.jpeg", 8, 8, 24, 0},
                             // A target of |height| 103 is the right size even though it is top-down.
                             Refusal{"CutInHalf", "jpeg/golang-1.19-src__video-001.221212.jpeg", 150, 103, 24, 9000},
                             Refusal{"ColourIntoEightBits", "jpeg/golang-1.19-src__video-001.221212.jpeg", 150, 103, 8, 0},
                             Refusal{"Cmyk", "jpeg/golang-1.19-src__video-001.cmyk.jpeg", 150, 103, 24, 0},
                             Refusal{"SixteenBitTarget", "jpeg/golang-1.19-src__video-005.gray.jpeg", 150, 103, 16, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JpegData, NothingAndNoiseAreRefused) {
    TQMaskDIBBuffer buffer;
    const uint8_t noise[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x7F, 0xFF, 0x7F, 0xFF, 0x03};
    EXPECT_FALSE(TQDecodeJpeg(nullptr, 0, buffer));
    EXPECT_FALSE(TQDecodeJpeg(noise, sizeof noise, buffer));
    EXPECT_TRUE(buffer.IsEmpty());
}

// A "BJPG" chunk decodes into the layered image's own pixels and counts
// its rectangle as changed; one of the wrong size changes nothing.
TEST(JpegChunk, DecodesIntoTheImage) {
    ZEL_SKIP_WITHOUT_REALDATA();
    const std::vector<uint8_t> file = ReadBytes(RealData("jpeg/qbs-examples__cheese.jpg"));  // 94 x 94
    for (int size : {94, 93}) {
        SCOPED_TRACE(size);
        docwriter::LayeredImage described = Indexed(size, size, {Frame({Chunk("BJPG", 0, 0, size, size, file)}, true)});
        described.bitCount = 24;
        described.colours.clear();
        TQLayeredImage image;
        ASSERT_TRUE(Load(image, described));
        ASSERT_TRUE(image.SelectFrame(0));
        TQMaskDIBBuffer alone;
        ASSERT_TRUE(TQDecodeJpeg(file.data(), file.size(), alone));
        const bool fits = size == 94;
        EXPECT_EQ(fits, SameRect(image.ChangedRect(), RECT{0, 0, 94, 94})) << Describe(image.ChangedRect());
        const bool same = std::memcmp(image.Target().PixelRow(50), alone.PixelAddress(0, 50, nullptr), 94 * 3) == 0;
        EXPECT_EQ(fits, same);
    }
}

}  // namespace
}  // namespace layered_test
