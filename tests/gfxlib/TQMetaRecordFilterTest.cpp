/*
 * Feeds hand-built metafile records to the two filters, one for enhanced records and one for
 * 16-bit Windows records, and checks the bytes they leave and the verdict they return. A test
 * builds a record as raw bytes, hands it over with a mode, then reads single fields back at fixed
 * offsets. The mode's values are, in order, whether keying is on, the key colour, and whether the
 * alpha pass is on. Keying turns matching pens and brushes into null ones, while the alpha pass
 * turns colours white.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GfxLib/TQMetaRecordFilter.h"
#include "platform/WinGdi.h"

namespace {

// Both 16-bit halves are 0x00FF, so a pen in the 16-bit format carries the same two words
// whichever half comes first.
constexpr uint32_t kKey = 0x00FF00FF;
constexpr uint32_t kWhite = 0x00FFFFFF;

std::vector<uint8_t> Words32(std::initializer_list<uint32_t> words) {
    // Word i lands at byte 4 * i, which is where the offsets in the tests come from: the pen's
    // style is word 3, at offset 12.
    std::vector<uint8_t> bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.begin(), bytes.size());
    return bytes;
}

uint32_t At32(const std::vector<uint8_t>& r, size_t offset) {
    uint32_t v;
    // Copying avoids an unaligned read, since a 16-bit record holds its colour at offset 6 or 8.
    std::memcpy(&v, r.data() + offset, 4);
    return v;
}

uint16_t At16(const std::vector<uint8_t>& r, size_t offset) {
    uint16_t v;
    std::memcpy(&v, r.data() + offset, 2);
    return v;
}

// EMR_CREATEPEN: type, size, handle, style, width x, width y, colour.
std::vector<uint8_t> EnhPen(uint32_t colour) { return Words32({38, 28, 1, PS_SOLID, 1, 0, colour}); }
// EMR_CREATEBRUSHINDIRECT: type, size, handle, style, colour, hatch.
std::vector<uint8_t> EnhBrush(uint32_t colour) { return Words32({39, 24, 2, BS_SOLID, colour, 0}); }

// A WMF record: size in words, function, then 16-bit parameters.
std::vector<uint8_t> Wmf(uint16_t function, std::initializer_list<uint16_t> parameters) {
    std::vector<uint8_t> r(6 + 2 * parameters.size());
    // The size counts the whole record, header included: two parameters give 6 + 4 = 10 bytes, so
    // 5 words.
    const uint32_t words = uint32_t(r.size() / 2);
    std::memcpy(r.data(), &words, 4);
    std::memcpy(r.data() + 4, &function, 2);
    std::memcpy(r.data() + 6, parameters.begin(), 2 * parameters.size());
    return r;
}

TEST(TQMetaRecordFilter, KeyColouredPensAndBrushesBecomeNull) {
    const TQMetaFilterMode keyed{true, kKey, false};
    auto pen = EnhPen(kKey), brush = EnhBrush(kKey), otherPen = EnhPen(0x000000FF);
    EXPECT_EQ(TQFilterEnhRecord(pen, keyed), TQRecordVerdict::Play);
    TQFilterEnhRecord(brush, keyed);
    TQFilterEnhRecord(otherPen, keyed);
    EXPECT_EQ(At32(pen, 12), uint32_t(PS_NULL));
    EXPECT_EQ(At32(brush, 12), BS_NULL);
    EXPECT_EQ(At32(otherPen, 12), uint32_t(PS_SOLID));
    EXPECT_EQ(At32(pen, 24), kKey);  // the colour itself stays outside the alpha pass
}

TEST(TQMetaRecordFilter, AlphaPassWhitensColoursAndKeepsTheKeying) {
    const TQMetaFilterMode alphaKeyed{true, kKey, true};
    // The pen's colour must be compared with the key before it is whitened, because white no
    // longer matches the key and the pen would stay solid.
    auto pen = EnhPen(kKey), brush = EnhBrush(0x00123456), background = Words32({25, 12, 0x00010203});
    TQFilterEnhRecord(pen, alphaKeyed);
    TQFilterEnhRecord(brush, alphaKeyed);
    TQFilterEnhRecord(background, alphaKeyed);
    EXPECT_EQ(At32(pen, 12), uint32_t(PS_NULL));
    EXPECT_EQ(At32(pen, 24), kWhite);
    EXPECT_EQ(At32(brush, 12), BS_SOLID);
    EXPECT_EQ(At32(brush, 16), kWhite);
    EXPECT_EQ(At32(background, 8), kWhite);
}

TEST(TQMetaRecordFilter, AlphaPassSelectsWhiteStockObjects) {
    const TQMetaFilterMode alpha{false, 0, true};
    // Stock handles have the top bit set. Null objects must stay null in the alpha pass, or shapes
    // without fill or outline would gain one.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0x80000000 | BLACK_BRUSH, 0x80000000 | WHITE_BRUSH}, {0x80000000 | GRAY_BRUSH, 0x80000000 | WHITE_BRUSH},
        {0x80000000 | BLACK_PEN, 0x80000000 | WHITE_PEN},     {0x80000000 | NULL_BRUSH, 0x80000000 | NULL_BRUSH},
        {0x80000000 | NULL_PEN, 0x80000000 | NULL_PEN},       {3, 3},  // not a stock object
    };
    for (const auto& [handle, expected] : cases) {
        auto select = Words32({37, 12, handle});
        TQFilterEnhRecord(select, alpha);
        EXPECT_EQ(At32(select, 8), expected) << std::hex << handle;
    }
}

TEST(TQMetaRecordFilter, RecordsTooShortToPatchAreSkipped) {
    const TQMetaFilterMode both{true, kKey, true};
    // Each record lacks its last field. The 20-byte brush already holds its colour at offset 16
    // and lacks just the hatch, yet is still skipped; the last has too few bytes even for type and
    // size.
    std::vector<std::vector<uint8_t>> shortEnh = {
        Words32({25, 8}), Words32({37, 8}), Words32({38, 24, 1, 0, 1, 0}), Words32({39, 20, 2, 0, 0}), {1, 0, 0}};
    for (auto& r : shortEnh) {
        const auto before = r;
        EXPECT_EQ(TQFilterEnhRecord(r, both), TQRecordVerdict::Skip);
        EXPECT_EQ(r, before);
    }
    // The same for 16-bit records: half a colour, a pen without its second colour word, a brush
    // without hatch, and a size with no function after it.
    std::vector<std::vector<uint8_t>> shortWmf = {
        Wmf(0x0201, {0}), Wmf(0x02FA, {0, 1, 0, 0xFF}), Wmf(0x02FC, {0, 0xFF, 0xFF}), {3, 0, 0, 0}};
    for (auto& r : shortWmf) {
        const auto before = r;
        EXPECT_EQ(TQFilterWmfRecord(r, both), TQRecordVerdict::Skip);
        EXPECT_EQ(r, before);
    }
}

TEST(TQMetaRecordFilter, WindowsMetafileRecordsArePatchedInPlace) {
    const TQMetaFilterMode keyed{true, kKey, false}, alpha{false, 0, true};
    // LOGPEN16: style, width (x, y), colour (two words).
    auto pen = Wmf(0x02FA, {PS_SOLID, 1, 0, 0x00FF, 0x00FF});
    TQFilterWmfRecord(pen, keyed);
    EXPECT_EQ(At16(pen, 6), PS_NULL);
    // LOGBRUSH16: style, colour (two words), hatch.
    auto brush = Wmf(0x02FC, {BS_SOLID, 0x3456, 0x0012, 0});
    TQFilterWmfRecord(brush, alpha);
    EXPECT_EQ(At16(brush, 6), BS_SOLID);
    // The colour follows the 6-byte header and the 2-byte style.
    EXPECT_EQ(At32(brush, 8), kWhite);
    auto background = Wmf(0x0201, {0x0203, 0x0001});
    TQFilterWmfRecord(background, alpha);
    EXPECT_EQ(At32(background, 6), kWhite);
    auto line = Wmf(0x0213, {5, 6});  // LINETO passes unchanged
    const auto before = line;
    EXPECT_EQ(TQFilterWmfRecord(line, TQMetaFilterMode{true, kKey, true}), TQRecordVerdict::Play);
    EXPECT_EQ(line, before);
}

}  // namespace
