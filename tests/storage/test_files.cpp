/*
 * Checks the files on disk that containers are read from: whole files, and a window into a larger
 * file that acts as a file of its own. Each test works in its own temporary folder. The content is
 * mostly a pattern in which a byte tells its position, so a read from the wrong place shows at
 * once. Positions and sizes are signed 32-bit numbers, which sets the size limit and the overflow
 * cases. A failed open leaves a reason in words, and a read that meets the end succeeds with a
 * smaller count.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "TQFILE/ZELPartialWin32File.h"
#include "TempDir.h"

namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. When the seek or
// read fails, the test is marked as failed and the byte normally stays 0.
uint8_t ReadByteAt(TQFile& file, int32_t position) {
    uint8_t byte = 0;
    uint32_t read = 0;
    EXPECT_TRUE(file.Seek(position, kTQSeekBegin));
    EXPECT_TRUE(file.Read(&byte, 1, read));
    EXPECT_EQ(read, 1u);
    return byte;
}

TEST(Win32File, MissingFileAndNonRegularFilesDoNotOpen) {
    TempDir dir;
    TQWin32File missing(dir.Path("missing").c_str());
    EXPECT_FALSE(missing.Open(kTQFileRead));
    EXPECT_EQ(missing.GetOpenFailure(), "does not exist");
    EXPECT_FALSE(missing.Exists());
    // Tell() gives -1 while the file is not open.
    EXPECT_EQ(missing.Tell(), -1);
    // A missing parent folder is reported just like a missing file.
    TQWin32File missingFolder(dir.Path("missing/doc.scr").c_str());
    EXPECT_FALSE(missingFolder.Open(kTQFileRead));
    EXPECT_EQ(missingFolder.GetOpenFailure(), "does not exist");

    TQWin32File folder(dir.Path("").c_str());
    EXPECT_FALSE(folder.Open(kTQFileRead));
    EXPECT_EQ(folder.GetOpenFailure(), "is a folder");

    // Opening a FIFO would block until a writer came; it must be refused.
    const std::string fifo = dir.Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    TQWin32File pipe(fifo.c_str());
    EXPECT_FALSE(pipe.Open(kTQFileRead));
    EXPECT_EQ(pipe.GetOpenFailure(), "is not a regular file");

    // Root reads every file whatever its mode, so this part needs another user.
    if (geteuid() != 0) {
        dir.Write("locked", {1, 2, 3});
        // With no permission bits left the file exists but cannot be read, which needs a reason of
        // its own.
        ASSERT_EQ(chmod(dir.Path("locked").c_str(), 0), 0);
        TQWin32File locked(dir.Path("locked").c_str());
        EXPECT_FALSE(locked.Open(kTQFileRead));
        EXPECT_EQ(locked.GetOpenFailure(), std::string("cannot be read: ") + std::strerror(EACCES));
    }
    dir.Write("plain", {1});
    TQWin32File plain(dir.Path("plain").c_str());
    EXPECT_TRUE(plain.Open(kTQFileRead));
    EXPECT_EQ(plain.GetOpenFailure(), "");
}

// 2^31 bytes is one more than an int32_t can hold. The largest size accepted is 2^31 - 1, tested
// at the end.
TEST(Win32File, FilesOfTwoGibibytesAreRefused) {
    TempDir dir;
    const std::string path = dir.Path("huge");
    dir.Write("huge", {});
    ASSERT_EQ(truncate(path.c_str(), off_t(1) << 31), 0);  // sparse: no disk used
    TQWin32File huge(path.c_str());
    EXPECT_FALSE(huge.Open(kTQFileRead));
    EXPECT_EQ(huge.GetOpenFailure().rfind("is 2 GiB or larger", 0), 0u) << huge.GetOpenFailure();
    int32_t size = 0, time = 0;
    EXPECT_FALSE(huge.GetSizeAndTime(size, time));

    ASSERT_EQ(truncate(path.c_str(), (off_t(1) << 31) - 1), 0);
    TQWin32File largest(path.c_str());
    EXPECT_TRUE(largest.Open(kTQFileRead));
}

// Opens are counted: only the first one creates the handle and sets the flags, and only the last
// Close() gives the handle up.
TEST(Win32File, NestedOpensShareOneHandle) {
    TempDir dir;
    TQWin32File file(dir.Write("f", Pattern(100)).c_str());
    ASSERT_TRUE(file.Open(kTQFileRead));
    ASSERT_TRUE(file.Seek(40, kTQSeekBegin));
    EXPECT_TRUE(file.Open(kTQFileRead | kTQFileWrite));  // flags are not compared
    EXPECT_EQ(file.GetOpenCount(), 2);
    EXPECT_EQ(file.GetOpenFlags(), kTQFileRead);
    EXPECT_EQ(file.Tell(), 40);  // the handle was not touched
    file.Close();
    EXPECT_EQ(file.Tell(), 40);
    file.Close();
    EXPECT_EQ(file.Tell(), -1);
}

TEST(Win32File, ReadsSeeksAndReportsSizeAndTime) {
    TempDir dir;
    const std::string path = dir.Write("f", Pattern(300));
    TQWin32File file(path.c_str());
    ASSERT_TRUE(file.Open(kTQFileRead));
    // 260 mod 251 is 9.
    EXPECT_EQ(ReadByteAt(file, 260), 9);
    ASSERT_TRUE(file.Seek(-10, kTQSeekEnd));
    EXPECT_EQ(file.Tell(), 290);
    ASSERT_TRUE(file.Seek(5, kTQSeekCurrent));
    EXPECT_EQ(file.Tell(), 295);
    // A position before the start is refused, and so is an origin that does not exist.
    EXPECT_FALSE(file.Seek(-1, kTQSeekBegin));
    EXPECT_FALSE(file.Seek(0, 3));

    std::vector<uint8_t> buffer(50);
    uint32_t read = 0;
    // From 295 only 5 of the 300 bytes are left.
    EXPECT_TRUE(file.Read(buffer.data(), 50, read));
    EXPECT_EQ(read, 5u);  // a short read at the end is no failure
    EXPECT_TRUE(file.Read(buffer.data(), 50, read));
    EXPECT_EQ(read, 0u);

    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    int32_t size = 0, time = 0;
    EXPECT_TRUE(file.GetSizeAndTime(size, time));
    EXPECT_EQ(size, 300);
    EXPECT_EQ(time, int32_t(status.st_mtime));
}

// The file had 1000 bytes. If the create flag did not empty it, writing 6 would leave the size at
// 1000.
TEST(Win32File, CreateTruncatesAndWrites) {
    TempDir dir;
    const std::string path = dir.Write("f", Pattern(1000));
    TQWin32File file(path.c_str());
    ASSERT_TRUE(file.Open(kTQFileRead | kTQFileWrite | kTQFileCreate));
    uint32_t written = 0;
    EXPECT_TRUE(file.Write("abcdef", 6, written));
    EXPECT_EQ(written, 6u);
    file.Close();
    EXPECT_EQ(std::filesystem::file_size(path), 6u);
}

// Notes every call and answers false, which declines another try. A handler that kept answering
// true here would have the same write fail again.
class RecordingHandler : public TQWin32File::ErrorHandler {
public:
    bool Retry(int kind, DWORD error) override {
        calls.push_back({kind, error});
        return false;
    }
    std::vector<std::pair<int, DWORD>> calls;
};

TEST(Win32File, FailedWriteAsksTheHandlerAndStopsWhenItDeclines) {
    TempDir dir;
    TQWin32File file(dir.Write("f", Pattern(10)).c_str());
    ASSERT_TRUE(file.Open(kTQFileRead));  // read only, so every write fails
    RecordingHandler handler;
    file.SetErrorHandler(&handler);
    // Starts at 99 to show that a failed write sets the count to 0.
    uint32_t written = 99;
    EXPECT_FALSE(file.Write("abc", 3, written));
    EXPECT_EQ(written, 0u);
    // Exactly one call means that the write was not tried again. It must hold before calls[0] is
    // used.
    ASSERT_EQ(handler.calls.size(), 1u);
    EXPECT_EQ(handler.calls[0].first, TQWin32File::ErrorHandler::kFailedWrite);
    EXPECT_NE(handler.calls[0].second, 0u);
}

TEST(Win32File, IsSameFileNeedsSamePathSizeAndTime) {
    TempDir dir;
    const std::string path = dir.Write("Doc.scr", Pattern(100));
    TQWin32File first(path.c_str());
    TQWin32File same(path.c_str());
    EXPECT_TRUE(first.IsSameFile(same));

    std::string otherCase = path;
    // The name is 7 characters long, so this replaces only "Doc" and leaves the folder as it is.
    // Paths are compared with regard to case.
    otherCase.replace(otherCase.size() - 7, 3, "doc");
    TQWin32File differentCase(otherCase.c_str());
    EXPECT_FALSE(first.IsSameFile(differentCase));

    // The new size alone makes the files differ, even if both writes fall within the same second.
    dir.Write("Doc.scr", Pattern(120));  // `first` keeps the size it took
    TQWin32File rewritten(path.c_str());
    EXPECT_FALSE(first.IsSameFile(rewritten));
}

// The copy belongs to the caller, who has to delete it. It takes over the path but not the open
// state.
TEST(Win32File, DuplicateIsAnUnopenedFileForTheSamePath) {
    TempDir dir;
    TQWin32File file(dir.Write("f", Pattern(10)).c_str());
    ASSERT_TRUE(file.Open(kTQFileRead));
    TQFile* copy = file.Duplicate();
    EXPECT_TRUE(copy->GetPath().Equals(file.GetPath().GetText()));
    EXPECT_FALSE(copy->IsOpen());
    delete copy;
}

class PartialFile : public ::testing::Test {
protected:
    void SetUp() override { m_path = m_dir.Write("player", Pattern(2000)); }
    TempDir m_dir;
    std::string m_path;
};

TEST_F(PartialFile, PositionsCountFromTheWindowStart) {
    ZELPartialWin32File file(m_path.c_str(), 1000, 500);
    ASSERT_TRUE(file.Open(kTQFileRead));
    EXPECT_EQ(file.Tell(), 0);
    // Position 10 in the window is byte 1010 of the file, whose value is 1010 mod 251 = 6.
    EXPECT_EQ(ReadByteAt(file, 10), uint8_t(1010 % 251));
    ASSERT_TRUE(file.Seek(0, kTQSeekEnd));
    EXPECT_EQ(file.Tell(), 500);
    ASSERT_TRUE(file.Seek(-20, kTQSeekCurrent));
    EXPECT_EQ(file.Tell(), 480);

    int32_t size = 0, time = 0;
    EXPECT_TRUE(file.GetSizeAndTime(size, time));
    EXPECT_EQ(size, 500);
    struct stat status {};
    ASSERT_EQ(stat(m_path.c_str(), &status), 0);
    // The size is that of the window, but the time is that of the whole file.
    EXPECT_EQ(time, int32_t(status.st_mtime));
}

TEST_F(PartialFile, ReadsStopAtTheWindowEdges) {
    ZELPartialWin32File file(m_path.c_str(), 1000, 500);
    ASSERT_TRUE(file.Open(kTQFileRead));
    std::vector<uint8_t> buffer(100);
    uint32_t read = 0;
    ASSERT_TRUE(file.Seek(490, kTQSeekBegin));
    EXPECT_TRUE(file.Read(buffer.data(), 100, read));
    EXPECT_EQ(read, 10u);
    // The last byte read is at 1000 + 499 in the file, the end of the window, although the file
    // itself goes on to 2000.
    EXPECT_EQ(buffer[9], uint8_t(1499 % 251));
    EXPECT_TRUE(file.Read(buffer.data(), 100, read));
    EXPECT_EQ(read, 0u);
    // Before the window lies the player's own program: nothing of it is read.
    ASSERT_TRUE(file.Seek(-5, kTQSeekBegin));
    // Unlike a whole file, the window accepts a seek to before its start. The read then succeeds
    // with 0 bytes, although 5 more would reach the window.
    EXPECT_TRUE(file.Read(buffer.data(), 100, read));
    EXPECT_EQ(read, 0u);
}

struct Window {
    int32_t start;
    int32_t size;
    bool opens;
    friend std::ostream& operator<<(std::ostream& out, const Window& w) {
        return out << "start " << w.start << ", size " << w.size;
    }
};

class PartialFileWindow : public PartialFile, public ::testing::WithParamInterface<Window> {};

// A window that does not fit is refused by Open() as a whole; it is not cut down to the part
// inside the file.
TEST_P(PartialFileWindow, OpensOnlyInsideTheFile) {
    ZELPartialWin32File file(m_path.c_str(), GetParam().start, GetParam().size);
    EXPECT_EQ(file.Open(kTQFileRead), GetParam().opens);
    EXPECT_EQ(file.IsOpen(), GetParam().opens);
}

// The file has 2000 bytes: 1980 + 20 just fits and 1981 + 20 is one too many. An empty window may
// start at the very end but not behind it. The sum in the last case overflows 32 bits and could
// wrap to -2, which a plain comparison with the file size would accept.
INSTANTIATE_TEST_SUITE_P(Windows, PartialFileWindow,
                         ::testing::Values(Window{0, 2000, true}, Window{1980, 20, true},
                                           Window{2000, 0, true}, Window{1981, 20, false},
                                           Window{-1, 10, false}, Window{10, -1, false},
                                           Window{2001, 0, false},
                                           Window{INT32_MAX, INT32_MAX, false}));

}  // namespace
