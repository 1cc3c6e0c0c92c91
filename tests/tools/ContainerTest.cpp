/*
 * Pins the container's byte layout: a 28-byte header, a table of folder offsets, then the folders
 * with their nested items. Tests build a tree through the references that the add calls return,
 * and Encode turns it into bytes. The later tests start from one small base container, apply a
 * tweak to it before encoding, and compare the result with the untouched bytes. This shows that
 * deliberately wrong fields can be written without disturbing the rest.
 */
#include <functional>

#include <gtest/gtest.h>

#include "TestBytes.h"
#include "docwriter/Container.h"

namespace {

using docwriter::Container;
using docwriter::Folder;
using docwriter::Item;
using docwriter::Key;
using testbytes::AsHex;
using testbytes::Canon;
using testbytes::Hex;
using testbytes::U32At;

const std::string kId1 = "d0d961cc2ff5d84f90a678a813ff9e07";
const std::string kId2 = "18e0972cc6264a4fb88456d19c68d2e3";

TEST(WriterContainer, HeaderCarriesIdentifierMagicVersionAndCount) {
    struct Case {
        docwriter::Guid identifier;
        std::string identifierHex;
    };
    const Case cases[] = {{docwriter::kIdentifier1, kId1}, {docwriter::kIdentifier2, kId2}};
    for (const Case& c : cases) {
        Container container(c.identifier);
        container.SetVersion(0x2030001);
        EXPECT_EQ(AsHex(container.Encode()), Canon(c.identifierHex + "5a454c32 01000302 00000000"));
    }
    // The version follows the 16-byte identifier and the 4-byte magic, hence offset 20.
    EXPECT_EQ(U32At(Container().Encode(), 20), 0x2040006u) << "default version";
}

TEST(WriterContainer, TableOffsetsCountFromTheEndOfTheTable) {
    Container container;
    // Folder 3 is added first, so it sits at offset 0 and takes 13 bytes: size, key, item header
    // and one data byte. Folder 1 therefore starts at 13, or 0x0d. Table order follows the folder
    // number, body order the order of adding.
    container.AddFolder(3).Data(Hex("aa"));
    container.AddFolder(1).Data(Hex("bbbb"));
    // Four entries: folders 0 and 2 absent; folder 3 comes first in the body.
    EXPECT_EQ(AsHex(container.Encode()),
              Canon(kId1 + "5a454c32 06000402 04000000"
                           "ffffffff 0d000000 ffffffff 00000000"
                           "09000000 03000000 01000080 aa"
                           "0a000000 01000000 02000080 bbbb"));
}

// Sizes leave out the header that carries them. The keyless sub-folder holds 4 + 9 bytes of keyed
// sub-folder and 4 + 2 of value, giving 19 or 0x13. The folder adds up to 4 (key) + 6 + 23 + 5 + 2
// = 40, or 0x28, so raw bytes count too.
TEST(WriterContainer, NestedItemsGetHeadersWithPayloadSizesAndKindBits) {
    Container container;
    Folder& folder = container.AddFolder(0);
    folder.Data(Hex("0102"));
    // This reference is used again after a child is added to it, so adding items must not move
    // existing ones.
    Item& keyless = folder.SubFolder();
    keyless.SubFolder(Key(2)).Data(Hex("03"));
    keyless.Value(Hex("aabb"));
    folder.Value(Hex("cc"));
    folder.Raw(Hex("eeee"));
    EXPECT_EQ(AsHex(container.Encode()),
              Canon(kId1 + "5a454c32 06000402 01000000 00000000"
                           "28000000 00000000"  // size counts key and items
                           "02000080 0102"      // data item
                           "13000040"           // keyless sub-folder
                           "09000000 02000000"  //   keyed sub-folder: key, then items
                           "01000080 03"        //     its data item
                           "02000000 aabb"      //   value
                           "01000000 cc"        // value
                           "eeee"));            // raw bytes, no header
}

TEST(WriterContainer, AddingAFolderNumberTwiceIsRefused) {
    Container container;
    container.AddFolder(2);
    EXPECT_THROW(container.AddFolder(2), std::invalid_argument);
    // The refused second call must leave the first folder in place.
    EXPECT_NE(container.FindFolder(2), nullptr);
    EXPECT_EQ(container.FindFolder(1), nullptr);
}

// Folder 1 holds a data item; folder 2 a keyless sub-folder with a data item.
struct Base {
    Container container;
    // These point into the container above, so they are valid only while this object lives, and a
    // copy of it would still point into the original.
    Folder* folder1;
    Folder* folder2;
    Item* data1;
    Item* keyless;
    Item* data2;
};

// The tweak runs after the tree is complete and before it is encoded, so an override can reach any
// part of it. The pointer to folder 1 must survive the adding of folder 2.
std::vector<std::uint8_t> EncodeBase(const std::function<void(Base&)>& tweak) {
    Base base;
    base.folder1 = &base.container.AddFolder(1);
    base.data1 = &base.folder1->Data(Hex("aabbcc"));
    base.folder2 = &base.container.AddFolder(2);
    base.keyless = &base.folder2->SubFolder();
    base.data2 = &base.keyless->Data(Hex("dd"));
    tweak(base);
    return base.container.Encode();
}

// The offsets in the override cases come from this layout. The body starts at 28 + 3 * 4 = 40.
// Folder 1 takes 15 bytes, so folder 2 has its size at 55, its key at 59, the keyless header at 63
// and the nested header at 67. The file is 72 bytes long.
TEST(WriterContainer, BaseLayoutOfTheOverrideCases) {
    EXPECT_EQ(AsHex(EncodeBase([](Base&) {})),
              Canon(kId1 + "5a454c32 06000402 03000000"
                           "ffffffff 00000000 0f000000"
                           "0b000000 01000000 03000080 aabbcc"
                           "0d000000 02000000 05000040 01000080 dd"));
}

struct OverrideCase {
    const char* name;
    std::function<void(Base&)> apply;
    std::size_t offset;
    std::uint32_t value;
};

// An override replaces the stored number and nothing that is derived from it. Giving folder 1 the
// size 2, for example, leaves its payload and the offset 15 of folder 2 unchanged.
TEST(WriterContainer, EachOverrideChangesExactlyItsOwnField) {
    const OverrideCase cases[] = {
        {"magic", [](Base& b) { b.container.SetMagic({'Z', 'E', 'L', '1'}); }, 16, 0x314C455A},
        {"count", [](Base& b) { b.container.OverrideCount(0x40000001); }, 24, 0x40000001},
        {"table entry 0", [](Base& b) { b.container.OverrideTableEntry(0, 0); }, 28, 0},
        {"table entry 2", [](Base& b) { b.container.OverrideTableEntry(2, 0x7FFFFFF0); }, 36,
         0x7FFFFFF0},
        {"folder size", [](Base& b) { b.folder1->OverrideSize(2); }, 40, 2},
        {"folder key", [](Base& b) { b.folder2->OverrideKey(Key(9)); }, 59, 9},
        {"data header", [](Base& b) { b.data1->OverrideHeader(0x80001000); }, 48, 0x80001000},
        {"sub-folder header", [](Base& b) { b.keyless->OverrideHeader(5); }, 63, 5},
        {"nested header", [](Base& b) { b.data2->OverrideHeader(0x40000001); }, 67, 0x40000001},
    };
    const std::vector<std::uint8_t> base = EncodeBase([](Base&) {});
    for (const OverrideCase& c : cases) {
        std::vector<std::uint8_t> expected = base;
        // Patches the base bytes in little-endian order, so 0x314C455A becomes 5a 45 4c 31, the
        // text ZEL1.
        for (int i = 0; i < 4; ++i)
            expected[c.offset + i] = static_cast<std::uint8_t>(c.value >> (8 * i));
        EXPECT_EQ(AsHex(EncodeBase(c.apply)), AsHex(expected)) << c.name;
    }
}

TEST(WriterContainer, TruncationCutsTheEncodedFile) {
    const std::vector<std::uint8_t> base = EncodeBase([](Base&) {});
    // Byte 30 falls inside the first table entry, so a cut need not respect field borders. A limit
    // beyond the 72 bytes adds no padding.
    EXPECT_EQ(EncodeBase([](Base& b) { b.container.Truncate(30); }), testbytes::Slice(base, 0, 30));
    EXPECT_EQ(EncodeBase([](Base& b) { b.container.Truncate(1000); }), base);
}

TEST(WriterContainer, TableGrowsForOverridesAndExtensionsWithAbsentEntries) {
    // Takes the number of entries from the count field, so it also checks that the count grows
    // along with the table.
    auto table = [](const std::vector<std::uint8_t>& bytes) {
        std::vector<std::uint32_t> entries(U32At(bytes, 24));
        for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = U32At(bytes, 28 + 4 * i);
        return entries;
    };
    using Table = std::vector<std::uint32_t>;
    const std::uint32_t absent = docwriter::kAbsentFolder;
    // Overriding entry 5 makes six entries, with 3 and 4 filled in as absent. The folder offsets
    // stay 0 and 15 because they count from the end of the table, wherever that is.
    EXPECT_EQ(table(EncodeBase([](Base& b) { b.container.OverrideTableEntry(5, 0); })),
              (Table{absent, 0, 15, absent, absent, 0}));
    EXPECT_EQ(table(EncodeBase([](Base& b) { b.container.ExtendTable(4); })),
              (Table{absent, 0, 15, absent}));
    // Asking for fewer entries than there are does not shrink the table.
    EXPECT_EQ(table(EncodeBase([](Base& b) { b.container.ExtendTable(1); })),
              (Table{absent, 0, 15}));
}

TEST(WriterContainer, FolderSizeCountsAKeyOfAnyLength) {
    Container container;
    // The size is 2 key bytes + 4 header bytes + 1 data byte = 7. The slice below starts at 32,
    // after the header and a table of one entry.
    container.AddFolder(0).OverrideKey(Hex("0102")).Data(Hex("ff"));
    std::vector<std::uint8_t> bytes = container.Encode();
    EXPECT_EQ(AsHex(testbytes::Slice(bytes, 32, bytes.size())), Canon("07000000 0102 01000080 ff"));
}

}  // namespace
