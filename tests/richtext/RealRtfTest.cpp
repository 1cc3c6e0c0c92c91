// Every real RTF file is read without a fault; for those inside the
// dialect's range (no hexadecimal or Unicode escapes, binary data or
// pictures, no bytes above 127) the text read agrees with unrtf's plain text, white space
// aside.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "RealData.h"
#include "RichTextTestSupport.h"

namespace richtext_test {
namespace {

namespace fs = std::filesystem;

const fs::path kFolder = fs::path(ZEL_REALDATA_DIR) / "rtf";

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> RtfFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".rtf") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// unrtf converts bytes above 127 by the file's code page; the dialect
// keeps them as they are, so such files are not compared.
bool InsideTheDialect(const std::string& rtf) {
    for (char c : rtf)
        if (static_cast<unsigned char>(c) > 127) return false;
    for (const char* escape : {"\\'", "\\bin", "\\object", "\\pict"})
        if (rtf.find(escape) != std::string::npos) return false;
    for (size_t at = rtf.find("\\u"); at != std::string::npos; at = rtf.find("\\u", at + 1))
        if (at + 2 < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[at + 2])) || rtf[at + 2] == '-'))
            return false;
    return true;
}

std::string WithoutWhiteSpace(const std::string& text) {
    std::string out;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

// unrtf's text after its header, which ends with a line of dashes.
bool UnrtfText(const fs::path& path, std::string& text) {
    const std::string command = "unrtf --text '" + path.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    std::string output;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    if (pclose(pipe) != 0) return false;
    const size_t dashes = output.find("-----------------\n");
    text = dashes == std::string::npos ? output : output.substr(dashes + 18);
    return true;
}

bool HaveUnrtf() { return std::system("unrtf --version >/dev/null 2>&1") == 0; }

TEST(RealRtf, EveryFileReadsAndItsTextAgreesWithUnrtf) {
    ZEL_SKIP_WITHOUT_REALDATA();
    if (!HaveUnrtf()) GTEST_SKIP() << "unrtf is not installed";
    size_t compared = 0;
    for (const fs::path& path : RtfFiles(kFolder)) {
        SCOPED_TRACE(path.filename().string());
        const std::string rtf = ReadBytes(path);
        TQRichText text;
        EXPECT_EQ(text.LoadRTF(rtf.data(), rtf.size()), 1);
        text.SetLayoutSize(400, TQRichText::kUnbounded);
        EXPECT_GE(text.GetTextHeight(), 0);
        if (!InsideTheDialect(rtf)) continue;
        std::string expected;
        ASSERT_TRUE(UnrtfText(path, expected));
        EXPECT_EQ(WithoutWhiteSpace(PlainText(text)), WithoutWhiteSpace(expected));
        ++compared;
    }
    EXPECT_GE(compared, 15u);
}

TEST(RealRtf, MalformedFilesAreSurvived) {
    ZEL_SKIP_WITHOUT_REALDATA();
    for (const fs::path& path : RtfFiles(kFolder / "malformed")) {
        SCOPED_TRACE(path.filename().string());
        const std::string rtf = ReadBytes(path);
        TQRichText text;
        text.LoadRTF(rtf.data(), rtf.size());
        text.SetLayoutSize(200, TQRichText::kUnbounded);
        text.GetTextHeight();
        ASSERT_FALSE(text.GetRuns().empty());
        EXPECT_TRUE(text.GetRuns().back().EndsParagraph());
    }
}

}  // namespace
}  // namespace richtext_test
