// EMF text records: a NUL in the string draws nothing and moves the text on
// by its own advance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MetafileBuilder.h"
#include "gdi/metafile/RecordTypes.h"

using namespace platform::gdi::metafile;
using metafile_test::DibTarget;
using metafile_test::EmfBuilder;

namespace {

constexpr int kWidth = 90, kHeight = 24;
constexpr POINT kAt{4, 2};
constexpr uint32_t kStringOffset = 76;  // just after the EMRTEXT

// The parameters of an EMR_EXTTEXTOUTA or W record at kAt: bounds, graphics
// mode, scales, EMRTEXT, then the string (each unit widened to `unitBytes`)
// and the advances.
std::vector<int64_t> TextRecord(const std::u16string& text, const std::vector<int>& dx, int unitBytes) {
    std::vector<BYTE> string;
    for (char16_t unit : text)
        for (int i = 0; i < unitBytes; ++i) string.push_back(BYTE(unit >> (8 * i)));
    string.resize((string.size() + 3) / 4 * 4, 0);
    const uint32_t dxOffset = dx.empty() ? 0 : kStringOffset + uint32_t(string.size());
    std::vector<int64_t> values{0, 0, -1, -1, GM_COMPATIBLE, 0, 0, kAt.x, kAt.y, int64_t(text.size()),
                                kStringOffset, 0, 0, 0, -1, -1, dxOffset};
    for (size_t i = 0; i < string.size(); i += 4)
        values.push_back(string[i] | string[i + 1] << 8 | string[i + 2] << 16 | uint32_t(string[i + 3]) << 24);
    values.insert(values.end(), dx.begin(), dx.end());
    return values;
}

std::vector<uint32_t> Pixels(const DibTarget& target) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < target.Height(); ++y)
        for (int x = 0; x < target.Width(); ++x) pixels.push_back(target.Pixel(x, y));
    return pixels;
}

// The record played through a picture that maps one to one.
std::vector<uint32_t> Played(DWORD type, const std::u16string& text, const std::vector<int>& dx) {
    const std::vector<BYTE> bytes = EmfBuilder({0, 0, kWidth - 1, kHeight - 1}, {0, 0, kWidth * 100, kHeight * 100})
                                        .Record(EMR_SETBKMODE, {TRANSPARENT})
                                        .Record(type, TextRecord(text, dx, type == EMR_EXTTEXTOUTW ? 2 : 1))
                                        .Bytes();
    DibTarget target(kWidth, kHeight);
    HENHMETAFILE emf = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
    const RECT rect{0, 0, kWidth, kHeight};
    EXPECT_TRUE(emf && PlayEnhMetaFile(target.Dc(), emf, &rect));
    DeleteEnhMetaFile(emf);
    return Pixels(target);
}

// The same text drawn straight: each piece at its own distance from kAt.
struct Piece {
    int offset;
    const char* text;
};

std::vector<uint32_t> Drawn(const std::vector<Piece>& pieces) {
    DibTarget target(kWidth, kHeight);
    SetBkMode(target.Dc(), TRANSPARENT);
    for (const Piece& piece : pieces)
        TextOut(target.Dc(), kAt.x + piece.offset, kAt.y, piece.text, int(std::char_traits<char>::length(piece.text)));
    return Pixels(target);
}

TEST(EmfText, NulDrawsNothingAndAdvancesByItsEntry) {
    struct Case {
        const char* what;
        std::u16string text;
        std::vector<int> dx;
        std::vector<Piece> expected;
    };
    const Case cases[] = {
        {"a NUL alone", std::u16string(1, u'\0'), {12}, {}},
        {"between two letters, by its entry", std::u16string(u"X\0X", 3), {12, 25, 12}, {{0, "X"}, {37, "X"}}},
        {"leading, by its entry", std::u16string(u"\0X", 2), {30, 12}, {{30, "X"}}},
        {"without advances it takes no room", std::u16string(u"X\0X", 3), {}, {{0, "XX"}}},
    };
    const std::vector<uint32_t> blank = Drawn({});
    for (const Case& c : cases) {
        const std::vector<uint32_t> expected = Drawn(c.expected);
        if (!c.expected.empty()) {
            ASSERT_NE(expected, blank) << c.what << ": the letters draw";
        }
        for (DWORD type : {EMR_EXTTEXTOUTW, EMR_EXTTEXTOUTA})
            EXPECT_EQ(Played(type, c.text, c.dx), expected) << c.what << (type == EMR_EXTTEXTOUTW ? " (W)" : " (A)");
    }
}

}  // namespace
