/*
 * Checks that WriteFile replaces a file's contents, sets its permission bits and, when it fails,
 * throws std::system_error without leaving stray files, and that ReadFile returns the bytes or
 * throws. The tests work in the fresh folder of TempDirTest, whose Entries listing exposes
 * leftovers.
 */
#include <sys/stat.h>

#include <algorithm>
#include <system_error>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestBytes.h"
#include "docwriter/FileIo.h"

namespace {

using docwriter::ReadFile;
using docwriter::WriteFile;
using testbytes::Hex;
using Names = std::vector<std::string>;

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

class WriterFileIo : public TempDirTest {};

TEST_F(WriterFileIo, WritesReplacesAndReadsBack) {
    WriteFile(Path("f"), Hex("010203"));
    WriteFile(Path("f"), Hex("0405"));
    EXPECT_EQ(ReadFile(Path("f")), Hex("0405"));
    EXPECT_EQ(Entries(), Names{"f"});
}

TEST_F(WriterFileIo, ModeIsExactWhenGivenAndFollowsTheUmaskOtherwise) {
    // The umask belongs to the whole process, so it is put back before the checks. 0666 masked by
    // 027 gives 0640 for the plain file, while 0755 would drop to 0750 if the mask reached it.
    mode_t previous = umask(027);
    WriteFile(Path("plain"), Hex("00"));
    WriteFile(Path("program"), Hex("00"), 0755);
    umask(previous);
    EXPECT_EQ(ModeOf(Path("plain")), 0640u);
    EXPECT_EQ(ModeOf(Path("program")), 0755u);
}

TEST_F(WriterFileIo, FailedWriteLeavesNothingBehind) {
    // A folder holds the target name, so the write cannot succeed, and the listing must still show
    // just that folder.
    std::filesystem::create_directory(Path("occupied"));
    EXPECT_THROW(WriteFile(Path("occupied"), Hex("00")), std::system_error);
    EXPECT_EQ(Entries(), Names{"occupied"});
    EXPECT_THROW(WriteFile(Path("missing/f"), Hex("00")), std::system_error);
}

// The temporary file is the writer's own: a failure to create it names the
// path it was asked to write.
TEST_F(WriterFileIo, FailureNamesThePathNotTheTemporaryFile) {
    try {
        WriteFile(Path("missing/f"), Hex("00"));
        FAIL() << "wrote into a missing folder";
    } catch (const std::system_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("cannot write " + Path("missing/f").string() + ":", 0), 0u)
            << e.what();
    }
}

TEST_F(WriterFileIo, ReadingAMissingFileOrAFolderThrows) {
    EXPECT_THROW(ReadFile(Path("missing")), std::system_error);
    EXPECT_THROW(ReadFile(dir_), std::system_error);
}

}  // namespace
