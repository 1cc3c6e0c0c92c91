/*
 * Checks the identity of a resource reference and how it is read from a record. The first tests
 * compare references built in memory, by hash, bucket and equality, and require equal references
 * to have equal hashes. The record tests write sub-folders into a container file, open it again
 * and read one reference from each sub-folder in turn. That order matters: a read must close its
 * record, whether it succeeds or throws, or the next one would start in the wrong place.
 */
#include "ZELResourceRef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResourceFixtures.h"
#include "TQFILE/TQFileException.h"
#include "TQFILE/ZELFile.h"
#include "ZELRecordReader.h"

using docwriter::ResourceRef;
using resource_test::ContainerFolder;
using resource_test::DocumentFolder;
using resource_test::ExternalFile;

namespace {

// The expected values follow from doubling the hash and adding the next byte, with integers taken
// low byte first. For document folder 7 the bytes 7, 0, 0, 0 give 56, the four 0xFF bytes of
// colour -1 bring it to 4721, and tolerance 0 doubles that to 9442. The index takes no part for
// this kind.
TEST(ZELResourceRef, HashFoldsTheBytesThatIdentifyTheResource) {
    struct Case {
        const char* name;
        ZELResourceRef id;
        uint32_t hash;
        int bucket;
    };
    const std::string highBytes(40, '\xE9');  // shifts bits out of the 32-bit hash
    // In the container case "a" is 97 and the folder's first byte makes it 2 x 97 + 1 = 195;
    // twelve zero bytes follow, and 195 x 4096 = 798720. In the last case the forty name bytes,
    // taken as unsigned, leave -233 modulo 2^32; the colour brings that to 89 and the tolerance to
    // 2 x 89 + 5 = 183.
    const Case cases[] = {
        {"document folder 7", DocumentFolder(7), 9442, 2},
        {"external a.wav", ExternalFile("a.wav"), 94306, 6},
        {"colour and tolerance are folded in", DocumentFolder(0, 0, 1), 1, 1},
        {"container: name, folder, index", ZELResourceRef(3, "a", 1, 0, 0, 0), 798720, 0},
        {"bytes above 127 and overflow", ZELResourceRef(1, highBytes.c_str(), -1, -1, -2, 5), 183, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.id.Hash(), c.hash);
        // Each expected bucket is the last decimal digit of its hash, as 6 for 94306.
        EXPECT_EQ(c.id.Bucket(), c.bucket);
    }
}

TEST(ZELResourceRef, EqualityComparesWhatEachKindUses) {
    struct Case {
        const char* name;
        ZELResourceRef a, b;
        bool equal;
    };
    const Case cases[] = {
        {"same folder", DocumentFolder(4), DocumentFolder(4), true},
        {"other folder", DocumentFolder(4), DocumentFolder(5), false},
        {"other tolerance", DocumentFolder(4, 0xFF, 0), DocumentFolder(4, 0xFF, 1), false},
        {"other colour", DocumentFolder(4, -1), DocumentFolder(4, -2), false},
        {"kind 2 ignores the name", ZELResourceRef(2, "x", 4), ZELResourceRef(2, "y", 4), true},
        {"kind 1 ignores the folder", ZELResourceRef(1, "a.wav", 1), ZELResourceRef(1, "a.wav", 2), true},
        {"kind 1 names are case-sensitive", ExternalFile("a.wav"), ExternalFile("A.wav"), false},
        {"kind 1 name is a prefix", ExternalFile("a.wav"), ExternalFile("a.wa"), false},
        {"kind 3 compares the index", ZELResourceRef(3, "c", 4, 1), ZELResourceRef(3, "c", 4, 2), false},
        {"kind 3 compares the name", ContainerFolder("c", 4), ContainerFolder("d", 4), false},
        {"kind 3 same", ZELResourceRef(3, "c", 4, 1), ZELResourceRef(3, "c", 4, 1), true},
        {"other kinds", ZELResourceRef(2, "", 4), ZELResourceRef(3, "", 4), false},
        {"unknown kinds compare the first three", ZELResourceRef(9, "a", 1), ZELResourceRef(9, "b", 2), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        // Asked both ways round, because a comparison that stopped at the shorter name could call
        // "a.wav" and "a.wa" equal in one direction only.
        EXPECT_EQ(c.b == c.a, c.equal);
        if (c.equal) {
            // Equal references with different hashes could land in different buckets and miss each
            // other. Unequal ones are not checked, since they may share a hash.
            EXPECT_EQ(c.a.Hash(), c.b.Hash());
        }
    }
}

struct Expected {
    int32_t kind;
    std::string name;
    int32_t folder, index, colour;
    uint8_t tolerance;
};

// Compares field by field instead of with ==, which ignores some fields, such as the name of kind
// 2.
void ExpectFields(const ZELResourceRef& id, const Expected& expected) {
    EXPECT_EQ(id.Kind, expected.kind);
    EXPECT_STREQ(id.Name.GetText(), expected.name.c_str());
    EXPECT_EQ(id.Folder, expected.folder);
    EXPECT_EQ(id.Index, expected.index);
    EXPECT_EQ(id.TransparentColour, expected.colour);
    EXPECT_EQ(id.Tolerance, expected.tolerance);
}

class ZELResourceRefRecord : public resource_test::ResourceTest {
protected:
    // Writes each record as a sub-folder of folder 1 and reads them back in
    // turn, as a scene reader would.
    std::vector<ZELResourceRef> ReadBack(const std::vector<std::vector<uint8_t>>& records) {
        docwriter::Container container;
        docwriter::Folder& folder = container.AddFolder(1);
        for (const auto& record : records) folder.SubFolder().Data(record);
        ZELCompileFile reader(new TQWin32File(Write("records.scr", container).c_str()));
        EXPECT_TRUE(reader.Open(false, false));
        // Folder 1 must be open before the reads, since the records are its sub-folders.
        ZELKeyedFolder open(reader, 1);
        std::vector<ZELResourceRef> ids(records.size());
        for (ZELResourceRef& id : ids) {
            id.Kind = -5;  // so that a field left unread shows
            id.Read(reader);
        }
        // The records were closed again: the next one is not there.
        EXPECT_THROW(ZELResourceRef().Read(reader), TQFileFolderNotFoundException);
        return ids;
    }
};

TEST_F(ZELResourceRefRecord, EachKindReadsTheFieldsItStores) {
    struct Case {
        const char* name;
        std::vector<uint8_t> record;
        Expected expected;
    };
    using docwriter::EncodeResourceRef;
    // Kind 1 keeps only the name and kind 2 only the numbers; what a kind does not store comes
    // back as "" or -1. Kinds 0 and 9 turn into kind 1 with an empty name but keep their colour
    // and tolerance. In a record that ends early the fields not reached take defaults: the sixteen
    // bytes of the last case hold kind 2, folder 7, index 1 and colour 0x10, so the tolerance is
    // 0.
    const Case cases[] = {
        {"external file", EncodeResourceRef(ResourceRef{1, "C:\\a.wav", 8, 9, 0x00FF00, 3}),
         {1, "C:\\a.wav", -1, -1, 0x00FF00, 3}},
        {"document folder", EncodeResourceRef(ResourceRef{2, "unused", 12, 4, -2, 7}),
         {2, "", 12, 4, -2, 7}},
        {"other container", EncodeResourceRef(ResourceRef{3, "x.act", 6, 2, -1, 0}),
         {3, "x.act", 6, 2, -1, 0}},
        {"unknown kind", EncodeResourceRef(ResourceRef{9, "ignored", 5, 5, 0x123456, 2}),
         {1, "", -1, -1, 0x123456, 2}},
        {"no resource", EncodeResourceRef(ResourceRef{0, "", 5, 5, -1, 0}), {1, "", -1, -1, -1, 0}},
        {"kind cut short", {0x02, 0x00}, {1, "", -1, -1, -1, 0}},
        {"empty record", {}, {1, "", -1, -1, -1, 0}},
        {"folder record cut after the folder", {2, 0, 0, 0, 7, 0, 0, 0}, {2, "", 7, -1, -1, 0}},
        {"tolerance missing", {2, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0, 0x10, 0, 0, 0},
         {2, "", 7, 1, 0x10, 0}},
    };
    std::vector<std::vector<uint8_t>> records;
    for (const Case& c : cases) records.push_back(c.record);
    // All records go into one file, so a short record that upset the reader's position would spoil
    // the cases after it.
    const std::vector<ZELResourceRef> ids = ReadBack(records);
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ExpectFields(ids[i], cases[i].expected);
    }
}

// Unlike a record that merely ends early, a name length that the record cannot satisfy is an error
// and not a default.
TEST_F(ZELResourceRefRecord, ANameLongerThanItsRecordEndsTheRecordAndClosesIt) {
    // Length 100 with two bytes behind it.
    const std::vector<uint8_t> lying = {1, 0, 0, 0, 100, 0, 0, 0, 'a', 'b'};
    const std::vector<uint8_t> good = docwriter::EncodeResourceRef(ResourceRef{2, "", 3, -1, -1, 0});
    docwriter::Container container;
    docwriter::Folder& folder = container.AddFolder(1);
    folder.SubFolder().Data(lying);
    folder.SubFolder().Data(good);
    ZELCompileFile reader(new TQWin32File(Write("records.scr", container).c_str()));
    ASSERT_TRUE(reader.Open(false, false));
    ZELKeyedFolder open(reader, 1);
    ZELResourceRef id;
    EXPECT_THROW(id.Read(reader), TQFileIncompleteReadException);
    // Succeeds only if the failed read closed its sub-folder and the reader moved on to the second
    // one. The same object is used again, so leftovers of the failed read would show too.
    id.Read(reader);
    ExpectFields(id, {2, "", 3, -1, -1, 0});
}

}  // namespace
