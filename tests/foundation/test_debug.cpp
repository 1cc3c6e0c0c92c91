/*
 * Checks that debug text reaches both the debugger output and a file that begins with a dated
 * header. The DebugSink fixture points the shared sink at a file in a fresh temporary directory
 * and clears the captured debugger output. Its tests then print through TQDebugPrint and compare
 * the file, the capture or both.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/TQDebug.h"
#include "platform/Platform.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DebugSink : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/tqdebug-XXXXXX";
        m_dir = mkdtemp(pattern);
        m_path = m_dir + "/debug.txt";
        m_sink = TQDebugSink::Get();
        ASSERT_NE(m_sink, nullptr);
        m_sink->SetFilePath(m_path.c_str());
        platform::test::ClearCaptures();
    }
    void TearDown() override {
        // Later prints must not go to the directory being deleted. The file goes first because
        // rmdir accepts only an empty directory.
        m_sink->SetFilePath("");
        std::remove(m_path.c_str());
        rmdir(m_dir.c_str());
    }

    // The header ends with ctime's own newline and then two more.
    static void ExpectHeaderThen(const std::string& file, const std::string& rest) {
        const std::string prefix = "TQ Debug Output : Started:- ";
        ASSERT_EQ(file.compare(0, prefix.size(), prefix), 0) << file;
        const size_t end = file.find("\n\n\n");
        ASSERT_NE(end, std::string::npos) << file;
        EXPECT_EQ(end - prefix.size(), 24u) << "a ctime date is 24 characters";
        EXPECT_EQ(file.substr(end + 3), rest);
    }

    std::string m_dir;
    std::string m_path;
    TQDebugSink* m_sink = nullptr;
};

TEST_F(DebugSink, FirstWriteStartsTheFileAndLaterWritesAppend) {
    // Old content must vanish: the header is expected at offset 0, and the second print must add
    // to the first without another header.
    std::ofstream(m_path) << "left from an earlier run\n";
    TQDebugPrint("DirectX version = 0x%03x\n", 0x200);
    TQDebugPrint("second %s", "line");
    ExpectHeaderThen(ReadFile(m_path), "DirectX version = 0x200\nsecond line");
    EXPECT_EQ(platform::test::DebugOutput(), "DirectX version = 0x200\nsecond line");
}

TEST_F(DebugSink, UnopenableFileLeavesTheHeaderForTheFirstWriteThatOpensIt) {
    // The parent directory does not exist yet, so opening fails. That failed attempt must not use
    // up the header, which is expected once mkdir has made the path valid.
    const std::string blocked = m_dir + "/missing/debug.txt";
    m_sink->SetFilePath(blocked.c_str());
    TQDebugPrint("only to the debugger\n");
    EXPECT_EQ(platform::test::DebugOutput(), "only to the debugger\n");
    ASSERT_EQ(mkdir((m_dir + "/missing").c_str(), 0700), 0);
    TQDebugPrint("now in the file\n");
    const std::string file = ReadFile(blocked);
    std::remove(blocked.c_str());
    rmdir((m_dir + "/missing").c_str());
    ExpectHeaderThen(file, "now in the file\n");
}

TEST_F(DebugSink, EmptyPathWritesNoFile) {
    m_sink->SetFilePath("");
    TQDebugPrint("debugger only");
    EXPECT_FALSE(std::ifstream(m_path).good());
    EXPECT_EQ(platform::test::DebugOutput(), "debugger only");
}

TEST_F(DebugSink, LongLinesAreCutToTheBuffer) {
    const std::string line(2000, 'x');
    TQDebugPrint("%s", line.c_str());
    // 1023 characters remain of 2000, which with the terminator makes 1024 bytes.
    EXPECT_EQ(platform::test::DebugOutput(), line.substr(0, 1023));
}

TEST(DebugSinkDefault, FileComesFromTheSettings) {
    EXPECT_EQ(TQDebugSink::Get()->GetFilePath(), platform::GetSettings().debugFile);
}

}  // namespace
