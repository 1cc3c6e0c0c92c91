/*
 * Tests the code that judges packed DIBs, lays them out and widens old 12-byte and 16-byte headers
 * to the 40-byte form. Most blocks are synthetic: DibBuilder makes those with newer headers from a
 * DibSpec, and OldDib writes the old ones byte by byte. Old blocks pass through Widened first and
 * are then attached as an image or validated like any other. The last two tests run the same path
 * over real bitmap files and need the real data to be present.
 */
#include <gtest/gtest.h>

#include "RealData.h"

#include <filesystem>
#include <stdexcept>

#include "DibBuilder.h"
#include "GfxLib/TQMaskDIBBuffer.h"
#include "GfxLib/TQPackedDib.h"
#include "docwriter/BitmapFile.h"

namespace {

// A block to be refused: a shape to build, then one change to the finished bytes. As the change
// comes after building, the block keeps the size of the original shape while its header claims
// something else. The function pointer accepts the lambdas because they capture nothing.
struct Falsify {
    const char* name;
    DibSpec shape;
    void (*change)(std::vector<uint8_t>& dib);
};

// For shapes that are already wrong as built.
void NoChange(std::vector<uint8_t>&) {}

// Several cases aim at arithmetic that wraps. A colour count of 0x40000000 times 4 bytes is 2^32,
// which is 0 in 32 bits, so the table would seem to take no room. The RLE case claims 17 bytes
// where 16 were built. The 44-byte header has room for 4 of the 12 bytes that three channel masks
// take.
std::vector<Falsify> RefusedDibs() {
    return {
        {"core header", {}, [](auto& d) { HeaderOf(d)->biSize = 12; }},
        {"header of 39 bytes", {}, [](auto& d) { HeaderOf(d)->biSize = 39; }},
        {"header beyond block", {}, [](auto& d) { HeaderOf(d)->biSize = uint32_t(d.size() + 1); }},
        {"two planes", {}, [](auto& d) { HeaderOf(d)->biPlanes = 2; }},
        {"2 bits", {}, [](auto& d) { HeaderOf(d)->biBitCount = 2; }},
        {"30000 bits", {}, [](auto& d) { HeaderOf(d)->biBitCount = 30000; }},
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
             // At 8 bits or more the stride is a multiple of 65536, so 65536 rows give a multiple
             // of 2^32. In 32 bits that is 0, and such an image would seem to fit in a tiny block.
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
    // One byte less than the 40-byte header, so not even the header's fields may be relied on.
    EXPECT_FALSE(TQValidatePackedDib(dib.data(), 39));
}

// A shape and the layout expected for it. The shape's values run width, height, bits per pixel,
// compression, colours used, header size and compressed size; a negative height means top-down
// rows.
struct Layout {
    const char* name;
    DibSpec shape;
    uint32_t tableOffset, colours, bitsOffset, stride, imageSize;
};

TEST(TQPackedDib, LaysOutEveryAcceptedKind) {
    // Offsets add up from header, masks and table, and rows are padded to 4 bytes. For 1 bit and
    // width 33, a row needs two 32-bit units, so the stride is 8, two rows take 16, and the pixels
    // start at 40 + 2 * 4 = 48. With 300 colours at 8 bits the count is capped at 256, but the
    // pixels start at 40 + 300 * 4 = 1240.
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
        // Longer tables than the depth indexes: the pixels follow all entries.
        {"1 bit, 3 colours", {1, 1, 1, BI_RGB, 3}, 40, 2, 52, 4, 4},
        {"8 bits, 300 colours", {1, 1, 8, BI_RGB, 300}, 40, 256, 1240, 4, 4},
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
        // The built block has nothing after its pixels, so the layout must end exactly at its end;
        // a wrong offset or size shows here even if the other figures agree.
        EXPECT_EQ(layout.bitsOffset + layout.imageSize, dib.size()) << c.name;
    }
}

TEST(TQPackedDib, ChannelMasksComeFromTheFieldsOrTheDepth) {
    auto fields = MakeDib({2, 2, 16, BI_BITFIELDS});
    auto plain16 = MakeDib({2, 2, 16});
    auto plain32 = MakeDib({2, 2, 32});
    // The fields give 5-6-5, with six green bits. Without fields, 16 bits means 5-5-5, so green
    // shrinks to 0x03E0.
    auto m = TQGetDibChannelMasks(HeaderOf(fields));
    EXPECT_EQ(m.red, 0xF800u);
    EXPECT_EQ(m.green, 0x07E0u);
    EXPECT_EQ(m.blue, 0x001Fu);
    EXPECT_EQ(TQGetDibChannelMasks(HeaderOf(plain16)).green, 0x03E0u);
    EXPECT_EQ(TQGetDibChannelMasks(HeaderOf(plain32)).red, 0x00FF0000u);
}

// An old-header DIB: the 12-byte core header or the 16-byte OS/2 one, the
// full table of its depth with entry i holding blue i, green 2i, red 3i (and
// a fourth byte of 0xEE in OS/2 entries), then the pixels.
std::vector<uint8_t> OldDib(uint32_t headerSize, uint32_t width, uint32_t height, uint16_t bitCount,
                            const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> dib;
    // Writes the low bytes of the value, lowest first, as the DIB format stores them.
    auto put = [&dib](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) dib.push_back(uint8_t(value >> (8 * i)));
    };
    // Width and height take 2 bytes in the core header and 4 in the OS/2 one: 4 + 2 + 2 + 2 + 2 =
    // 12 against 4 + 4 + 4 + 2 + 2 = 16.
    const int side = headerSize == 12 ? 2 : 4;
    put(headerSize, 4);
    put(width, side);
    put(height, side);
    put(1, 2);
    put(bitCount, 2);
    const uint32_t entries = bitCount <= 8 ? 1u << bitCount : 0;
    for (uint32_t i = 0; i < entries; ++i) {
        // Written lowest byte first, this puts blue before green and red. Entry 200 becomes blue
        // 200, green 400 & 0xFF = 144 and red 600 & 0xFF = 88, so the three channels differ and a
        // swap is noticed.
        put(i | (2 * i & 0xFF) << 8 | (3 * i & 0xFF) << 16, 3);
        if (headerSize == 16) put(0xEE, 1);
    }
    dib.insert(dib.end(), pixels.begin(), pixels.end());
    return dib;
}

// The colour OldDib stores in entry i; the two formulas must change together.
COLORREF EntryColour(uint32_t i) { return RGB(3 * i & 0xFF, 2 * i & 0xFF, i); }

// Asks for the size first, then fills a buffer of exactly that size. A size of 0 means there is
// nothing to widen, and the result is then empty, as it is when the widening itself fails.
std::vector<uint8_t> Widened(const std::vector<uint8_t>& dib) {
    std::vector<uint8_t> out(TQWidenedDibSize(dib.data(), dib.size()));
    if (out.empty() || !TQWidenOldDibHeader(dib.data(), dib.size(), out.data())) return {};
    return out;
}

// An old block and one pixel of it, which is read after widening to show that table and pixels
// still belong together.
struct OldHeaderCase {
    const char* name;
    std::vector<uint8_t> dib;
    int x, y;  // y from the top
    COLORREF colour;
};

TEST(TQPackedDib, WidensOldHeadersToTheInfoForm) {
    // The pixel bytes pick out one entry each. In 0x40 the second bit from the left is set, so
    // pixel 1 is entry 1; 0x05 0xA0 holds the 4-bit values 0, 5, 10. Of the two bottom-up rows,
    // the one stored last, 200, is the top. Width 65535 would turn into -1 if read as a signed
    // 16-bit number; its row takes 2048 units of 4 bytes, hence 8192.
    const OldHeaderCase cases[] = {
        {"core, 1 bit", OldDib(12, 2, 1, 1, {0x40, 0, 0, 0}), 1, 0, EntryColour(1)},
        {"core, 4 bits", OldDib(12, 3, 1, 4, {0x05, 0xA0, 0, 0}), 2, 0, EntryColour(10)},
        {"core, 8 bits, rows bottom-up", OldDib(12, 1, 2, 8, {7, 0, 0, 0, 200, 0, 0, 0}), 0, 0, EntryColour(200)},
        {"core, 24 bits", OldDib(12, 1, 1, 24, {0x11, 0x22, 0x33, 0}), 0, 0, RGB(0x33, 0x22, 0x11)},
        {"core, widest", OldDib(12, 65535, 1, 1, std::vector<uint8_t>(8192, 0xFF)), 65534, 0, EntryColour(1)},
        {"OS/2, 8 bits", OldDib(16, 2, 1, 8, {0, 9, 0, 0}), 1, 0, EntryColour(9)},
        {"OS/2, 24 bits", OldDib(16, 1, 1, 24, {0x44, 0x55, 0x66, 0}), 0, 0, RGB(0x66, 0x55, 0x44)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> dib = Widened(c.dib);
        ASSERT_FALSE(dib.empty());
        const BITMAPINFOHEADER& h = *HeaderOf(dib);
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biCompression, DWORD(BI_RGB));
        EXPECT_EQ(h.biClrUsed, 0u);
        EXPECT_GT(h.biHeight, 0);
        TQMaskDIBBuffer image;
        ASSERT_TRUE(image.Attach(dib.data(), dib.size()));
        EXPECT_EQ(image.GetPixel(c.x, c.y), c.colour);
        const size_t entries = h.biBitCount <= 8 ? size_t(1) << h.biBitCount : 0;
        const size_t oldEntry = c.dib[0] == 12 ? 3 : 4;
        // The block grows by the longer header and, for core tables, by one byte per entry. A core
        // DIB at 8 bits gains 28 + 256 = 284 bytes, an OS/2 one just 24.
        EXPECT_EQ(dib.size(), c.dib.size() + (40 - c.dib[0]) + entries * (4 - oldEntry));
        // The fourth byte of every entry is 0, whatever the old entry held.
        for (size_t i = 0; i < entries; ++i) EXPECT_EQ(ColoursOf(dib)[i].rgbReserved, 0) << i;
    }
}

TEST(TQPackedDib, LeavesWhatIsNoOldHeaderOrCannotBeWidened) {
    std::vector<uint8_t> cutTable = OldDib(12, 1, 1, 1, {});
    // No pixels were given, so the byte removed is the last of the colour table: 5 of its 6 bytes
    // remain.
    cutTable.pop_back();
    std::vector<uint8_t> thirteen = OldDib(12, 1, 1, 8, std::vector<uint8_t>(4));
    thirteen[0] = 13;
    std::vector<uint8_t> shortCore = OldDib(12, 1, 1, 24, {});
    // At 24 bits there is no table either, so this cuts the header itself to 11 bytes.
    shortCore.pop_back();
    std::vector<uint8_t> shortOs2 = OldDib(16, 1, 1, 24, {});
    shortOs2.resize(12);
    // Besides blocks cut short, these are header sizes other than 12 and 16, depths that a core
    // header is not accepted with, and OS/2 sides of 2^31, which do not fit the signed fields of
    // the wider header.
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"info header", MakeDib({})},
        {"13-byte header", thirteen},
        {"20-byte header", OldDib(20, 1, 1, 24, std::vector<uint8_t>(16))},
        {"core, 2 bits", OldDib(12, 1, 1, 2, std::vector<uint8_t>(4))},
        {"core, 16 bits", OldDib(12, 1, 1, 16, std::vector<uint8_t>(4))},
        {"core, 32 bits", OldDib(12, 1, 1, 32, std::vector<uint8_t>(4))},
        {"core, table cut short", cutTable},
        {"core header cut short", shortCore},
        {"OS/2 header cut short", shortOs2},
        {"OS/2 height of 2^31", OldDib(16, 1, 0x80000000u, 24, std::vector<uint8_t>(4))},
        {"OS/2 width of 2^31", OldDib(16, 0x80000000u, 1, 24, std::vector<uint8_t>(4))},
    };
    for (const auto& [name, dib] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(TQWidenedDibSize(dib.data(), dib.size()), 0u);
        // The fill value shows up any write made before the refusal. The 2048 spare bytes exceed
        // the largest growth, 284, so a wrongly widened block would still land inside the buffer.
        std::vector<uint8_t> out(dib.size() + 2048, 0x5A);
        EXPECT_FALSE(TQWidenOldDibHeader(dib.data(), dib.size(), out.data()));
        EXPECT_EQ(out, std::vector<uint8_t>(dib.size() + 2048, 0x5A));
    }
    EXPECT_EQ(TQWidenedDibSize(nullptr, 100), 0u);
}

// Widening keeps every field the validator judges: what it refuses in the
// old header it still refuses in the new one.
TEST(TQPackedDib, WidenedHeadersAreJudgedLikeAnyOther) {
    std::vector<uint8_t> twoPlanes = OldDib(12, 1, 1, 24, std::vector<uint8_t>(4));
    // Byte 8 is the low byte of the plane count, after the 4-byte size and two 2-byte sides.
    twoPlanes[8] = 2;
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"width 0", OldDib(12, 0, 1, 24, std::vector<uint8_t>(4))},
        {"height 0", OldDib(16, 1, 0, 24, {})},
        {"two planes", twoPlanes},
        {"a row short", OldDib(12, 1, 2, 8, std::vector<uint8_t>(4))},
    };
    for (const auto& [name, dib] : cases) {
        std::vector<uint8_t> widened = Widened(dib);
        // Widening has to succeed here, otherwise the refusal below would say nothing about the
        // validator. The block with a row short, for instance, needs 8 bytes of pixels and has 4.
        ASSERT_FALSE(widened.empty()) << name;
        EXPECT_FALSE(TQValidatePackedDib(widened.data(), widened.size())) << name;
    }
}

// A bitmap file as `zel pack` stores it, then as the loader keeps it; empty
// when `zel pack` refuses the file.
std::vector<uint8_t> PackedDibOfBmp(const std::string& path) {
    std::vector<uint8_t> dib;
    try {
        dib = docwriter::PackedDibOfBitmap(ReadWholeFile(path));
    } catch (const std::invalid_argument&) {
        return {};
    }
    std::vector<uint8_t> widened = Widened(dib);
    // A block without an old header gives an empty result and is then kept as it was.
    return widened.empty() ? dib : widened;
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
        {"bmp/pillow__pal8oversizepal.bmp", true},
        {"bmp/pillow__pal8os2sp.bmp", true},
        {"bmp/pillow__pal8os2v2-16.bmp", true},
        {"bmp/gemdropx__win2.bmp", true},
        {"bmp/libreoffice__BMP_RLE_V2.bmp", true},
        {"bmp/pillow__pal8offs.bmp", true},
        {"bmp/libreoffice__tdf73523.bmp", true},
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
        // Checked before reading, so a wrong name in the list is reported as such and not mixed up
        // with a verdict on the bitmap.
        ASSERT_TRUE(std::filesystem::is_regular_file(RealData(name))) << name;
        auto dib = PackedDibOfBmp(RealData(name));
        // A file may be refused while being packed or by the validator; both count as false.
        EXPECT_EQ(!dib.empty() && TQValidatePackedDib(dib.data(), dib.size()), valid) << name;
    }
    // This file goes to the validator exactly as read, with no packing or widening in between.
    auto clipboard = ReadWholeFile(RealData("bmp/pillow__clipboard.dib"));
    EXPECT_TRUE(TQValidatePackedDib(clipboard.data(), clipboard.size()));
}

// Expects no particular verdict per file, just that an accepted layout stays within its block. Old
// headers are not widened here, so a core-header file counts as seen but not as accepted.
TEST(TQPackedDib, EveryRealBitmapIsJudgedWithoutFault) {
    ZEL_SKIP_WITHOUT_REALDATA();
    int accepted = 0, seen = 0;
    for (const char* folder : {"bmp", "bmp/malformed"}) {
        for (const auto& entry : std::filesystem::directory_iterator(RealData(folder))) {
            if (!entry.is_regular_file()) continue;
            auto file = ReadWholeFile(entry.path().string());
            const bool isFile = file.size() >= 2 && file[0] == 'B' && file[1] == 'M';
            // A bitmap file starts with a 14-byte file header, which a packed DIB lacks. The
            // minimum keeps the start iterator within a file that has the signature but fewer than
            // 14 bytes.
            std::vector<uint8_t> dib(file.begin() + (isFile ? std::min<size_t>(14, file.size()) : 0),
                                     file.end());
            ++seen;
            TQPackedDibLayout layout;
            if (!TQGetPackedDibLayout(dib.data(), dib.size(), layout)) continue;
            ++accepted;
            // Added in 64 bits, so a large offset and size cannot wrap to a small sum and pass.
            EXPECT_LE(uint64_t(layout.bitsOffset) + layout.imageSize, dib.size()) << entry.path();
        }
    }
    // Without these lower limits the test would also pass on empty folders or with a validator
    // that refuses everything.
    EXPECT_GT(seen, 60);
    EXPECT_GT(accepted, 40);
}

}  // namespace
