/*
 * Feeds headers built by hand to the functions that check a Windows metafile's size. A placeable
 * header gives a natural size in pixels, while the plain header states a length in 16-bit words
 * that is accepted only if the bytes at hand cover it. One wrong length is recognised, the one
 * that also counts the 22-byte placeable header, and TQMetaFileSizedTo corrects it so that the
 * plain check then accepts the data.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GfxLib/TQMetaFileHeader.h"
#include "platform/WinGdi.h"

namespace {

std::vector<uint8_t> Placeable(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t inch) {
    PLACEABLEMETAHEADER h{};
    h.key = PLACEABLE_METAFILE_KEY;
    h.left = left, h.top = top, h.right = right, h.bottom = bottom, h.inch = inch;
    std::vector<uint8_t> bytes(sizeof h);
    std::memcpy(bytes.data(), &h, sizeof h);
    return bytes;
}

TEST(TQMetaFileHeader, PlaceableBoxGivesTheNaturalSize) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int width, height;
    };
    // A side is units * 96 / inch with the fraction dropped: 999 * 96 / 1000 = 95.9 gives 95. Each
    // axis is judged alone, so a reversed width still leaves the height known.
    const Case cases[] = {
        {"1440 x 720 at 1440 per inch", Placeable(0, 0, 1440, 720, 1440), 96, 48},
        {"truncated toward zero", Placeable(0, 0, 1000, 999, 1000), 96, 95},
        {"negative origin", Placeable(-1329, -1110, 1463, 1062, 1000), 268, 208},
        {"zero units per inch", Placeable(0, 0, 1440, 720, 0), kTQUnknownSize, kTQUnknownSize},
        {"reversed box", Placeable(100, 0, 0, 720, 1440), kTQUnknownSize, 48},
    };
    for (const auto& c : cases) {
        const TQPlaceableInfo info = TQReadPlaceableHeader(c.bytes.data(), c.bytes.size(), 96, 96);
        EXPECT_TRUE(info.present) << c.name;
        EXPECT_EQ(info.naturalWidth, c.width) << c.name;
        EXPECT_EQ(info.naturalHeight, c.height) << c.name;
    }
    const auto noKey = std::vector<uint8_t>(22, 0);
    EXPECT_FALSE(TQReadPlaceableHeader(noKey.data(), noKey.size(), 96, 96).present);
}

// `bytes` is the real length and `sizeWords` the stated one, so the two can be made to disagree.
std::vector<uint8_t> PlainHeader(uint16_t headerWords, uint32_t sizeWords, size_t bytes) {
    METAHEADER h{1, headerWords, 0x300, sizeWords, 0, 3, 0};
    std::vector<uint8_t> data(bytes, 0);
    std::memcpy(data.data(), &h, std::min(bytes, sizeof h));
    return data;
}

TEST(TQMetaFileHeader, PlainMetafileSizeComesFromItsHeaderChecked) {
    // 12 words are 24 bytes: the 18-byte header and 6 more.
    EXPECT_EQ(TQPlainMetaFileBytes(PlainHeader(9, 12, 24).data(), 24), 24u);
    EXPECT_EQ(TQPlainMetaFileBytes(PlainHeader(9, 12, 30).data(), 30), 24u);  // trailing bytes stay out
    EXPECT_EQ(TQPlainMetaFileBytes(PlainHeader(9, 13, 24).data(), 24), 0u);   // shorter than it says
    EXPECT_EQ(TQPlainMetaFileBytes(PlainHeader(8, 12, 24).data(), 24), 0u);
    EXPECT_EQ(TQPlainMetaFileBytes(PlainHeader(9, 4, 24).data(), 24), 0u);    // smaller than its header
    // 2^31 + 4 words would wrap to 8 bytes in 32 bits.
    EXPECT_EQ(TQPlainMetaFileBytes(PlainHeader(9, 0x80000004u, 24).data(), 24), 0u);
    // One byte less than the header itself.
    EXPECT_EQ(TQPlainMetaFileBytes(PlainHeader(9, 12, 24).data(), 17), 0u);
}

TEST(TQMetaFileHeader, EmptyOrReversedBoundsAreUnknown) {
    EXPECT_EQ(TQKnownExtent(0, -1), kTQUnknownSize);
    EXPECT_EQ(TQKnownExtent(5, 5), kTQUnknownSize);
    EXPECT_EQ(TQKnownExtent(1, 54), 53);
    // The difference is 2^32 - 1, which does not fit a 32-bit int.
    EXPECT_EQ(TQKnownExtent(INT32_MIN, INT32_MAX), kTQUnknownSize);
}

TEST(TQMetaFileHeader, ASizeThatCountsThePlaceableHeaderIsKnownByExactly22Bytes) {
    // 12 words of metafile follow the placeable header; the size says 23.
    EXPECT_EQ(TQPlaceableCountedMetaFileBytes(PlainHeader(9, 23, 24).data(), 24), 24u);
    // 22 bytes are 11 words, so only 12 + 11 = 23 qualifies; 22 and 24 miss by one word, and 34
    // counts the header twice.
    for (uint32_t words : {12u, 22u, 24u, 34u})  // fits, or short by other than 22 bytes
        EXPECT_EQ(TQPlaceableCountedMetaFileBytes(PlainHeader(9, words, 24).data(), 24), 0u) << words;
    EXPECT_EQ(TQPlaceableCountedMetaFileBytes(PlainHeader(8, 23, 24).data(), 24), 0u);
    EXPECT_EQ(TQPlaceableCountedMetaFileBytes(PlainHeader(9, 23, 24).data(), 17), 0u);
    const std::vector<uint8_t> resized = TQMetaFileSizedTo(PlainHeader(9, 23, 24).data(), 24);
    EXPECT_EQ(TQPlainMetaFileBytes(resized.data(), resized.size()), 24u);
    // Only the size field may change, from 23 words to 12.
    EXPECT_EQ(resized, PlainHeader(9, 12, 24));
}

}  // namespace
