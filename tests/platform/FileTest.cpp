// The Win32 file calls on POSIX files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Win32.h"

namespace {

// Gives each test a fresh directory of its own, so fixed file names cannot collide.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "/platform-files-XXXXXX";
        // mkdtemp replaces the X characters in place, which is why it gets the string's own buffer
        // and the name is copied afterwards.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    std::string PathOf(const char* name) const { return dir_ + "/" + name; }

    // Returns the handle still open, positioned after the written bytes; the caller closes it. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    HANDLE WriteFileWith(const char* name, const std::string& content) {
        HANDLE file = CreateFile(PathOf(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        EXPECT_TRUE(WriteFile(file, content.data(), DWORD(content.size()), &written, nullptr));
        EXPECT_EQ(written, content.size());
        return file;
    }

    std::string dir_;
};

TEST_F(FileTest, RegularFileReadsBackAndEndsWithZeroBytes) {
    // Closes the writer so that the test reads through a separate, read-only handle.
    CloseHandle(WriteFileWith("data.bin", "0123456789"));
    HANDLE file = CreateFile(PathOf("data.bin").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Starts at a wrong value to prove that the call writes the high half even when it is zero.
    DWORD high = 99;
    EXPECT_EQ(GetFileSize(file, &high), 10u);
    EXPECT_EQ(high, 0u);

    char buffer[16] = {};
    DWORD read = 0;
    EXPECT_EQ(SetFilePointer(file, 4, nullptr, FILE_BEGIN), 4u);
    ASSERT_TRUE(ReadFile(file, buffer, 4, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "4567");
    // Three bytes before the end of ten is position 7, so the 16-byte request finds three bytes.
    EXPECT_EQ(SetFilePointer(file, -3, nullptr, FILE_END), 7u);
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "789") << "a short read at the end";
    // Preset so that the zero below must come from the call. Callers recognise the end by success
    // with zero bytes.
    read = 99;
    EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr)) << "the end of file is no failure";
    EXPECT_EQ(read, 0u);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_FALSE(ReadFile(file, buffer, 1, &read, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(FileTest, SeekOutsideZeroToTwoGigabytesFailsAndStays) {
    HANDLE file = WriteFileWith("data.bin", "abc");
    // The failing seeks start from position 1 in a 3-byte file: 1 - 2 and 3 - 4 both give -1, and
    // 3 + 0x7FFFFFFF passes the upper limit.
    ASSERT_EQ(SetFilePointer(file, 1, nullptr, FILE_BEGIN), 1u);
    struct Case {
        LONG distance;
        DWORD method;
        DWORD error;
    } cases[] = {
        {-2, FILE_CURRENT, ERROR_NEGATIVE_SEEK},
        {-4, FILE_END, ERROR_NEGATIVE_SEEK},
        {-1, FILE_BEGIN, ERROR_NEGATIVE_SEEK},
        {0x7FFFFFFF, FILE_END, ERROR_INVALID_PARAMETER},  // past 2^31 - 1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetFilePointer(file, c.distance, nullptr, c.method), INVALID_SET_FILE_POINTER);
        EXPECT_EQ(GetLastError(), c.error);
        // A move of zero from the current position is the way to ask where the pointer is.
        EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 1u) << "the position is unchanged";
    }
    // Seeking far beyond the three bytes present is allowed; the limit is on the position, not on
    // the file size.
    EXPECT_EQ(SetFilePointer(file, 0x7FFFFFFF, nullptr, FILE_BEGIN), 0x7FFFFFFFu) << "the largest position";
    // Even a high half of zero is refused, so callers must pass null there.
    LONG high = 0;
    EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    CloseHandle(file);
}

TEST_F(FileTest, OnlyRegularFilesOpenAndFifosDoNotBlock) {
    // The pipe has no writer. If the open waited for one, the test would hang here instead of
    // failing.
    ASSERT_EQ(mkfifo(PathOf("pipe").c_str(), 0600), 0);
    // A FIFO without a writer would block a plain open for reading for ever.
    for (const char* name : {"pipe", "."}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CreateFile(PathOf(name).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }
    // A character device is refused as well, although it could be read without blocking.
    EXPECT_EQ(CreateFile("/dev/null", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
}

// A missing last component and a missing parent directory give different errors. CREATE_NEW
// refuses an existing file, and TRUNCATE_EXISTING without write access is rejected as a bad
// parameter.
TEST_F(FileTest, OpenFailuresNameTheirCause) {
    CloseHandle(WriteFileWith("exists", "x"));
    struct Case {
        std::string path;
        DWORD access, creation, error;
    } cases[] = {
        {PathOf("missing"), GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {PathOf("no/such/dir"), GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {PathOf("exists"), GENERIC_WRITE, CREATE_NEW, ERROR_FILE_EXISTS},
        {PathOf("exists"), GENERIC_READ, TRUNCATE_EXISTING, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CreateFile(c.path.c_str(), c.access, 0, nullptr, c.creation, 0, nullptr), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // Asks the file system directly, so the check does not depend on the calls being tested.
    struct stat st;
    ASSERT_EQ(stat(PathOf("exists").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 1) << "a refused truncation leaves the file alone";
}

TEST_F(FileTest, ReadOnlyHandleRefusesWrites) {
    CloseHandle(WriteFileWith("ro", "x"));
    HANDLE file = CreateFile(PathOf("ro").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // Preset to show that a refused write still resets the count to zero.
    DWORD written = 99;
    EXPECT_FALSE(WriteFile(file, "y", 1, &written, nullptr));
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(file);
}

}  // namespace
