// Resources stored in folders of the document's own container.
#include "ZELResourceManager.h"

#include <gtest/gtest.h>

#include "AllocationProbe.h"
#include "ResourceFixtures.h"
#include "ZELResourceFormat.h"
#include "docwriter/ByteWriter.h"
#include "docwriter/Embed.h"

using docwriter::Container;
using docwriter::StoredResource;
using resource_test::Bytes;
using resource_test::DataOf;
using resource_test::DocumentFolder;
using resource_test::PackedDib;
using resource_test::ResourceTest;
using resource_test::Wave;

namespace {

// Adds nothing to the fixture but a suite name. Each test gets a fresh folder, log and manager, so
// read counts and resource counts start from zero.
class DocumentResources : public ResourceTest {};

TEST_F(DocumentResources, AFolderLoadsItsBytesFormatAndSize) {
    Container container;
    AddResourceFolder(container, 6, Wave(Bytes(100)));
    UseDocument(container);

    ASSERT_TRUE(manager.AddRef(DocumentFolder(6)));
    EXPECT_EQ(manager.GetFormat(DocumentFolder(6)), kZELFormatWave);
    EXPECT_EQ(manager.GetSize(DocumentFolder(6)), 100);
    EXPECT_EQ(DataOf(manager, DocumentFolder(6)), Bytes(100));
    // A wave carries no colour, and -1 stands for none.
    EXPECT_EQ(manager.GetTransparentColour(DocumentFolder(6)), -1);
    EXPECT_FALSE(manager.IsEnhancedMetafile(DocumentFolder(6)));
}

TEST_F(DocumentResources, GetDataStaysInsideTheBlock) {
    Container container;
    AddResourceFolder(container, 6, Wave(Bytes(100)));
    UseDocument(container);
    const ZELResourceRef id = DocumentFolder(6);
    ASSERT_TRUE(manager.AddRef(id));
    void* start = nullptr;
    ASSERT_EQ(manager.GetData(id, &start), 100);

    struct Case {
        int32_t offset, size, count;
    };
    // The count is the smaller of the size asked for and what is left after the offset, and a
    // negative size asks for all that is left. Offset 95 with size 30 gives 100 - 95 = 5, and
    // offset 10 with size -7 gives 90. An offset below 0 or at 100 and beyond gives 0.
    const Case cases[] = {
        {10, -1, 90}, {0, 100, 100}, {0, 30, 30}, {95, 30, 5},  {99, -1, 1},
        {100, -1, 0}, {100, 1, 0},   {500, 4, 0}, {-1, 4, 0},   {10, -7, 90},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " size " << c.size);
        void* data = &start;  // a value that shows whether it was set
        EXPECT_EQ(manager.GetData(id, &data, c.offset, c.size), c.count);
        // The pointer depends on the offset alone: with offset 0 and size 0 it is set although the
        // count is 0, and with an offset outside the block it is left as it was.
        const bool inside = c.offset >= 0 && c.offset < 100;
        EXPECT_EQ(data, inside ? static_cast<uint8_t*>(start) + c.offset : static_cast<void*>(&start));
    }
}

TEST_F(DocumentResources, UnknownIdsHaveNothing) {
    const ZELResourceRef id = DocumentFolder(3);
    // The pointer starts out holding its own address, a value that shows whether GetData wrote to
    // it.
    void* data = &data;
    EXPECT_EQ(manager.GetData(id, &data, 0, -1), 0);
    EXPECT_EQ(data, &data);
    EXPECT_EQ(manager.GetSize(id), 0);
    EXPECT_EQ(manager.GetFormat(id), kZELFormatNotLoadable);
    EXPECT_EQ(manager.GetTransparentColour(id), -1);
    EXPECT_FALSE(manager.IsEnhancedMetafile(id));
    manager.Release(id);  // nothing to release
    // Asking about an unknown id, or releasing it, must not create an entry for it.
    EXPECT_EQ(manager.GetResourceCount(), 0);
}

TEST_F(DocumentResources, OneIdIsReadOnceAndShared) {
    Container container;
    AddResourceFolder(container, 6, Wave(Bytes(64)));
    UseDocument(container);

    ASSERT_TRUE(manager.AddRef(DocumentFolder(6)));
    // The number of reads for one load is measured, not fixed, because it depends on how the
    // container is parsed.
    const int readsForOneLoad = log.reads;
    void* first = nullptr;
    manager.GetData(DocumentFolder(6), &first);

    // Another record naming the same resource, and a release and re-add.
    ASSERT_TRUE(manager.AddRef(DocumentFolder(6)));
    manager.Release(DocumentFolder(6));
    manager.Release(DocumentFolder(6));
    // Both references are gone by now, but the block is kept, so this takes no read and hands out
    // the same address as before.
    ASSERT_TRUE(manager.AddRef(DocumentFolder(6)));
    EXPECT_EQ(log.reads, readsForOneLoad);
    void* again = nullptr;
    manager.GetData(DocumentFolder(6), &again);
    EXPECT_EQ(again, first);
    EXPECT_EQ(manager.GetResourceCount(), 1);

    // The same folder keyed out differently is a resource of its own.
    ASSERT_TRUE(manager.AddRef(DocumentFolder(6, -1, 4)));
    // A tolerance of 4 in place of 0 makes a different id, so the folder's bytes are read a second
    // time from the container that is already open.
    EXPECT_GT(log.reads, readsForOneLoad);
    EXPECT_EQ(manager.GetResourceCount(), 2);
    // The document's container was opened once for both.
    EXPECT_EQ(log.Created(File("doc.scr")), 1);
}

TEST_F(DocumentResources, InfoSubFoldersGiveColourAndMetafileKind) {
    Container container;
    // Bitmaps need a real DIB here because their header is checked against the data when they
    // load. The metafiles below get by with filler bytes.
    StoredResource dib = resource_test::Stored(kZELFormatDib, PackedDib(2, 2, 2));
    dib.imageInfo = resource_test::ImageInfo(0x00FF00FF);
    AddResourceFolder(container, 6, dib);
    StoredResource emf = resource_test::Stored(kZELFormatMetaFile, Bytes(20));
    emf.metaFileInfo = resource_test::MetaFileInfo(true);
    AddResourceFolder(container, 7, emf);
    AddResourceFolder(container, 8, resource_test::Stored(kZELFormatDib, PackedDib(2, 2, 2)));
    AddResourceFolder(container, 9, resource_test::Stored(kZELFormatMetaFile, Bytes(20)));
    StoredResource shortInfo = resource_test::Stored(kZELFormatMetaFile, Bytes(20));
    // The enhanced flag is set, but a field count of 0 means that it is not taken from the info,
    // so folder 10 is expected to be a plain metafile.
    shortInfo.metaFileInfo = resource_test::MetaFileInfo(true, 0);
    AddResourceFolder(container, 10, shortInfo);
    UseDocument(container);

    struct Case {
        int32_t folder, format, colour;
        bool enhanced;
    };
    // Folders 8 to 10 have no info, or an empty one: the info's defaults.
    const Case cases[] = {{6, kZELFormatDib, 0x00FF00FF, false},
                          {7, kZELFormatMetaFile, -1, true},
                          {8, kZELFormatDib, -1, false},
                          {9, kZELFormatMetaFile, -1, false},
                          {10, kZELFormatMetaFile, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        ASSERT_TRUE(manager.AddRef(DocumentFolder(c.folder)));
        EXPECT_EQ(manager.GetFormat(DocumentFolder(c.folder)), c.format);
        EXPECT_EQ(manager.GetTransparentColour(DocumentFolder(c.folder)), c.colour);
        EXPECT_EQ(manager.IsEnhancedMetafile(DocumentFolder(c.folder)), c.enhanced);
    }
}

// A 2 x 1 one-bit bitmap, pixels 1 then 0, with a two-colour table: in
// the old 12-byte core header (16-bit sizes, 3-byte colours) or the 16-byte
// OS/2 2.x one (32-bit sizes, 4-byte colours), and as the info header the
// loader keeps for both.
std::vector<uint8_t> CoreDib() {
    // The header is 4 + 4 * 2 = 12 bytes, followed by two 3-byte colours and one row. Two one-bit
    // pixels fill the top bits of the first byte, 0x80 for 1 then 0, and the row is padded to 4
    // bytes, 22 bytes in all.
    docwriter::ByteWriter dib;
    dib.U32(12).U16(2).U16(1).U16(1).U16(1);
    dib.Append(std::vector<uint8_t>{1, 2, 3, 4, 5, 6});
    return dib.U32(0x80).Take();
}

std::vector<uint8_t> ShortOs2Dib() {
    docwriter::ByteWriter dib;
    dib.U32(16).U32(2).U32(1).U16(1).U16(1);
    // The fourth byte of each colour is filled with 0xEE to show that the loader clears it: the
    // info form expects 0 there.
    dib.Append(std::vector<uint8_t>{1, 2, 3, 0xEE, 4, 5, 6, 0xEE});
    return dib.U32(0x80).Take();
}

// The form both old headers are turned into: 40 bytes of header, two 4-byte colours and the same
// 4-byte row, 52 bytes in all.
std::vector<uint8_t> InfoDib() {
    docwriter::ByteWriter dib;
    dib.U32(40).I32(2).I32(1).U16(1).U16(1).U32(0).U32(0).I32(0).I32(0).U32(0).U32(0);
    dib.Append(std::vector<uint8_t>{1, 2, 3, 0, 4, 5, 6, 0});
    return dib.U32(0x80).Take();
}

TEST_F(DocumentResources, BitmapsWithAnOldHeaderAreKeptInTheInfoForm) {
    Container container;
    AddResourceFolder(container, 6, resource_test::Stored(kZELFormatDib, CoreDib()));
    AddResourceFolder(container, 7, resource_test::Stored(kZELFormatDib, ShortOs2Dib()));
    std::vector<uint8_t> cutTable = CoreDib();
    // Two colours of 3 bytes need 6 bytes after the header, and this leaves 5.
    cutTable.resize(12 + 5);
    AddResourceFolder(container, 8, resource_test::Stored(kZELFormatDib, cutTable));
    std::vector<uint8_t> sixteenBits = CoreDib();
    // Byte 10 is the low byte of the bit count, after the header size (4 bytes), width, height and
    // planes (2 bytes each).
    sixteenBits[10] = 16;
    AddResourceFolder(container, 9, resource_test::Stored(kZELFormatDib, sixteenBits));
    UseDocument(container);

    for (int32_t folder : {6, 7}) {
        SCOPED_TRACE(folder);
        ASSERT_TRUE(manager.AddRef(DocumentFolder(folder)));
        EXPECT_EQ(DataOf(manager, DocumentFolder(folder)), InfoDib());
        // The size is that of the converted bitmap, 52 bytes, and not the 22 or 28 stored in the
        // folder.
        EXPECT_EQ(manager.GetSize(DocumentFolder(folder)), int32_t(InfoDib().size()));
    }
    // A table that does not fit, and a depth the core header does not have.
    EXPECT_FALSE(manager.AddRef(DocumentFolder(8)));
    EXPECT_FALSE(manager.AddRef(DocumentFolder(9)));
}

TEST_F(DocumentResources, FoldersThatCannotBeUsedDoNotLoad) {
    Container container;
    StoredResource tooLarge = Wave(Bytes(100));
    // One byte more than the folder holds, the smallest excess that must be refused.
    tooLarge.declaredSize = 101;
    AddResourceFolder(container, 6, tooLarge);
    StoredResource huge = Wave(Bytes(16));
    // Close to 4 GB as an unsigned size and -16 as a signed one, so a check that mixes the two
    // could let it through.
    huge.declaredSize = 0xFFFFFFF0;
    AddResourceFolder(container, 7, huge);
    container.AddFolder(8).Data({2, 0, 0, 0, 4, 0});  // size cut short
    container.AddFolder(9).Data({2, 0});              // format cut short
    container.AddFolder(10);                          // no data item
    docwriter::LayeredResource layered;
    // Filler in place of a layered image, so decoding it has to fail.
    layered.image = Bytes(80);
    AddResourceFolder(container, 11, layered);
    // The header claims 40 rows of 8 bytes, 320 bytes, but only two rows, 16 bytes, follow it.
    AddResourceFolder(container, 12, resource_test::Stored(kZELFormatDib, PackedDib(2, 2, 40)));
    UseDocument(container);

    // 5 and 13 do not exist; -1 names no folder.
    for (int32_t folder : {6, 7, 8, 9, 10, 11, 12, 5, 13, -1}) {
        SCOPED_TRACE(folder);
        // Reset right before the load so that the largest array seen belongs to this folder and
        // not to the set-up or an earlier one. The probe watches new[], and a buffer made for
        // folder 7's declared size would go far past the limit of 1 MiB.
        resource_test::ResetLargestArrayAllocation();
        EXPECT_FALSE(manager.AddRef(DocumentFolder(folder)));
        // Nothing is allocated for a size the folder cannot hold.
        EXPECT_LT(resource_test::LargestArrayAllocation(), 1u << 20);
        EXPECT_EQ(manager.GetSize(DocumentFolder(folder)), 0);
        EXPECT_EQ(manager.GetFormat(DocumentFolder(folder)), kZELFormatNotLoadable);
        void* data = nullptr;
        EXPECT_EQ(manager.GetData(DocumentFolder(folder), &data, 0, -1), 0);
        EXPECT_EQ(data, nullptr);
    }
}

TEST_F(DocumentResources, AFolderThatFailsPartWayLeavesTheContainerUsable) {
    Container container;
    // The info sub-folder holds an item that runs past its end, which makes
    // opening it fail with a corrupt-file error.
    docwriter::Folder& wave = AddResourceFolder(container, 6, Wave(Bytes(10)));
    // The item's header claims 50 bytes where one is stored.
    wave.SubFolder().Data({1}).OverrideHeader(docwriter::kDataItemBit | 50);
    // The bitmap itself is good, so this load gets as far as the info sub-folder before it fails.
    // What was read until then must be dropped, and the next line of checks expects a size of 0.
    docwriter::Folder& dib = AddResourceFolder(container, 7, resource_test::Stored(kZELFormatDib, PackedDib(1, 1, 1)));
    dib.SubFolder().Data({1}).OverrideHeader(docwriter::kDataItemBit | 50);
    AddResourceFolder(container, 8, Wave(Bytes(30)));
    UseDocument(container);

    EXPECT_TRUE(manager.AddRef(DocumentFolder(6)));  // a wave has no info to read
    EXPECT_FALSE(manager.AddRef(DocumentFolder(7)));
    EXPECT_EQ(manager.GetSize(DocumentFolder(7)), 0);
    // Still not half-loaded on the second try.
    EXPECT_FALSE(manager.AddRef(DocumentFolder(7)));
    // Folder 8 can be found only if the failed loads left the container at a place from which
    // other folders can still be opened.
    ASSERT_TRUE(manager.AddRef(DocumentFolder(8)));
    EXPECT_EQ(DataOf(manager, DocumentFolder(8)), Bytes(30));
}

TEST_F(DocumentResources, ADocumentBehindAPlayerIsReadThroughItsWindow) {
    Container container;
    AddResourceFolder(container, 6, Wave(Bytes(48)));
    const std::vector<uint8_t> document = container.Encode();
    const std::string path = Write("player.exe", docwriter::Embed(Bytes(1000, 0x55), document));
    // The document starts after the 1000 filler bytes that stand for the player, and offsets
    // inside the container count from there. The other tests pass 0 and -1 to use the whole file.
    manager.SetDocumentFile(path.c_str(), 1000, int32_t(document.size()));

    ASSERT_TRUE(manager.AddRef(DocumentFolder(6)));
    EXPECT_EQ(DataOf(manager, DocumentFolder(6)), Bytes(48));
    EXPECT_STREQ(manager.GetDocumentPath().GetText(), path.c_str());
    EXPECT_EQ(manager.GetDocumentOffset(), 1000);
    EXPECT_EQ(manager.GetDocumentSize(), int32_t(document.size()));
}

TEST_F(DocumentResources, AMissingDocumentFailsUntilItExists) {
    manager.SetDocumentFile(File("later.scr").c_str(), 0, -1);
    EXPECT_FALSE(manager.AddRef(DocumentFolder(6)));
    Container container;
    AddResourceFolder(container, 6, Wave(Bytes(8)));
    // Written without telling the manager again, so the next AddRef has to try the same path anew
    // and not rely on the earlier failure.
    Write("later.scr", container);
    ASSERT_TRUE(manager.AddRef(DocumentFolder(6)));
    EXPECT_EQ(manager.GetSize(DocumentFolder(6)), 8);
}

TEST_F(DocumentResources, KindZeroNamesNoResource) {
    EXPECT_FALSE(manager.AddRef(ZELResourceRef()));
    // A kind the manager does not know is refused even when a file name and a folder come with it.
    EXPECT_FALSE(manager.AddRef(ZELResourceRef(9, "a.wav", 1)));
}

}  // namespace
