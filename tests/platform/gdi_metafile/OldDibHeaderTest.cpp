// Bitmaps in metafile records with the old headers, the 12-byte core
// header and the 16-byte OS/2 2.x one, draw as the same bitmap with an info
// header does.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "MetafileBuilder.h"
#include "gdi/metafile/RecordTypes.h"

using namespace platform::gdi::metafile;
using metafile_test::DibTarget;
using metafile_test::EmfBuilder;

namespace {

constexpr uint32_t kRed = 0xFF0000;  // as 0xRRGGBB pixels
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kWhite = 0xFFFFFF;

class Bytes {
public:
    Bytes& U16(uint32_t v) { return Put(v, 2); }
    Bytes& U32(uint32_t v) { return Put(v, 4); }
    Bytes& Raw(std::initializer_list<uint8_t> bytes) {
        m_bytes.insert(m_bytes.end(), bytes);
        return *this;
    }
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    Bytes& Put(uint32_t v, int count) {
        for (int i = 0; i < count; ++i) m_bytes.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    std::vector<uint8_t> m_bytes;
};

// A 2 x 1 one-bit DIB whose pixels are index 1 then index 0, with red as
// colour 0 and green as colour 1: green then red on the screen.
struct OldDib {
    const char* name;
    std::vector<uint8_t> header;  // header and colour table
    std::vector<uint8_t> bits;
};

std::vector<uint8_t> Row() { return {0x80, 0, 0, 0}; }

std::vector<OldDib> OldDibs() {
    return {
        {"core", Bytes().U32(12).U16(2).U16(1).U16(1).U16(1).Raw({0, 0, 255, 0, 255, 0}).Take(), Row()},
        {"OS/2", Bytes().U32(16).U32(2).U32(1).U16(1).U16(1).Raw({0, 0, 255, 9, 0, 255, 0, 9}).Take(), Row()},
    };
}

// The same bitmap at 24 bits, in each old header: no colour table.
std::vector<OldDib> TrueColourDibs() {
    const std::vector<uint8_t> row{0, 255, 0, 0, 0, 255, 0, 0};
    return {
        {"core, 24 bits", Bytes().U32(12).U16(2).U16(1).U16(1).U16(24).Take(), row},
        {"OS/2, 24 bits", Bytes().U32(16).U32(2).U32(1).U16(1).U16(24).Take(), row},
    };
}

std::vector<uint8_t> Packed(const OldDib& dib) {
    std::vector<uint8_t> packed = dib.header;
    packed.insert(packed.end(), dib.bits.begin(), dib.bits.end());
    if (packed.size() % 2) packed.push_back(0);
    return packed;
}

// A WMF of one record, `words` then the packed DIB, and the end record.
std::vector<uint8_t> WmfWithDib(WORD function, std::initializer_list<uint16_t> words, const OldDib& dib,
                                std::initializer_list<std::vector<uint16_t>> after = {}) {
    const std::vector<uint8_t> packed = Packed(dib);
    Bytes body;
    body.U32(uint32_t(3 + words.size() + packed.size() / 2)).U16(function);
    for (uint16_t w : words) body.U16(w);
    std::vector<uint8_t> bytes = body.Take();
    bytes.insert(bytes.end(), packed.begin(), packed.end());
    for (const auto& record : after) {
        Bytes more;
        more.U32(uint32_t(2 + record.size()));
        for (uint16_t w : record) more.U16(w);
        const std::vector<uint8_t> recordBytes = more.Take();
        bytes.insert(bytes.end(), recordBytes.begin(), recordBytes.end());
    }
    Bytes end;
    end.U32(3).U16(0);
    const std::vector<uint8_t> endBytes = end.Take();
    bytes.insert(bytes.end(), endBytes.begin(), endBytes.end());
    const uint32_t total = uint32_t(9 + bytes.size() / 2);
    std::vector<uint8_t> file = Bytes().U16(1).U16(9).U16(0x300).U32(total).U16(1).U32(0).U16(0).Take();
    file.insert(file.end(), bytes.begin(), bytes.end());
    return file;
}

void PlayWmf(const std::vector<uint8_t>& bytes, DibTarget& target) {
    HMETAFILE wmf = SetMetaFileBitsEx(UINT(bytes.size()), bytes.data());
    ASSERT_NE(wmf, nullptr);
    PlayMetaFile(target.Dc(), wmf);
    DeleteMetaFile(wmf);
}

void ExpectGreenThenRed(const DibTarget& target, const char* name) {
    EXPECT_EQ(target.Pixel(0, 0), kGreen) << name;
    EXPECT_EQ(target.Pixel(1, 0), kRed) << name;
    EXPECT_EQ(target.Pixel(2, 0), kWhite) << name;
    EXPECT_EQ(target.Pixel(0, 1), kWhite) << name;
}

// (rop, usage, srcHeight, srcWidth, ySrc, xSrc, destHeight, destWidth,
// yDest, xDest) before the DIB.
std::vector<uint8_t> StretchDibWmf(const OldDib& dib) {
    return WmfWithDib(META_STRETCHDIB, {0x0020, 0x00CC, DIB_RGB_COLORS, 1, 2, 0, 0, 1, 2, 0, 0}, dib);
}

TEST(OldDibHeaders, DrawInWmfBitmapRecords) {
    std::vector<OldDib> dibs = OldDibs();
    for (const OldDib& dib : TrueColourDibs()) dibs.push_back(dib);
    for (const OldDib& dib : dibs) {
        DibTarget target(4, 2);
        ASSERT_TRUE(target.IsValid());
        PlayWmf(StretchDibWmf(dib), target);
        ExpectGreenThenRed(target, dib.name);
    }
}

// A pattern brush from the DIB record, selected and painted over 2 x 1.
TEST(OldDibHeaders, MakeWmfPatternBrushes) {
    for (const OldDib& dib : OldDibs()) {
        DibTarget target(4, 2);
        ASSERT_TRUE(target.IsValid());
        const std::vector<uint8_t> bytes =
            WmfWithDib(META_DIBCREATEPATTERNBRUSH, {BS_DIBPATTERNPT, DIB_RGB_COLORS}, dib,
                       {{META_SELECTOBJECT, 0}, {META_PATBLT, 0x0021, 0x00F0, 1, 2, 0, 0}});
        PlayWmf(bytes, target);
        ExpectGreenThenRed(target, dib.name);
    }
}

// Refused as GDI refuses them: depths the old headers do not have, a
// colour table cut short by the record, a size that would be negative.
TEST(OldDibHeaders, WmfRecordsRefuseWhatTheOldHeadersCannotSay) {
    OldDib sixteenBits{"core, 16 bits", Bytes().U32(12).U16(2).U16(1).U16(1).U16(16).Take(), Row()};
    OldDib cutTable{"core, table cut short", Bytes().U32(12).U16(2).U16(1).U16(1).U16(8).Raw({0, 0, 255}).Take(), {}};
    OldDib hugeHeight{"OS/2, height 2^31",
                      Bytes().U32(16).U32(2).U32(0x80000000u).U16(1).U16(1).Raw({0, 0, 255, 0, 0, 255, 0, 0}).Take(),
                      Row()};
    for (const OldDib& dib : {sixteenBits, cutTable, hugeHeight}) {
        DibTarget target(4, 2);
        ASSERT_TRUE(target.IsValid());
        PlayWmf(StretchDibWmf(dib), target);
        EXPECT_EQ(target.Pixel(0, 0), kWhite) << dib.name;
        EXPECT_EQ(target.Pixel(1, 0), kWhite) << dib.name;
    }
}

// EMR_STRETCHDIBITS: (bounds, x, y, xSrc, ySrc, cxSrc, cySrc, bitmap offset
// and size, bits offset and size, usage, rop, cx, cy), the header and
// table at 80, the bits after them on a 4-byte boundary.
std::vector<uint8_t> StretchDibitsEmf(const OldDib& dib) {
    const int64_t headerBytes = int64_t(dib.header.size());
    const int64_t bitsAt = 80 + (headerBytes + 3) / 4 * 4;
    std::vector<uint8_t> data = dib.header;
    data.resize(size_t(bitsAt - 80), 0);
    data.insert(data.end(), dib.bits.begin(), dib.bits.end());
    data.resize((data.size() + 3) / 4 * 4, 0);
    std::vector<int64_t> values{0, 0, 1, 0, 0, 0, 0, 0, 2, 1, 80, headerBytes, bitsAt, int64_t(dib.bits.size()),
                                DIB_RGB_COLORS, 0x00CC0020, 2, 1};
    for (size_t i = 0; i < data.size(); i += 4)
        values.push_back(int64_t(data[i] | data[i + 1] << 8 | data[i + 2] << 16 | uint32_t(data[i + 3]) << 24));
    Bytes record;
    record.U32(EMR_STRETCHDIBITS).U32(uint32_t(8 + 4 * values.size()));
    for (int64_t v : values) record.U32(uint32_t(v));
    const std::vector<uint8_t> recordBytes = record.Take();
    // The builder takes its values as a fixed list, so the record goes in by
    // hand: before the end record (the last 20 bytes), with the header's
    // byte count (at 48) and record count (at 52) grown to match.
    std::vector<uint8_t> bytes = EmfBuilder({0, 0, 9, 9}, {0, 0, 1000, 1000}).Bytes();
    bytes.insert(bytes.end() - 20, recordBytes.begin(), recordBytes.end());
    const uint32_t total = uint32_t(bytes.size()), records = 3;
    std::memcpy(bytes.data() + 48, &total, sizeof total);
    std::memcpy(bytes.data() + 52, &records, sizeof records);
    return bytes;
}

TEST(OldDibHeaders, DrawInEmfBitmapRecords) {
    std::vector<OldDib> dibs = OldDibs();
    for (const OldDib& dib : TrueColourDibs()) dibs.push_back(dib);
    for (const OldDib& dib : dibs) {
        DibTarget target(10, 10);
        ASSERT_TRUE(target.IsValid());
        const std::vector<uint8_t> bytes = StretchDibitsEmf(dib);
        HENHMETAFILE emf = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
        ASSERT_NE(emf, nullptr) << dib.name;
        const RECT rect{0, 0, 10, 10};
        PlayEnhMetaFile(target.Dc(), emf, &rect);
        DeleteEnhMetaFile(emf);
        ExpectGreenThenRed(target, dib.name);
    }
}

}  // namespace
