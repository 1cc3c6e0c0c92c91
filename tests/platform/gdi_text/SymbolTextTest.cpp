// Symbol text: codes of the symbol character set, or of the Symbol face,
// draw the Symbol face's glyphs at those codes; without that face they draw
// the characters the codes stand for, from a face that has them, and never
// the letters of the same bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "RealData.h"
#include "TextTestSupport.h"
#include "gdi/metafile/RecordTypes.h"
#include "gdi/text/FontMatch.h"
#include "gdi/text/SymbolFaces.h"

using namespace gdi_text_test;
using namespace platform::gdi::metafile;

namespace {

constexpr COLORREF kInk = RGB(0, 0, 160);
constexpr int kEm = 32;
constexpr int kX = 20;
constexpr int kY = 10;

using Pixels = std::set<std::pair<int, int>>;

Pixels InkOf(const TextCanvas& canvas) {
    Pixels ink;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.Pixel(x, y) != kKey) ink.insert({x, y});
    return ink;
}

// Draws `text` at (kX, kY) in `wanted`, transparently, on a fresh canvas.
struct Drawn {
    Pixels ink;
    int advance = 0;
    std::string face;
    TEXTMETRIC metrics{};
};

Drawn Draw(const FontSpec& wanted, const std::string& text) {
    TextCanvas canvas(120, 240);
    canvas.UseFont(wanted);
    SetTextColor(canvas.Dc(), kInk);
    SetBkMode(canvas.Dc(), TRANSPARENT);
    EXPECT_TRUE(TextOut(canvas.Dc(), kX, kY, text.data(), int(text.size())));
    return Drawn{InkOf(canvas), int(canvas.Extent(text).cx), FaceOf(canvas.Dc()), canvas.Metrics()};
}

std::string Byte(int code) { return std::string(1, char(code)); }

bool SymbolFaceInstalled() { return std::filesystem::is_regular_file(platform::gdi::text::kSymbolFaceFile); }

// The glyph of the Symbol face's file that carries `name`, rendered on its
// own by FreeType as bi-level text is: hinted for monochrome at an em of
// kEm pixels, placed with its pen at (kX, baseline).
struct NamedGlyph {
    Pixels ink;
    int advance = 0;
};

NamedGlyph RenderNamed(const char* name, int baseline) {
    NamedGlyph glyph;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    EXPECT_EQ(FT_Init_FreeType(&library), 0);
    EXPECT_EQ(FT_New_Face(library, platform::gdi::text::kSymbolFaceFile, 0, &face), 0);
    FT_Set_Char_Size(face, kEm * 64, kEm * 64, 72, 72);
    const FT_UInt index = FT_Get_Name_Index(face, name);
    EXPECT_NE(index, 0u) << name;
    EXPECT_EQ(FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP), 0);
    glyph.advance = int((face->glyph->linearHoriAdvance + 0x8000) >> 16);
    EXPECT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO), 0);
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row)
        for (unsigned column = 0; column < bitmap.width; ++column)
            if (bitmap.buffer[row * bitmap.pitch + column / 8] & (0x80 >> (column % 8)))
                glyph.ink.insert({kX + face->glyph->bitmap_left + int(column),
                                  baseline - face->glyph->bitmap_top + int(row)});
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return glyph;
}

struct CodeName {
    int code;
    const char* glyph;  // the Symbol encoding's name for the code
};

constexpr CodeName kCodes[] = {
    {0x61, "alpha"},       {0x44, "Delta"},         {0x70, "pi"},
    {0xA5, "infinity"},    {0xB1, "plusminus"},     {0xF2, "integral"},
    {0xE6, "parenlefttp"}, {0xE7, "parenleftex"},   {0xE8, "parenleftbt"},
    {0xE9, "bracketlefttp"}, {0xEA, "bracketleftex"}, {0xFB, "bracketrightbt"},
};

class SymbolFaceTest : public testing::TestWithParam<FontSpec> {
protected:
    void SetUp() override {
        if (!SymbolFaceInstalled()) GTEST_SKIP() << "no Symbol face at " << platform::gdi::text::kSymbolFaceFile;
    }
};

// Each code draws the glyph the Symbol encoding names for it, with its
// advance, whichever way the LOGFONT asks for symbol text.
TEST_P(SymbolFaceTest, CodesDrawTheGlyphsTheEncodingNames) {
    FontSpec wanted = GetParam();
    wanted.height = -kEm;
    for (const CodeName& entry : kCodes) {
        SCOPED_TRACE(entry.glyph);
        const Drawn drawn = Draw(wanted, Byte(entry.code));
        const NamedGlyph expected = RenderNamed(entry.glyph, kY + drawn.metrics.tmAscent);
        EXPECT_FALSE(expected.ink.empty());
        EXPECT_EQ(drawn.ink, expected.ink);
        EXPECT_EQ(drawn.advance, expected.advance);
        EXPECT_EQ(drawn.face, GetParam().face[0] ? GetParam().face : "Symbol");
        EXPECT_EQ(drawn.metrics.tmCharSet, SYMBOL_CHARSET);
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, SymbolFaceTest,
                         testing::Values(FontSpec{.face = "Symbol", .charSet = DEFAULT_CHARSET},
                                         FontSpec{.face = "Symbol", .charSet = ANSI_CHARSET},
                                         FontSpec{.face = "symbol", .charSet = ANSI_CHARSET},
                                         FontSpec{.face = "", .charSet = SYMBOL_CHARSET}));

// The character set outweighs the name: a text face asked for in the symbol
// set draws the Symbol face.
TEST(SymbolCharsetTest, TextFaceInTheSymbolSetDrawsTheSymbolFace) {
    if (!SymbolFaceInstalled()) GTEST_SKIP() << "no Symbol face";
    const std::string text = "a\xE6\xE9=";
    const Drawn asked = Draw({.face = "Arial", .height = -kEm, .charSet = SYMBOL_CHARSET}, text);
    const Drawn symbol = Draw({.face = "Symbol", .height = -kEm}, text);
    EXPECT_EQ(asked.face, "Symbol");
    EXPECT_EQ(asked.ink, symbol.ink);
    EXPECT_NE(asked.ink, Draw({.face = "Arial", .height = -kEm}, text).ink);
}

// Without a Symbol face the codes go through the Symbol encoding to the
// characters, drawn by the face that has most of them.
class SymbolFallbackTest : public testing::Test {
protected:
    void SetUp() override { platform::gdi::text::HideSymbolFaces(true); }
    void TearDown() override { platform::gdi::text::HideSymbolFaces(false); }

    static Drawn Symbol(const std::string& text) { return Draw({.face = "Symbol", .height = -kEm}, text); }
    // The same face, asked for Windows-1252 text.
    static Drawn Latin(const std::string& face, const std::string& text) {
        return Draw({.face = face.c_str(), .height = -kEm}, text);
    }
};

TEST_F(SymbolFallbackTest, AnotherFaceDrawsTheSymbolSet) {
    const Drawn drawn = Symbol("a");
    EXPECT_NE(drawn.face, "Symbol");
    EXPECT_FALSE(drawn.face.empty());
    EXPECT_EQ(drawn.metrics.tmCharSet, SYMBOL_CHARSET);
}

// Codes whose characters Windows-1252 has too draw exactly what that byte
// draws in the same face.
TEST_F(SymbolFallbackTest, CodesDrawTheirCharacters) {
    struct SameCharacter {
        int symbol;
        int windows1252;
    };
    const SameCharacter cases[] = {
        {0xB1, 0xB1},  // plus-minus
        {0xB4, 0xD7},  // multiplication sign
        {0xB8, 0xF7},  // division sign
        {0xD8, 0xAC},  // not sign
        {0xB0, 0xB0},  // degree sign
        {0xA6, 0x83},  // florin
        {0xB7, 0x95},  // bullet
        {0xBC, 0x85},  // ellipsis
        {0xA0, 0x80},  // euro sign
        {0xD4, 0x99},  // trade mark, serif form
        {0xE4, 0x99},  // trade mark, sans-serif form
        {0x5B, 0x5B},  // left bracket
    };
    const std::string face = Symbol("a").face;
    for (const SameCharacter& c : cases) {
        SCOPED_TRACE(c.symbol);
        const Drawn symbol = Symbol(Byte(c.symbol));
        const Drawn latin = Latin(face, Byte(c.windows1252));
        EXPECT_FALSE(latin.ink.empty());
        EXPECT_EQ(symbol.ink, latin.ink);
        EXPECT_EQ(symbol.advance, latin.advance);
    }
}

// Greek letters, operators and bracket pieces are not the letters that the
// same bytes are in Windows-1252, nor the missing-glyph box.
TEST_F(SymbolFallbackTest, CodesNeverDrawTheLettersOfTheirBytes) {
    const std::string face = Symbol("a").face;
    const Pixels box = Symbol("\xF0").ink;  // a code the encoding leaves empty
    for (int code : {0x61, 0x62, 0x44, 0x70, 0x6C, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xF9, 0xFA, 0xFB}) {
        SCOPED_TRACE(code);
        const Pixels ink = Symbol(Byte(code)).ink;
        EXPECT_NE(ink, Latin(face, Byte(code)).ink);
        if (code < 0x80) {
            EXPECT_NE(ink, box);
        }
    }
}

// Codes the encoding leaves empty draw the face's missing-glyph box, never
// the Windows-1252 character of the byte.
TEST_F(SymbolFallbackTest, EmptyCodesDrawTheMissingGlyph) {
    const std::string face = Symbol("a").face;
    const Pixels box = Symbol("\xF0").ink;
    EXPECT_FALSE(box.empty());
    for (int code : {0x80, 0x9F, 0xFF}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(Symbol(Byte(code)).ink, box);
        EXPECT_NE(Latin(face, Byte(code)).ink, box);
    }
}

// The pieces of the matrix brackets in a real metafile, as its records
// place them: each text record is drawn at the current position (the text
// alignment updates it), on its baseline; a bracket record holds the left
// piece and, one lpDx advance further, the right one.
struct BracketPiece {
    POINT baseline;
    int code;        // the left piece: 0xE9 top, 0xEA extender, 0xEB bottom
    int rightAfter;  // logical units from the left piece to the right one
    int em;          // of the font drawing it
};

struct BracketScan {
    SIZE window{};
    POINT position{};
    int em = 0;  // of the last font made
    std::vector<BracketPiece> pieces;
};

int16_t Word(const METARECORD* record, int i) { return int16_t(record->rdParm[i]); }

void ScanText(const METARECORD* record, BracketScan& scan) {
    const int count = Word(record, 2);
    const WORD options = record->rdParm[3];
    const int textAt = 4 + ((options & (ETO_OPAQUE | ETO_CLIPPED)) ? 4 : 0);
    const auto* text = reinterpret_cast<const BYTE*>(&record->rdParm[textAt]);
    if (count != 2 || text[0] < 0xE9 || text[0] > 0xEB) return;
    const int dxAt = textAt + (count + 1) / 2;
    scan.pieces.push_back({scan.position, text[0], Word(record, dxAt), scan.em});
}

int ScanRecord(HDC, HANDLETABLE*, METARECORD* record, int, LPARAM data) {
    auto& scan = *reinterpret_cast<BracketScan*>(data);
    switch (record->rdFunction) {
    case META_SETWINDOWEXT: scan.window = {Word(record, 1), Word(record, 0)}; break;
    case META_MOVETO: scan.position = {Word(record, 1), Word(record, 0)}; break;
    case META_CREATEFONTINDIRECT: scan.em = -Word(record, 0); break;
    case META_EXTTEXTOUT: ScanText(record, scan); break;
    default: break;
    }
    return 1;
}

// Whether some column of [left, right) is inked on every row of [top, bottom].
bool UnbrokenColumn(const TextCanvas& canvas, int left, int right, int top, int bottom) {
    for (int x = std::max(left, 0); x < std::min(right, canvas.Width()); ++x) {
        int y = top;
        while (y <= bottom && canvas.Pixel(x, y) != kKey) ++y;
        if (y > bottom) return true;
    }
    return false;
}

// The matrix brackets of a real formula come out as brackets: their top,
// extender and bottom pieces join into one stroke each, where the letters
// of the same bytes (accented e and u) would leave gaps.
TEST(SymbolRealFileTest, MatrixBracketsAreUnbrokenStrokes) {
    ZEL_SKIP_WITHOUT_REALDATA();
    if (!SymbolFaceInstalled()) GTEST_SKIP() << "no Symbol face";
    std::ifstream in(testing_support::RealDataDir() + "/wmf/libreoffice__exttextout-1.wmf", std::ios::binary);
    const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), {});
    HMETAFILE metafile = SetMetaFileBitsEx(UINT(bytes.size()), bytes.data());
    ASSERT_NE(metafile, nullptr);
    BracketScan scan;
    ASSERT_TRUE(EnumMetaFile(nullptr, metafile, ScanRecord, reinterpret_cast<LPARAM>(&scan)));
    ASSERT_EQ(scan.pieces.size(), 5u);
    ASSERT_EQ(scan.pieces.front().code, 0xE9);
    ASSERT_EQ(scan.pieces.back().code, 0xEB);

    constexpr int kScale = 8;  // logical units per pixel
    TextCanvas canvas(scan.window.cx / kScale, scan.window.cy / kScale);
    SetMapMode(canvas.Dc(), MM_ANISOTROPIC);
    SetViewportExtEx(canvas.Dc(), canvas.Width(), canvas.Height(), nullptr);
    ASSERT_TRUE(PlayMetaFile(canvas.Dc(), metafile));
    DeleteMetaFile(metafile);

    const BracketPiece& top = scan.pieces.front();
    const int firstRow = top.baseline.y / kScale;
    const int lastRow = scan.pieces.back().baseline.y / kScale;
    for (int pieceX : {top.baseline.x, top.baseline.x + top.rightAfter}) {
        SCOPED_TRACE(pieceX);
        const int left = pieceX / kScale;
        const int right = (pieceX + top.em / 2) / kScale;
        EXPECT_TRUE(UnbrokenColumn(canvas, left, right, firstRow, lastRow));
    }
}

}  // namespace
