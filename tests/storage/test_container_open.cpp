/*
 * Checks which bytes open as a container and how opening fails otherwise. Containers are laid out
 * in memory, often cut short or given wrong fields, and loaded through the ContainerTest fixture.
 * Damage to the header or the folder table is refused by Open(), which leaves a failure kind and a
 * reason. A bad folder behind a sound table shows only when that folder is opened, and then as an
 * exception: not found if its entry leads nowhere usable, corrupt if its size is wrong.
 */
#include "ContainerTest.h"
#include "TQFILE/TQWin32File.h"

namespace {

using namespace fixture;

// 52 bytes: identifier 16, magic 4, version 4, folder count 4, table 8, then 16 for folder 1. The
// truncating tests rely on these offsets: 22 cuts the version, 24 ends just before the count and
// 31 cuts the first table entry.
Bytes Minimal() { return ContainerOf({std::nullopt, Data(U32(7))}); }

TEST_F(ContainerTest, OpensBothIdentifiersAlike) {
    for (bool compressed : {false, true}) {
        Header header;
        header.identifier = compressed ? kCompressedIdentifier : kIdentifier;
        // Differs from the default in Header, so GetVersion() must have taken it from the bytes.
        header.version = 0x2030001;
        ASSERT_TRUE(Load(ContainerOf({Data(Bytes().String("abc")), std::nullopt}, header)));
        EXPECT_EQ(m_container->IsCompressed(), compressed);
        EXPECT_EQ(m_container->GetVersion(), 0x2030001u);
        EXPECT_EQ(m_container->GetFolderCount(), 2u);
        OpenFolder(0);
        TQString text;
        ReadString(*m_container, text);
        EXPECT_STREQ(text.GetText(), "abc");
    }
}

Bytes WithHeader(const Header& header) { return ContainerOf({Data(U32(7))}, header); }

// Meant for sizes below the current one; a larger size would append zeros.
Bytes Truncated(Bytes bytes, size_t size) {
    bytes.data.resize(size);
    return bytes;
}

Bytes HugeFolderCount() {
    Bytes bytes = Bytes().Add(kIdentifier).Text("ZEL2").U32(0x2040006).U32(0x40000001);
    return bytes;  // 28 bytes: no room for the table it announces
}

struct Refused {
    const char* name;
    Bytes bytes;
    TQLoadFailure::Kind kind;  // and the reason starts with:
    const char* reason;
    friend std::ostream& operator<<(std::ostream& out, const Refused& c) { return out << c.name; }
};

class ContainerRefused : public ContainerTest, public ::testing::WithParamInterface<Refused> {};

// A refused open closes the file but does not delete it, which is why m_file can still be asked.
TEST_P(ContainerRefused, OpenFails) {
    EXPECT_FALSE(Load(GetParam().bytes));
    EXPECT_FALSE(m_container->IsOpen());
    EXPECT_FALSE(m_file->IsOpen());
    const TQLoadFailure& failure = m_container->GetOpenFailure();
    EXPECT_EQ(failure.kind, GetParam().kind);
    // rfind from position 0 tests for a prefix, as some of the expected reasons stop before the
    // end of the message.
    EXPECT_EQ(failure.reason.rfind(GetParam().reason, 0), 0u) << failure.reason;
}

// Flips the lowest bit of the last byte, 07 to 06, so a comparison that stops before all 16 bytes
// would miss it.
Header WrongIdentifier() {
    Header header;
    header.identifier.data[15] ^= 1;
    return header;
}

Header OtherMagic() {
    Header header;
    header.magic = "ZEL1";
    return header;
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Headers, ContainerRefused,
    ::testing::Values(Refused{"WrongIdentifier", WithHeader(WrongIdentifier()), TQLoadFailure::kNotContainer,
                              "starts with D0 D9 61 CC 2F F5 D8 4F 90 A6 78 A8 13 FF 9E 06 (\"..a./..O..x.....\"), "
                              "which is not a container identifier"},
                      Refused{"OtherMagic", WithHeader(OtherMagic()), TQLoadFailure::kNotContainer,
                              "is a container of another application: its magic is 5A 45 4C 31 (\"ZEL1\") where "
                              "5A 45 4C 32 (\"ZEL2\") belongs"},
                      Refused{"Empty", Bytes(), TQLoadFailure::kFile, "is empty"},
                      Refused{"NoVersion", Truncated(Minimal(), 22), TQLoadFailure::kNotContainer,
                              "is only 22 bytes long, too short for a container header"},
                      Refused{"TableShorterThanCount", Truncated(Minimal(), 31), TQLoadFailure::kDamaged,
                              "is a container whose folder table (2 folders) does not fit in its 31 bytes"},
                      Refused{"CountBeyondFile", HugeFolderCount(), TQLoadFailure::kDamaged,
                              "is a container whose folder table (1073741825 folders) does not fit"},
                      // 4 x count wraps to 4 in 32 bits, which the file holds.
                      Refused{"CountWrappingIn32Bits", HugeFolderCount().U32(0), TQLoadFailure::kDamaged,
                              "is a container whose folder table (1073741825 folders) does not fit"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike the 22 bytes refused above, 24 hold the whole version, and a missing count is taken as 0
// folders.
TEST_F(ContainerTest, HeaderWithoutFolderCountOpensEmpty) {
    ASSERT_TRUE(Load(Truncated(Minimal(), 24)));
    EXPECT_EQ(m_container->GetFolderCount(), 0u);
    EXPECT_THROW(OpenFolder(0), TQFileFolderNotFoundException);
}

TEST_F(ContainerTest, MissingFileDoesNotOpen) {
    ZELCompileFile container(new TQWin32File("/nonexistent/doc.scr"));
    EXPECT_FALSE(container.Open(false, false));
    EXPECT_EQ(container.GetOpenFailure().kind, TQLoadFailure::kFile);
    EXPECT_EQ(container.GetOpenFailure().reason, "does not exist");
}

TEST_F(ContainerTest, AnOpenClearsTheFailureOfTheOneBefore) {
    ASSERT_TRUE(Load(Minimal()));
    EXPECT_FALSE(m_container->GetOpenFailure().Failed());
}

// Open() fails when its second argument is true, whatever the first one is. On a container opened
// for reading, both Write() and an OpenFolder() whose third argument is true raise an error.
TEST_F(ContainerTest, WritingIsNotSupported) {
    ASSERT_TRUE(Load(Minimal()));
    EXPECT_THROW(m_container->Write("x", 1), TQFileErrorException);
    uint32_t number = 1;
    EXPECT_THROW(m_container->OpenFolder(&number, 4, true, true, true), TQFileErrorException);
    ZELCompileFile writer(new TQMemoryFile("new.scr", nullptr, 0));
    EXPECT_FALSE(writer.Open(true, true));
    EXPECT_FALSE(writer.Open(false, true));
}

// Three nested folders are open when Close() is called, and it has to drop them all at once:
// CloseFolder() then finds none left.
TEST_F(ContainerTest, CloseReleasesTheFileAndEveryFolder) {
    ASSERT_TRUE(Load(ContainerOf({Keyless(Keyless(Data(U32(1))))})));
    OpenFolder(0);
    OpenNextSub();
    OpenNextSub();
    m_container->Close();
    EXPECT_FALSE(m_container->IsOpen());
    EXPECT_FALSE(m_container->CloseFolder());
    EXPECT_FALSE(m_container->Open(false, false));  // the owned file went with it
}

struct Missing {
    const char* name;
    uint32_t number;
    friend std::ostream& operator<<(std::ostream& out, const Missing& c) { return out << c.name; }
};

class ContainerMissingFolder : public ContainerTest,
                               public ::testing::WithParamInterface<Missing> {};

TEST_P(ContainerMissingFolder, RaisesFolderNotFound) {
    // Folder 1 is absent, folder 2 carries key 7, folder 3's entry points
    // past the end of the file.
    const Bytes folder0 = Folder(0, Data(U32(1)));
    const Bytes folder2 = Folder(7, Data(U32(2)));
    Bytes bytes = Bytes().Add(kIdentifier).Text("ZEL2").U32(0x2040006).U32(4);
    // Table entries count from the end of the table. Folder 0 takes 16 bytes, so folder 2 starts
    // at 16.
    bytes.U32(0).U32(0xFFFFFFFF).U32(uint32_t(folder0.size())).U32(0x7FFFFFF0);
    bytes.Add(folder0).Add(folder2);
    ASSERT_TRUE(Load(bytes));
    EXPECT_THROW(OpenFolder(GetParam().number), TQFileFolderNotFoundException);
    // The same failure is caught by its base type too, so callers can handle it as a non-fatal
    // error.
    EXPECT_THROW(OpenFolder(GetParam().number), TQFileNonFatalException);
    // Nothing was left open: the present folder still opens at the top.
    OpenFolder(0);
    EXPECT_EQ(ReadU32(), 1u);
}

// Read as signed numbers, the last two would be below zero and slip past a check against the count
// alone.
INSTANTIATE_TEST_SUITE_P(Numbers, ContainerMissingFolder,
                         ::testing::Values(Missing{"Absent", 1}, Missing{"KeyDiffers", 2},
                                           Missing{"EntryPastFile", 3},
                                           Missing{"EqualToCount", 4},
                                           Missing{"MinusOne", 0xFFFFFFFF},
                                           Missing{"Negative", 0x80000000}),
                         [](const auto& info) { return std::string(info.param.name); });

// The container itself opens, since its table fits. Taking the key length from the size would
// wrap: 2 - 4 is 0xFFFFFFFE in 32 bits.
TEST_F(ContainerTest, FolderSmallerThanItsKeyIsCorrupt) {
    Bytes bytes = Bytes().Add(kIdentifier).Text("ZEL2").U32(0x2040006).U32(1).U32(0);
    bytes.U32(2).Fill(8, 0);  // size 2 < key length 4
    ASSERT_TRUE(Load(bytes));
    EXPECT_THROW(OpenFolder(0), TQFileCorruptFileException);
}

// The folder announces 48 bytes after its size field, but only 38 are left. Its start lies inside
// the file, so it counts as corrupt and not as missing.
TEST_F(ContainerTest, FolderRunningPastTheFileIsCorrupt) {
    Bytes bytes = ContainerOf({Data(Bytes().Fill(40, 1))});
    bytes.data.resize(bytes.size() - 10);
    ASSERT_TRUE(Load(bytes));
    EXPECT_THROW(OpenFolder(0), TQFileCorruptFileException);
}

}  // namespace
