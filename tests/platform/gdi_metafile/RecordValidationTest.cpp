// Loading refuses metafiles whose headers lie; walks end at the first
// record that lies; single records are never read past their own size.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "MetafileBuilder.h"
#include "gdi/metafile/RecordTypes.h"

using namespace platform::gdi::metafile;
using metafile_test::DibTarget;
using metafile_test::EmfBuilder;
using metafile_test::WmfBuilder;

namespace {

// Checks the size rules of the metafile calls by building a well-formed metafile in memory,
// overwriting a header or record field with these two helpers and counting the records an
// enumeration then reports. A count of -1 means loading refused the bytes, while a small positive
// count means loading succeeded and the walk stopped early. The last tests skip loading and hand
// single records, in buffers of exactly their own size, to the record players. Offsets are in
// bytes from the start of the metafile and must lie inside the vector, since neither helper checks
// them.
void PutU32(std::vector<BYTE>& bytes, size_t offset, uint32_t value) { std::memcpy(&bytes[offset], &value, 4); }
void PutU16(std::vector<BYTE>& bytes, size_t offset, uint16_t value) { std::memcpy(&bytes[offset], &value, 2); }

// The enumeration carries a pointer to the caller's int in the LPARAM. Returning 1 keeps the walk
// going; a 0 would end it early and look like a rejected record.
int CountWmf(HDC, HANDLETABLE*, METARECORD*, int, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return 1;
}

int CountEmf(HDC, HANDLETABLE*, const ENHMETARECORD*, int, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return 1;
}

// Gives -1 for a refused load so that it can't be confused with a walk that found nothing. The end
// record is counted too.
int WmfRecords(const std::vector<BYTE>& bytes) {
    HMETAFILE wmf = SetMetaFileBitsEx(UINT(bytes.size()), bytes.data());
    if (!wmf) return -1;
    int count = 0;
    EnumMetaFile(nullptr, wmf, CountWmf, reinterpret_cast<LPARAM>(&count));
    DeleteMetaFile(wmf);
    return count;
}

int EmfRecords(const std::vector<BYTE>& bytes) {
    HENHMETAFILE emf = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
    if (!emf) return -1;
    int count = 0;
    EnumEnhMetaFile(nullptr, emf, CountEmf, &count, nullptr);
    DeleteEnhMetaFile(emf);
    return count;
}

// With the 9-word header and records of 4, 5 and 3 words this comes to 21 words, or 42 bytes,
// which is what the patched sizes below are measured against.
std::vector<BYTE> ThreeRecordWmf() {
    return WmfBuilder().Record(META_SETBKMODE, {TRANSPARENT}).Record(META_MOVETO, {1, 2}).Eof().Bytes();
}

TEST(WmfLoading, HeaderMustDescribeDataItHas) {
    EXPECT_EQ(WmfRecords(ThreeRecordWmf()), 3);

    std::vector<BYTE> headerSize = ThreeRecordWmf();
    // mtHeaderSize is the 16-bit field at byte 2, counted in words.
    PutU16(headerSize, 2, 8);
    EXPECT_EQ(WmfRecords(headerSize), -1) << "mtHeaderSize must be 9";

    std::vector<BYTE> longer = ThreeRecordWmf();
    // mtSize is the 32-bit word count at byte 6. One word more than the data holds, 22 against 21,
    // is the smallest overstatement possible.
    PutU32(longer, 6, uint32_t(longer.size() / 2 + 1));
    EXPECT_EQ(WmfRecords(longer), -1) << "mtSize beyond the data";

    // 0x80000010 words doubled wraps to 0x20 bytes in 32 bits.
    std::vector<BYTE> wrapping = ThreeRecordWmf();
    // The wrapped result, 32 bytes, is larger than the 18-byte header and smaller than the 42-byte
    // file, so a check done in 32 bits would accept it.
    PutU32(wrapping, 6, 0x80000010u);
    EXPECT_EQ(WmfRecords(wrapping), -1) << "mtSize x 2 must not wrap";

    std::vector<BYTE> tiny = ThreeRecordWmf();
    // 4 words are 8 bytes, fewer than the 18 the header itself takes.
    PutU32(tiny, 6, 4);
    EXPECT_EQ(WmfRecords(tiny), -1) << "mtSize smaller than the header";

    // 10 bytes can't hold the header, so the load has to fail before mtSize at byte 6 is read in
    // full. The next line pairs a plausible size with no data at all.
    EXPECT_EQ(SetMetaFileBitsEx(10, ThreeRecordWmf().data()), nullptr);
    EXPECT_EQ(SetMetaFileBitsEx(100, nullptr), nullptr);
}

TEST(WmfLoading, KeepsItsOwnCopyOfExactlyMtSizeWords) {
    std::vector<BYTE> bytes = ThreeRecordWmf();
    const std::vector<BYTE> original = bytes;
    bytes.resize(bytes.size() + 7, 0xAB);  // trailing bytes are not part of it
    HMETAFILE wmf = SetMetaFileBitsEx(UINT(bytes.size()), bytes.data());
    ASSERT_NE(wmf, nullptr);
    // Wiping the source after the load means the comparison below can pass only if the handle
    // holds its own copy.
    std::fill(bytes.begin(), bytes.end(), 0);
    // A null buffer asks for the size needed, which here leaves out the 7 trailing bytes.
    std::vector<BYTE> back(GetMetaFileBitsEx(wmf, 0, nullptr));
    EXPECT_EQ(GetMetaFileBitsEx(wmf, UINT(back.size() - 1), back.data()), 0u) << "buffer too small";
    EXPECT_EQ(GetMetaFileBitsEx(wmf, UINT(back.size()), back.data()), original.size());
    EXPECT_EQ(back, original);
    EXPECT_TRUE(DeleteMetaFile(wmf));
    EXPECT_FALSE(DeleteMetaFile(wmf)) << "a deleted handle is refused";
}

TEST(WmfWalk, EndsAtTheFirstRecordThatLies) {
    struct Case {
        const char* what;
        uint32_t rdSize;
        int records;
    };
    const Case cases[] = {
        {"rdSize 0 would never advance", 0, 1},
        {"rdSize 2 is shorter than a record header", 2, 1},
        {"rdSize past the end", 1000, 1},
        {"rdSize that fits", 5, 3},
    };
    // Loading still succeeds because the file header is honest; the lie is in the second record.
    // That record isn't counted, so a bad rdSize gives 1. The true size is 3 header words plus 2
    // parameters, 5, and then the end record makes 3.
    for (const Case& c : cases) {
        std::vector<BYTE> bytes =
            WmfBuilder().Record(META_SETBKMODE, {1}).RawRecord(c.rdSize, META_SETBKCOLOR, {0, 0}).Eof().Bytes();
        EXPECT_EQ(WmfRecords(bytes), c.records) << c.what;
    }
}

std::vector<BYTE> ThreeRecordEmf() {
    return EmfBuilder({0, 0, 9, 9}, {0, 0, 1000, 1000}).Record(EMR_SETBKMODE, {TRANSPARENT}).Bytes();
}

TEST(EmfLoading, HeaderMustDescribeDataItHas) {
    EXPECT_EQ(EmfRecords(ThreeRecordEmf()), 3);

    std::vector<BYTE> signature = ThreeRecordEmf();
    // Byte 40 holds the signature, dSignature.
    PutU32(signature, 40, 0x12345678);
    EXPECT_EQ(EmfRecords(signature), -1);

    std::vector<BYTE> notHeader = ThreeRecordEmf();
    PutU32(notHeader, 0, EMR_EOF);
    EXPECT_EQ(EmfRecords(notHeader), -1);

    // nBytes beyond the data and no EMR_EOF inside it: cut short.
    std::vector<BYTE> cut = ThreeRecordEmf();
    // Removes the 20-byte end record; nBytes, at byte 48, then claims those 20 bytes are still
    // there.
    cut.resize(cut.size() - 20);
    PutU32(cut, 48, uint32_t(cut.size() + 20));
    EXPECT_EQ(EmfRecords(cut), -1) << "nBytes beyond the data, records cut short";

    std::vector<BYTE> shortHeader = ThreeRecordEmf();
    // The header's fields take 88 bytes, so an nSize of 84 would leave the last of them outside
    // the record.
    PutU32(shortHeader, 4, 84);
    EXPECT_EQ(EmfRecords(shortHeader), -1) << "a header record too small for its fields";

    EXPECT_EQ(SetEnhMetaFileBits(80, ThreeRecordEmf().data()), nullptr);
}

// Some writers leave nBytes (and nRecords) above what they wrote; records
// that reach EMR_EOF inside the data are the whole metafile.
TEST(EmfLoading, AnOverstatedSizeIsHeldToTheRecordsThroughEof) {
    const std::vector<BYTE> whole = ThreeRecordEmf();
    std::vector<BYTE> overstated = whole;
    PutU32(overstated, 48, 192964);
    PutU32(overstated, 52, 2953);
    overstated.resize(overstated.size() + 8, 0xAB);  // bytes after EMR_EOF are not part of it
    HENHMETAFILE emf = SetEnhMetaFileBits(UINT(overstated.size()), overstated.data());
    ASSERT_NE(emf, nullptr);
    EXPECT_EQ(EmfRecords(overstated), 3);
    ENHMETAHEADER header{};
    ASSERT_GT(GetEnhMetaFileHeader(emf, sizeof header, &header), 0u);
    EXPECT_EQ(header.nBytes, whole.size()) << "the copy's header counts what it holds";
    // Taken from the overstated bytes, not from the original, so nRecords is expected to stay at
    // 2953: nBytes is the one field the load corrects.
    std::vector<BYTE> expected(overstated.begin(), overstated.begin() + whole.size());
    PutU32(expected, 48, uint32_t(whole.size()));
    std::vector<BYTE> back(GetEnhMetaFileBits(emf, 0, nullptr));
    ASSERT_EQ(back.size(), expected.size());
    GetEnhMetaFileBits(emf, UINT(back.size()), back.data());
    EXPECT_EQ(back, expected);
    EXPECT_TRUE(DeleteEnhMetaFile(emf));
}

TEST(EmfWalk, EndsAtTheFirstRecordThatLies) {
    struct Case {
        const char* what;
        uint32_t nSize;
        int records;
    };
    const Case cases[] = {
        {"nSize 0", 0, 1},
        {"nSize 4 is shorter than a record header", 4, 1},
        {"nSize not a multiple of 4", 14, 1},
        {"nSize past nBytes", 4000, 1},
        {"nSize that fits", 12, 3},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = ThreeRecordEmf();
        // The header record takes the first 88 bytes, and nSize follows the 4-byte type.
        PutU32(bytes, 88 + 4, c.nSize);  // the SETBKMODE record's nSize
        EXPECT_EQ(EmfRecords(bytes), c.records) << c.what;
    }
}

TEST(EmfWalk, RecordsAfterEofAndPastNBytesAreNotRead) {
    std::vector<BYTE> bytes = ThreeRecordEmf();
    // A record after EOF, inside the data but outside nBytes.
    const BYTE extra[12] = {18, 0, 0, 0, 12, 0, 0, 0, 1, 0, 0, 0};
    bytes.insert(bytes.end(), extra, extra + 12);
    EXPECT_EQ(EmfRecords(bytes), 3);
    PutU32(bytes, 48, uint32_t(bytes.size()));  // nBytes now covers it: EOF still ends the walk
    EXPECT_EQ(EmfRecords(bytes), 3);
}

TEST(EmfHeader, CopiesNoMoreThanTheStructureHolds) {
    std::vector<BYTE> bytes = ThreeRecordEmf();
    HENHMETAFILE emf = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
    ASSERT_NE(emf, nullptr);
    // With no buffer the call returns the size of the header.
    EXPECT_EQ(GetEnhMetaFileHeader(emf, 0, nullptr), 88u);
    // Asked for 100 bytes (a larger header's size) into an 88-byte structure.
    auto header = std::make_unique<ENHMETAHEADER>();
    EXPECT_EQ(GetEnhMetaFileHeader(emf, 100, header.get()), sizeof(ENHMETAHEADER));
    EXPECT_EQ(header->rclFrame.right, 1000);
    EXPECT_EQ(header->szlMillimeters.cx, 100);
    EXPECT_TRUE(DeleteEnhMetaFile(emf));
    // The deleted handle gives 0 even though the buffer is valid.
    EXPECT_EQ(GetEnhMetaFileHeader(emf, sizeof *header, header.get()), 0u);
}

// A record copied into a buffer of exactly its own size, as the colour-key
// and alpha filters make them; the sanitizer sees any read past it.
std::unique_ptr<BYTE[]> ExactCopy(const std::vector<uint32_t>& words, size_t bytes) {
    // The words must supply at least this many bytes. The caller below passes three words, 12
    // bytes, and for an nSize of 8 only the first two are copied.
    auto copy = std::make_unique<BYTE[]>(bytes);
    std::memcpy(copy.get(), words.data(), bytes);
    return copy;
}

TEST(SingleRecords, TooShortForTheirFieldsAreRefusedWithoutReadingPastThem) {
    DibTarget target(8, 8);
    ASSERT_TRUE(target.IsValid());
    HGDIOBJ table[4] = {};
    struct Case {
        DWORD type;
        uint32_t nSize;
    };
    // Each record claims (and is) 8 or 12 bytes: too short for its fields.
    const Case cases[] = {{EMR_CREATEPEN, 12},        {EMR_CREATEBRUSHINDIRECT, 12}, {EMR_SETBKCOLOR, 8},
                          {EMR_SELECTOBJECT, 8},      {EMR_EXTCREATEPEN, 12},         {EMR_EXTTEXTOUTW, 12},
                          {EMR_STRETCHDIBITS, 12},    {EMR_POLYGON16, 12},            {EMR_EXTCREATEFONTINDIRECTW, 12},
                          {EMR_MODIFYWORLDTRANSFORM, 12}, {EMR_EXTSELECTCLIPRGN, 12}, {EMR_BITBLT, 12}};
    for (const Case& c : cases) {
        auto record = ExactCopy({c.type, c.nSize, 1}, c.nSize);
        EXPECT_FALSE(PlayEnhMetaFileRecord(target.Dc(), reinterpret_cast<HANDLETABLE*>(table),
                                           reinterpret_cast<const ENHMETARECORD*>(record.get()), 4))
            << "record type " << c.type;
    }
    // Here the buffer is long enough at 12 bytes; the refusal must come from nSize 10 not being a
    // multiple of 4.
    auto unaligned = ExactCopy({EMR_SETBKMODE, 10, 1}, 12);
    EXPECT_FALSE(PlayEnhMetaFileRecord(target.Dc(), reinterpret_cast<HANDLETABLE*>(table),
                                       reinterpret_cast<const ENHMETARECORD*>(unaligned.get()), 4));
    for (HGDIOBJ object : table) EXPECT_EQ(object, nullptr) << "nothing was created";
}

TEST(SingleRecords, WmfTooShortForTheirFieldsAreRefused) {
    DibTarget target(8, 8);
    ASSERT_TRUE(target.IsValid());
    HGDIOBJ table[4] = {};
    // rdSize 4: the function and one word, whatever the function needs.
    for (WORD function : {META_SETBKCOLOR, META_CREATEPENINDIRECT, META_CREATEBRUSHINDIRECT, META_POLYGON,
                          META_EXTTEXTOUT, META_DIBSTRETCHBLT, META_CREATEFONTINDIRECT, META_RECTANGLE}) {
        // rdSize is 32 bits wide, so it fills two words, low word first.
        const uint16_t words[4] = {4, 0, function, 1};
        auto record = std::make_unique<BYTE[]>(8);
        std::memcpy(record.get(), words, 8);
        EXPECT_FALSE(PlayMetaFileRecord(target.Dc(), reinterpret_cast<HANDLETABLE*>(table),
                                        reinterpret_cast<const METARECORD*>(record.get()), 4))
            << std::hex << function;
    }
    for (HGDIOBJ object : table) EXPECT_EQ(object, nullptr);
}

TEST(SingleRecords, PolygonCountBeyondTheRecordIsRefused) {
    DibTarget target(8, 8);
    ASSERT_TRUE(target.IsValid());
    // Claims 1000 points but carries one.
    const uint16_t words[] = {6, 0, META_POLYGON, 1000, 1, 1};
    auto record = std::make_unique<BYTE[]>(sizeof words);
    std::memcpy(record.get(), words, sizeof words);
    EXPECT_FALSE(PlayMetaFileRecord(target.Dc(), nullptr, reinterpret_cast<const METARECORD*>(record.get()), 0));
}

}  // namespace
