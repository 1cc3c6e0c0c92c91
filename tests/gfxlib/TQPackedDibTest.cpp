#include <gtest/gtest.h>

#include "RealData.h"

#include <filesystem>

#include "DibBuilder.h"
#include "GfxLib/TQPackedDib.h"

namespace {

struct Falsify {
    const char* name;
    DibSpec shape;
    void (*change)(std::vector<uint8_t>& dib);
};

void NoChange(std::vector<uint8_t>&) {}

std::vector<Falsify> RefusedDibs() {
    return {
        {"core header", {}, [](auto& d) { HeaderOf(d)->biSize = 12; }},
        {"header of 39 bytes", {}, [](auto& d) { HeaderOf(d)->biSize = 39; }},
        {"header beyond block", {}, [](auto& d) { HeaderOf(d)->biSize = uint32_t(d.size() + 1); }},
        {"two planes", {}, [](auto& d) { HeaderOf(d)->biPlanes = 2; }},
        {"2 bits", {}, [](auto& d) { HeaderOf(d)->biBitCount = 2; }},
        {"30000 bits", {}, [](auto& d) { HeaderOf(d)->biBitCount = 30000; }},
        {"3 colours at 1 bit", {1, 1, 1, BI_RGB, 3}, NoChange},
        {"257 colours at 8 bits", {1, 1, 8, BI_RGB, 257}, NoChange},
        {"width 0", {}, [](auto& d) { HeaderOf(d)->biWidth = 0; }},
        {"negative width", {}, [](auto& d) { HeaderOf(d)->biWidth = -4; }},
        {"height 0", {}, [](auto& d) { HeaderOf(d)->biHeight = 0; }},
        {"most negative height", {}, [](auto& d) { HeaderOf(d)->biHeight = INT32_MIN; }},
        {"JPEG compression", {}, [](auto& d) { HeaderOf(d)->biCompression = 4; }},
        {"bit fields at 24 bits", {4, 4, 24}, [](auto& d) { HeaderOf(d)->biCompression = BI_BITFIELDS; }},
        {"RLE8 at 4 bits", {4, 4, 4}, [](auto& d) { HeaderOf(d)->biCompression = BI_RLE8; }},
        {"pixels one byte short", {}, [](auto& d) { d.pop_back(); }},
        {"width whose rows pass 4 GiB", {}, [](auto& d) { HeaderOf(d)->biWidth = INT32_MAX; }},
        {"rows x stride wrapping 32 bits", {}, [](auto& d) {
             HeaderOf(d)->biWidth = 65536;
             HeaderOf(d)->biHeight = 65536;
         }},
        {"colour count wrapping the table size", {4, 4, 24}, [](auto& d) { HeaderOf(d)->biClrUsed = 0x40000000; }},
        {"RLE without a compressed size", {4, 4, 8, BI_RLE8, 0, 40, 16},
         [](auto& d) { HeaderOf(d)->biSizeImage = 0; }},
        {"RLE past the block", {4, 4, 8, BI_RLE8, 0, 40, 16},
         [](auto& d) { HeaderOf(d)->biSizeImage = 17; }},
        {"top-down RLE", {4, -4, 8, BI_RLE8, 0, 40, 16}, NoChange},
        {"bit fields in a 44-byte header", {4, 4, 16, BI_BITFIELDS, 0, 44}, NoChange},
    };
}

TEST(TQPackedDib, RefusesEveryFalseHeader) {
    for (const auto& c : RefusedDibs()) {
        auto dib = MakeDib(c.shape);
        c.change(dib);
        EXPECT_FALSE(TQValidatePackedDib(dib.data(), dib.size())) << c.name;
    }
}

TEST(TQPackedDib, RefusesNullAndShortBlocks) {
    auto dib = MakeDib({});
    EXPECT_FALSE(TQValidatePackedDib(nullptr, 1000));
    EXPECT_FALSE(TQValidatePackedDib(dib.data(), 39));
}

struct Layout {
    const char* name;
    DibSpec shape;
    uint32_t tableOffset, colours, bitsOffset, stride, imageSize;
};

TEST(TQPackedDib, LaysOutEveryAcceptedKind) {
    const Layout cases[] = {
        {"1 bit, width 33", {33, 2, 1}, 40, 2, 48, 8, 16},
        {"4 bits, 12 colours", {3, 1, 4, BI_RGB, 12}, 40, 12, 88, 4, 4},
        {"8 bits top-down", {5, -3, 8}, 40, 256, 1064, 8, 24},
        {"16 bits 5-5-5", {3, 2, 16}, 40, 0, 40, 8, 16},
        {"16 bits 5-6-5 fields", {3, 2, 16, BI_BITFIELDS}, 52, 0, 52, 8, 16},
        {"24 bits with a table", {5, 1, 24, BI_RGB, 3}, 40, 3, 52, 16, 16},
        {"32 bits", {2, 2, 32}, 40, 0, 40, 8, 16},
        {"V4 header, 8 bits", {4, 1, 8, BI_RGB, 2, 108}, 108, 2, 116, 4, 4},
        {"V5 header with fields inside", {2, 1, 32, BI_BITFIELDS, 0, 124}, 124, 0, 124, 8, 8},
        {"RLE8 sized by biSizeImage", {4, 4, 8, BI_RLE8, 4, 40, 6}, 40, 4, 56, 4, 6},
    };
    for (const auto& c : cases) {
        auto dib = MakeDib(c.shape);
        TQPackedDibLayout layout;
        ASSERT_TRUE(TQGetPackedDibLayout(dib.data(), dib.size(), layout)) << c.name;
        EXPECT_EQ(layout.colourTableOffset, c.tableOffset) << c.name;
        EXPECT_EQ(layout.colourCount, c.colours) << c.name;
        EXPECT_EQ(layout.bitsOffset, c.bitsOffset) << c.name;
        EXPECT_EQ(layout.stride, c.stride) << c.name;
        EXPECT_EQ(layout.imageSize, c.imageSize) << c.name;
        EXPECT_EQ(layout.bitsOffset + layout.imageSize, dib.size()) << c.name;
    }
}

TEST(TQPackedDib, ChannelMasksComeFromTheFieldsOrTheDepth) {
    auto fields = MakeDib({2, 2, 16, BI_BITFIELDS});
    auto plain16 = MakeDib({2, 2, 16});
    auto plain32 = MakeDib({2, 2, 32});
    auto m = TQGetDibChannelMasks(HeaderOf(fields));
    EXPECT_EQ(m.red, 0xF800u);
    EXPECT_EQ(m.green, 0x07E0u);
    EXPECT_EQ(m.blue, 0x001Fu);
    EXPECT_EQ(TQGetDibChannelMasks(HeaderOf(plain16)).green, 0x03E0u);
    EXPECT_EQ(TQGetDibChannelMasks(HeaderOf(plain32)).red, 0x00FF0000u);
}

// A BMP file is a 14-byte file header and then a packed DIB.
std::vector<uint8_t> PackedDibOfBmp(const std::string& path) {
    auto file = ReadWholeFile(path);
    if (file.size() < 14) return {};
    return {file.begin() + 14, file.end()};
}

TEST(TQPackedDib, JudgesTheRealBitmapsAsExpected) {
    ZEL_SKIP_WITHOUT_REALDATA();
    const std::pair<const char*, bool> expected[] = {
        {"bmp/pillow__pal1.bmp", true},
        {"bmp/pillow__pal4rle.bmp", true},
        {"bmp/pillow__pal8topdown.bmp", true},
        {"bmp/pillow__pal8v4.bmp", true},
        {"bmp/pillow__rgb16-565.bmp", true},
        {"bmp/pillow__rgb24prof.bmp", true},
        {"bmp/pillow__rgb32bf-abgr.bmp", true},
        {"bmp/pillow__pal8oversizepal.bmp", false},
        {"bmp/pillow__pal8os2sp.bmp", false},
        {"bmp/pillow__rgb24png.bmp", false},
        {"bmp/pillow__rgba32abf.bmp", false},
        {"bmp/pillow__l2rgb_read.bmp", false},
        {"bmp/malformed/pillow__badbitcount.bmp", false},
        {"bmp/malformed/pillow__badwidth.bmp", false},
        {"bmp/malformed/pillow__reallybig.bmp", false},
        {"bmp/malformed/pillow__shortfile.bmp", false},
        {"bmp/malformed/pillow__badpalettesize.bmp", false},
        {"bmp/malformed/gdk-pixbuf-tests__decodecolormap.bmp", false},
        {"bmp/malformed/gdk-pixbuf-tests__bmp-line-overflow.bmp", false},
    };
    for (const auto& [name, valid] : expected) {
        auto dib = PackedDibOfBmp(RealData(name));
        ASSERT_FALSE(dib.empty()) << name;
        EXPECT_EQ(TQValidatePackedDib(dib.data(), dib.size()), valid) << name;
    }
    auto clipboard = ReadWholeFile(RealData("bmp/pillow__clipboard.dib"));
    EXPECT_TRUE(TQValidatePackedDib(clipboard.data(), clipboard.size()));
}

TEST(TQPackedDib, EveryRealBitmapIsJudgedWithoutFault) {
    ZEL_SKIP_WITHOUT_REALDATA();
    int accepted = 0, seen = 0;
    for (const char* folder : {"bmp", "bmp/malformed"}) {
        for (const auto& entry : std::filesystem::directory_iterator(RealData(folder))) {
            if (!entry.is_regular_file()) continue;
            auto file = ReadWholeFile(entry.path().string());
            const bool isFile = file.size() >= 2 && file[0] == 'B' && file[1] == 'M';
            std::vector<uint8_t> dib(file.begin() + (isFile ? std::min<size_t>(14, file.size()) : 0),
                                     file.end());
            ++seen;
            TQPackedDibLayout layout;
            if (!TQGetPackedDibLayout(dib.data(), dib.size(), layout)) continue;
            ++accepted;
            EXPECT_LE(uint64_t(layout.bitsOffset) + layout.imageSize, dib.size()) << entry.path();
        }
    }
    EXPECT_GT(seen, 60);
    EXPECT_GT(accepted, 40);
}

}  // namespace
