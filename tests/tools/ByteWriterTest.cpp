/*
 * Pins the byte encoding of the writer's two building blocks, ByteWriter and Record. Chained calls
 * append fields, and the result is compared with hex text, so a change in width, byte order or
 * string prefix shows as a byte difference.
 */
#include <gtest/gtest.h>

#include "TestBytes.h"
#include "docwriter/ByteWriter.h"
#include "docwriter/Record.h"

namespace {

using docwriter::ByteWriter;
using testbytes::Hex;

TEST(ByteWriter, EncodesNumbersLittleEndianAndGuidsAsGiven) {
    ByteWriter w;
    w.U8(0xAB).U16(0x1234).U32(0x89ABCDEF).I32(-2).Append(std::string_view("ZE"));
    w.WriteGuid(docwriter::kIdentifier2);
    EXPECT_EQ(w.Bytes(), Hex("ab 3412 efcdab89 feffffff 5a45"
                             "18e0972cc6264a4fb88456d19c68d2e3"));
}

struct HeaderCase {
    std::uint32_t size;
    std::uint32_t flags;
    const char* expected;
};

TEST(ByteWriter, ItemHeaderPutsSizeInLow30BitsAndKeepsFlagBits) {
    // The low 30 bits hold the size and the top two the flags: 5 with the data bit gives
    // 0x80000005, stored as 05 00 00 80.
    const HeaderCase cases[] = {
        {5, docwriter::kDataItemBit, "05000080"},
        {3, docwriter::kKeylessBit, "03000040"},
        {0x3FFFFFFF, 0, "ffffff3f"},
        {0x40000007, 0, "07000000"},  // a size beyond 30 bits loses its high bits
        {1, 0xC0000000, "010000c0"},
    };
    for (const HeaderCase& c : cases) {
        ByteWriter w;
        w.ItemHeader(c.size, c.flags);
        EXPECT_EQ(w.Bytes(), Hex(c.expected)) << c.expected;
    }
}

TEST(ByteWriter, PatchU32OverwritesInPlaceAndRefusesOutsideTheBuffer) {
    ByteWriter w;
    w.U32(0).U8(9);
    // The buffer holds 5 bytes, so offset 1 is the last where four fit; offset 2 would need a
    // sixth byte and must throw, not grow the buffer.
    w.PatchU32(1, 0x04030201);
    EXPECT_EQ(w.Bytes(), Hex("00 01020304"));
    EXPECT_THROW(w.PatchU32(2, 0), std::out_of_range);
    EXPECT_THROW(w.PatchU32(99, 0), std::out_of_range);
}

TEST(WriterRecord, EncodesFieldsWithStringsAsLengthAndBytes) {
    docwriter::Record r;
    r.Bool(true).Bool(false).U8(7).I32(-1).U32(0x10).String("abc").String("").Raw(Hex("ee"));
    EXPECT_EQ(r.Bytes(), Hex("01 00 07 ffffffff 10000000 03000000616263 00000000 ee"));
}

}  // namespace
