/*
 * Checks what can be read once a folder is open: its data, its sub-folders, strings, values and
 * seeks. A folder is a row of items, and its data is the first data item among them, while
 * sub-folders are found by a search that moves forward through the row. Opening a sub-folder puts
 * it on top of the open folders, reads go to the topmost one, and closing it brings back the
 * parent with its own positions. Damaged item sizes must end in an exception and not in bytes from
 * a neighbouring item. Most folder cases run both buffered and direct, and both must give the same
 * results.
 */
#include "ContainerTest.h"
#include "TQFILE/ZELPartialWin32File.h"
#include "TempDir.h"

namespace {

using namespace fixture;

// Every reading case runs on a folder opened through the read-ahead buffer
// and on one opened without it.
class FolderRead : public ContainerTest, public ::testing::WithParamInterface<bool> {
protected:
    // Puts the items in folder 1 behind an absent folder 0, and opens it in the mode under test.
    void Open(const Bytes& items) {
        ASSERT_TRUE(Load(ContainerOf({std::nullopt, items})));
        OpenFolder(1, GetParam());
    }
};

// The data item here belongs to the sub-folder, so the outer folder reports size 0.
TEST_P(FolderRead, FolderWithoutDataHasNothingToRead) {
    Open(Keyless(Data(U32(5))));
    EXPECT_EQ(DataSize(), 0u);
    EXPECT_THROW(ReadU32(), TQFileIncompleteReadException);
}

TEST_P(FolderRead, ShortReadRaisesAndConsumesWhatWasThere) {
    Open(Data(Bytes().U32(0x01020304).Text("xy")));
    EXPECT_EQ(DataSize(), 6u);
    EXPECT_EQ(ReadU32(), 0x01020304u);
    // Two bytes are left when four are asked for. They are used up although the read raises, so
    // the single-byte read below finds nothing either.
    EXPECT_THROW(ReadU32(), TQFileIncompleteReadException);
    char byte = 0;
    EXPECT_THROW(m_container->Read(&byte, 1), TQFileIncompleteReadException);
    uint32_t read = 7;
    // ReadSome() reports a short count where Read() raises. The 7 set before shows that the count
    // is really written.
    m_container->ReadSome(&byte, 1, read);
    EXPECT_EQ(read, 0u);
}

TEST_P(FolderRead, DataItemAfterSubFoldersIsFound) {
    Open(Bytes().Add(Keyless(Data(U32(1)))).Add(Keyed(9, Data(U32(2)))).Add(Data(U32(3))));
    EXPECT_EQ(ReadU32(), 3u);
}

// The second data item is not joined to the first: after 4 bytes the data is at its end.
TEST_P(FolderRead, FirstDataItemIsTheFoldersData) {
    Open(Bytes().Add(Data(U32(1))).Add(Data(U32(2))));
    EXPECT_EQ(ReadU32(), 1u);
    EXPECT_THROW(ReadU32(), TQFileIncompleteReadException);
}

// Each search starts behind the sub-folder opened last, and closing that one does not rewind it.
// The data position is separate, so the folder's own 100 is still unread at the end.
TEST_P(FolderRead, KeylessSubFoldersComeInTurn) {
    Open(Bytes()
             .Add(Data(U32(100)))
             .Add(Keyless(Data(U32(1))))
             .Add(Keyless(Data(U32(2))))
             .Add(Keyless(Data(U32(3)))));
    for (uint32_t expected = 1; expected <= 3; ++expected) {
        OpenNextSub(GetParam());
        EXPECT_EQ(ReadU32(), expected);
        EXPECT_TRUE(m_container->CloseFolder());
    }
    EXPECT_THROW(OpenNextSub(GetParam()), TQFileFolderNotFoundException);
    EXPECT_EQ(ReadU32(), 100u);  // the folder itself stayed open
}

TEST_P(FolderRead, KeyedSubFolderSkipsOtherKeys) {
    Open(Bytes()
             .Add(Keyed(1, Data(U32(10))))
             .Add(Keyless(Data(U32(99))))
             .Add(Keyed(2, Data(U32(20))))
             .Add(Keyed(4, Data(U32(40)))));
    // The search for key 2 passes key 1 and the keyless item, and neither can be found again by a
    // later search.
    OpenSub(2, GetParam());
    EXPECT_EQ(ReadU32(), 20u);
    m_container->CloseFolder();
    OpenSub(4, GetParam());
    EXPECT_EQ(ReadU32(), 40u);
    m_container->CloseFolder();
    // The search goes on from where the last one stopped.
    EXPECT_THROW(OpenSub(1, GetParam()), TQFileFolderNotFoundException);
}

TEST_P(FolderRead, CloseFolderClosesOnlyTheInnermost) {
    Open(Bytes().Add(Data(U32(1))).Add(Keyed(5, Bytes().Add(Data(U32(2))).Add(Keyless(Data(U32(3)))))));
    OpenSub(5, GetParam());
    OpenNextSub(GetParam());
    EXPECT_EQ(ReadU32(), 3u);
    EXPECT_TRUE(m_container->CloseFolder());
    // Each level keeps its own read position, so the parent's data is read from its start after
    // the inner folder is closed.
    EXPECT_EQ(ReadU32(), 2u);
    EXPECT_TRUE(m_container->CloseFolder());
    EXPECT_EQ(ReadU32(), 1u);
    EXPECT_TRUE(m_container->CloseFolder());
    // With no folder left, CloseFolder() returns false and reading raises.
    EXPECT_FALSE(m_container->CloseFolder());
    EXPECT_THROW(ReadU32(), TQFileIncompleteReadException);
}

TEST_P(FolderRead, ItemRunningPastItsFolderIsCorrupt) {
    // The keyless item claims 100 bytes inside a folder that has far fewer.
    Bytes items = RawItem(kKeylessBit | 100, Data(U32(1))).Add(Data(U32(2)));
    ASSERT_TRUE(Load(ContainerOf({std::nullopt, items})));
    // The damage shows on opening, because the search for the data item has to step over the bad
    // item first.
    EXPECT_THROW(OpenFolder(1, GetParam()), TQFileCorruptFileException);
}

TEST_P(FolderRead, DataItemLargerThanItsFolderIsCorrupt) {
    // 0x3FFFFFFF is the largest size that fits below the two flag bits, while only 4 bytes follow.
    Bytes items = RawItem(kDataBit | 0x3FFFFFFF, U32(1));
    ASSERT_TRUE(Load(ContainerOf({std::nullopt, items})));
    EXPECT_THROW(OpenFolder(1, GetParam()), TQFileCorruptFileException);
}

TEST_P(FolderRead, KeyedSubFolderSmallerThanItsKeyIsCorrupt) {
    // The data item stands first, so the folder opens. The 2-byte item is met only by the search
    // for key 5, which must raise and not step over it to the good sub-folder behind.
    Open(Bytes().Add(Data(U32(1))).Add(RawItem(2, Bytes{0x05, 0x00})).Add(Keyed(5, Data(U32(2)))));
    EXPECT_THROW(OpenSub(5, GetParam()), TQFileCorruptFileException);
}

// An oversized item ends the search for sub-folders as if there were no more, whereas the search
// for data on opening reports the same damage as corrupt.
TEST_P(FolderRead, SubFolderRunningPastItsFolderIsNotFound) {
    Open(Bytes().Add(Data(U32(1))).Add(RawItem(kKeylessBit | 1000, Data(U32(2)))));
    EXPECT_THROW(OpenNextSub(GetParam()), TQFileFolderNotFoundException);
}

TEST_P(FolderRead, SubFolderDataCannotReachIntoTheNextItem) {
    // The sub-folder has 8 bytes: an item header and 4 bytes of data. The header claims 8, and the
    // other 4 would come from the header of the next item outside.
    Open(Bytes().Add(Keyless(RawItem(kDataBit | 8, U32(1)))).Add(Data(U32(2))));
    EXPECT_THROW(OpenNextSub(GetParam()), TQFileCorruptFileException);
}

INSTANTIATE_TEST_SUITE_P(Buffering, FolderRead, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Buffered" : "Direct"; });

struct StringCase {
    const char* name;
    Bytes data;
    bool raises;
    const char* text;
    friend std::ostream& operator<<(std::ostream& out, const StringCase& c) { return out << c.name; }
};

class ReadStringCase : public ContainerTest, public ::testing::WithParamInterface<StringCase> {};

TEST_P(ReadStringCase, ReadsLengthThenBytes) {
    ASSERT_TRUE(Load(ContainerOf({Data(GetParam().data)})));
    OpenFolder(0);
    TQString text("old");
    if (GetParam().raises) {
        EXPECT_THROW(ReadString(*m_container, text), TQFileIncompleteReadException);
        // A string that cannot be read whole leaves the target as it was.
        EXPECT_STREQ(text.GetText(), "old");
    } else {
        ReadString(*m_container, text);
        EXPECT_STREQ(text.GetText(), GetParam().text);
    }
}

// Too few bytes for the length itself give an empty string without an exception; a length beyond
// the data raises. A zero byte inside the string ends the text there.
INSTANTIATE_TEST_SUITE_P(
    Strings, ReadStringCase,
    ::testing::Values(StringCase{"Empty", U32(0), false, ""},
                      StringCase{"Abc", Bytes().String("abc"), false, "abc"},
                      StringCase{"MissingLength", Bytes{1, 2}, false, ""},
                      StringCase{"CutAtZero", Bytes().U32(5).Text("ab").Fill(1, 0).Text("cd"),
                                 false, "ab"},
                      StringCase{"LongerThanData", Bytes().U32(10).Text("abcd"), true, ""},
                      // Nothing may be allocated for a length like this.
                      StringCase{"HugeLength", Bytes().U32(0xFFFFFFFF).Text("abcd"), true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty string still takes its 4 length bytes, and the next one starts right behind them.
TEST_F(ContainerTest, StringsFollowEachOther) {
    ASSERT_TRUE(Load(ContainerOf({Data(Bytes().String("one").String("").String("three"))})));
    OpenFolder(0);
    for (const char* expected : {"one", "", "three"}) {
        TQString text;
        ReadString(*m_container, text);
        EXPECT_STREQ(text.GetText(), expected);
    }
}

// Only items without a flag bit count as values, so the data item and the keyless 12 are passed
// over. The rest of a longer item is ignored, and ReadFirstValue() starts again from the front.
TEST_F(ContainerTest, ValuesAreTheFirstBytesOfPlainItems) {
    Bytes items = Bytes()
                      .Add(Data(U32(1)))
                      .Add(Item(0, U32(11).U32(0xAAAA)))
                      .Add(Keyless(U32(12)))
                      .Add(Item(0, U32(13)));
    ASSERT_TRUE(Load(ContainerOf({items})));
    OpenFolder(0);
    uint32_t value = 0;
    EXPECT_TRUE(m_container->ReadFirstValue(&value, 4));
    EXPECT_EQ(value, 11u);
    EXPECT_TRUE(m_container->ReadNextValue(&value, 4));
    EXPECT_EQ(value, 13u);
    EXPECT_FALSE(m_container->ReadNextValue(&value, 4));
    EXPECT_TRUE(m_container->ReadFirstValue(&value, 4));
    EXPECT_EQ(value, 11u);
}

TEST_F(ContainerTest, SeekDataStaysInsideTheData) {
    ASSERT_TRUE(Load(ContainerOf({Data(Bytes{10, 11, 12, 13, 14, 15, 16, 17})})));
    EXPECT_FALSE(m_container->SeekData(0, kTQSeekBegin));  // no folder open
    OpenFolder(0);
    struct Step {
        int32_t offset;
        int origin;
        bool moves;
        uint8_t byteAfter;
    };
    // Each byte read is stepped back over, so a refused seek reads the byte
    // of the step before.
    const Step steps[] = {{3, kTQSeekBegin, true, 13},   {9, kTQSeekBegin, false, 13},
                          {-2, kTQSeekCurrent, true, 11}, {-9, kTQSeekCurrent, false, 11},
                          {-1, kTQSeekEnd, true, 17},     {1, kTQSeekEnd, false, 17},
                          {8, kTQSeekBegin, true, 0}};
    // After the first step the position is 3. Going to 9 is refused as the data has 8 bytes, and 2
    // back from 3 reaches the 11 at position 1. Position 8, the end itself, is allowed but has
    // nothing to read.
    for (const Step& step : steps) {
        EXPECT_EQ(m_container->SeekData(step.offset, step.origin), step.moves)
            << step.offset << " from " << step.origin;
        uint8_t byte = 0;
        uint32_t read = 0;
        m_container->ReadSome(&byte, 1, read);
        // 0 marks the step that ends behind the last byte; none of the data bytes is 0.
        if (step.byteAfter != 0) EXPECT_EQ(byte, step.byteAfter);
        else EXPECT_EQ(read, 0u);
        if (read == 1) m_container->SeekData(-1, kTQSeekCurrent);
    }
}

TEST_F(ContainerTest, BufferedFolderReadsTheFileOnceForAllItsSubFolders) {
    Bytes inner = Bytes().Add(Data(U32(2))).Add(Keyless(Data(U32(3)))).Add(Keyed(4, Data(U32(4))));
    ASSERT_TRUE(Load(ContainerOf({Bytes().Add(Data(U32(1))).Add(Keyless(inner))})));
    // Forgets the reads made while opening the container, so that only folder access is counted.
    m_file->reads.clear();
    OpenFolder(0);
    EXPECT_EQ(ReadU32(), 1u);
    const size_t readsForFolder = m_file->reads.size();
    OpenNextSub();
    EXPECT_EQ(ReadU32(), 2u);
    OpenNextSub();
    EXPECT_EQ(ReadU32(), 3u);
    m_container->CloseFolder();
    OpenSub(4);
    EXPECT_EQ(ReadU32(), 4u);
    // Sub-folders at both depths have to come out of the buffer filled for the outermost folder,
    // without another read on the file.
    EXPECT_EQ(m_file->reads.size(), readsForFolder);
}

TEST_F(ContainerTest, DocumentInsideAPartialFileReadsLikeAWholeOne) {
    TempDir dir;
    std::vector<uint8_t> bytes = Pattern(4000);
    const Bytes document = ContainerOf({Data(Bytes().String("inside"))});
    bytes.insert(bytes.end(), document.data.begin(), document.data.end());
    bytes.resize(bytes.size() + 20, 0xEE);  // what follows the document
    const std::string path = dir.Write("player", bytes);
    // The window covers exactly the document, so offsets in the container count from byte 4000 of
    // the file.
    ZELCompileFile container(
        new ZELPartialWin32File(path.c_str(), 4000, int32_t(document.size())));
    ASSERT_TRUE(container.Open(false, false));
    uint32_t number = 0;
    container.OpenFolder(&number, 4, false, true, true);
    TQString text;
    ReadString(container, text);
    EXPECT_STREQ(text.GetText(), "inside");
}

}  // namespace
