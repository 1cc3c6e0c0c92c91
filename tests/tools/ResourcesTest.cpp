/*
 * Pins the exact bytes that resource folders, info records and resource references take inside a
 * container. The folder tests encode a container with one folder and compare what follows the
 * first 32 bytes; the record tests call the encoders directly. AsHex and Canon bring both sides to
 * the same spacing, so the expected text can be grouped freely.
 */
#include "docwriter/Resources.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "TestBytes.h"

namespace {

using docwriter::Container;
using docwriter::ImageInfo;
using docwriter::LayeredResource;
using docwriter::MetaFileInfo;
using docwriter::ResourceRef;
using docwriter::StoredResource;
using testbytes::AsHex;
using testbytes::Canon;
using testbytes::Hex;

// Folder 0 of a one-folder container: everything after the header and the
// one-entry table.
template <class Resource>
std::string FolderHex(const Resource& resource) {
    Container container;
    AddResourceFolder(container, 0, resource);
    const std::vector<std::uint8_t> file = container.Encode();
    return AsHex(testbytes::Slice(file, 32, file.size()));
}

TEST(WriterResources, StoredFolderHoldsFormatSizeBytesThenInfo) {
    // The folder size counts what follows it, key included: 0x23 is 35, made of 4 for the key, 4 +
    // 11 for the data item and 4 + 12 for the sub-folder. In an item header the top byte 80 marks
    // data and 40 a keyless sub-folder; the rest is the length.
    StoredResource dib{docwriter::kFormatDib, Hex("aabbcc"), std::nullopt, ImageInfo{0xFF00FF, 7, 2},
                       std::nullopt};
    EXPECT_EQ(FolderHex(dib), Canon("23000000 00000000"     // size, key 0
                                    "0b000080 00000000 03000000 aabbcc"
                                    "0c000040"               // keyless info sub-folder
                                    "08000080 ff00ff00 07000000"));
    // The optional 9 is written as the size although there are no bytes. Without it, as in the
    // first resource, the true length 3 is written.
    StoredResource emf{docwriter::kFormatMetaFile, {}, 9, std::nullopt, MetaFileInfo{true, 1}};
    EXPECT_EQ(FolderHex(emf), Canon("19000000 00000000"
                                    "08000080 01000000 09000000"  // the size lies
                                    "05000040 01000080 01"));
}

TEST(WriterResources, LayeredFolderHoldsColourThenTheRawImage) {
    LayeredResource layered{0x123456, Hex("5653"), ImageInfo{-1, 100, 0}};
    EXPECT_EQ(FolderHex(layered), Canon("22000000 00000000"
                                        "08000080 06000000 56341200"
                                        "06000040 02000080 5653"   // the image's stream
                                        "04000040 00000080"));     // an empty info
}

TEST(WriterResources, InfoRecordsCanBeCutShort) {
    // The last number is how many fields to write: 1 keeps 5 and drops 6, and 0 gives an empty
    // record.
    EXPECT_EQ(AsHex(docwriter::EncodeImageInfo(ImageInfo{5, 6, 1})), Canon("05000000"));
    EXPECT_EQ(AsHex(docwriter::EncodeMetaFileInfo(MetaFileInfo{true, 0})), "");
    EXPECT_THROW(docwriter::EncodeImageInfo(ImageInfo{5, 6, 3}), std::invalid_argument);
    EXPECT_THROW(docwriter::EncodeMetaFileInfo(MetaFileInfo{true, -1}), std::invalid_argument);
}

TEST(WriterResources, ReferenceRecordsStoreTheFieldsOfTheirKind) {
    struct Case {
        const char* name;
        ResourceRef ref;
        const char* hex;
    };
    // The kind chooses the middle of the record: 1 stores the string with its length, 2 the two
    // numbers after it, 3 both, and the unknown kind neither. The kind itself, the last integer
    // and the last byte are written in each case.
    const Case cases[] = {
        {"external file", ResourceRef{1, "ab", 3, 4, -1, 2}, "01000000 02000000 6162 ffffffff 02"},
        {"document folder", ResourceRef{2, "ab", 3, 4, 0xFF, 0}, "02000000 03000000 04000000 ff000000 00"},
        {"other container", ResourceRef{3, "c", 3, -1, -2, 9},
         "03000000 01000000 63 03000000 ffffffff feffffff 09"},
        {"unknown kind", ResourceRef{9, "ab", 3, 4, 1, 1}, "09000000 01000000 01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AsHex(docwriter::EncodeResourceRef(c.ref)), Canon(c.hex));
    }
}

TEST(WriterResources, ReferenceRecordIsTheNextKeylessSubFolder) {
    Container container;
    docwriter::Folder& folder = container.AddFolder(0);
    AddResourceRef(folder, ResourceRef{2, "", 1, 2, 3, 4});
    const std::vector<std::uint8_t> file = container.Encode();
    EXPECT_EQ(AsHex(testbytes::Slice(file, 32, file.size())),
              Canon("1d000000 00000000 15000040 11000080"
                    "02000000 01000000 02000000 03000000 04"));
}

}  // namespace
