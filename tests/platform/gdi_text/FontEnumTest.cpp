// EnumFontFamiliesEx: the styles and character sets of the faces that face
// matching answers to, as the rich text's choice of a symbol font asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "TextTestSupport.h"
#include "gdi/text/FontMatch.h"
#include "gdi/text/SymbolFaces.h"

using namespace gdi_text_test;

namespace {

struct Entry {
    std::string face;
    BYTE charSet;
    DWORD fontType;
    LONG weight;
    BYTE italic;
    LONG height;
    LONG metricsHeight;
    BYTE metricsCharSet;
    bool operator<(const Entry& o) const {
        return std::tie(face, charSet, weight, italic) < std::tie(o.face, o.charSet, o.weight, o.italic);
    }
};

struct Listing {
    std::vector<Entry> entries;
    int stopAfter = -1;  // the callback returns 0 on this call
};

int Collect(const LOGFONT* font, const TEXTMETRIC* metrics, DWORD fontType, LPARAM data) {
    auto& listing = *reinterpret_cast<Listing*>(data);
    listing.entries.push_back({font->lfFaceName, font->lfCharSet, fontType, font->lfWeight, font->lfItalic,
                               font->lfHeight, metrics->tmHeight, metrics->tmCharSet});
    return int(listing.entries.size()) == listing.stopAfter ? 0 : 1;
}

struct Enumeration {
    int result = 0;
    std::vector<Entry> entries;
};

Enumeration Enumerate(const char* face, BYTE charSet, int stopAfter = -1) {
    TextCanvas canvas;
    LOGFONT wanted{};
    wanted.lfCharSet = charSet;
    std::strncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
    Listing listing;
    listing.stopAfter = stopAfter;
    const int result = EnumFontFamiliesEx(canvas.Dc(), &wanted, Collect, reinterpret_cast<LPARAM>(&listing), 0);
    return {result, listing.entries};
}

// The drawing-font rule of the rich text: does any TrueType font of the
// face come in the symbol character set?
bool HasTrueTypeSymbolFont(const char* face) {
    for (const Entry& e : Enumerate(face, DEFAULT_CHARSET).entries)
        if (e.fontType == TRUETYPE_FONTTYPE && e.charSet == SYMBOL_CHARSET) return true;
    return false;
}

bool SymbolFaceInstalled() { return std::filesystem::is_regular_file(platform::gdi::text::kSymbolFaceFile); }

// A substituted face lists its family's four styles under its own name,
// each in the character sets the file claims; ANSI is one, symbol is not.
TEST(FontEnumTest, SubstitutedFaceListsEveryStyleUnderItsName) {
    const Enumeration listed = Enumerate("Arial", DEFAULT_CHARSET);
    EXPECT_EQ(listed.result, 1);
    std::set<std::pair<LONG, BYTE>> ansiStyles;
    for (const Entry& e : listed.entries) {
        EXPECT_EQ(e.face, "Arial");
        EXPECT_EQ(e.fontType, TRUETYPE_FONTTYPE);
        EXPECT_NE(e.charSet, SYMBOL_CHARSET);
        EXPECT_EQ(e.metricsCharSet, e.charSet);
        EXPECT_GT(e.metricsHeight, 0);
        EXPECT_EQ(e.height, e.metricsHeight);
        if (e.charSet == ANSI_CHARSET) ansiStyles.insert({e.weight, e.italic});
    }
    const std::set<std::pair<LONG, BYTE>> fourStyles{{FW_NORMAL, 0}, {FW_NORMAL, 1}, {FW_BOLD, 0}, {FW_BOLD, 1}};
    EXPECT_EQ(ansiStyles, fourStyles);
}

// A character set other than DEFAULT_CHARSET lists only the fonts in it.
TEST(FontEnumTest, CharacterSetFiltersTheList) {
    const std::vector<Entry> all = Enumerate("Times New Roman", DEFAULT_CHARSET).entries;
    std::set<BYTE> charsets;
    for (const Entry& e : all) charsets.insert(e.charSet);
    ASSERT_TRUE(charsets.contains(ANSI_CHARSET));
    for (BYTE charset : charsets) {
        SCOPED_TRACE(int(charset));
        const std::vector<Entry> only = Enumerate("Times New Roman", charset).entries;
        EXPECT_FALSE(only.empty());
        for (const Entry& e : only) EXPECT_EQ(e.charSet, charset);
        const auto inSet = [&](const Entry& e) { return e.charSet == charset; };
        EXPECT_EQ(only.size(), size_t(std::count_if(all.begin(), all.end(), inSet)));
    }
    EXPECT_TRUE(Enumerate("Times New Roman", SYMBOL_CHARSET).entries.empty());
}

TEST(FontEnumTest, UnknownFaceListsNothing) {
    const Enumeration listed = Enumerate("No Such Face", DEFAULT_CHARSET);
    EXPECT_TRUE(listed.entries.empty());
    EXPECT_EQ(listed.result, 1);
}

TEST(FontEnumTest, CallbackReturningZeroStops) {
    const Enumeration listed = Enumerate("Arial", DEFAULT_CHARSET, 2);
    EXPECT_EQ(listed.entries.size(), 2u);
    EXPECT_EQ(listed.result, 0);
}

TEST(FontEnumTest, BadArgumentsEnumerateNothing) {
    LOGFONT wanted{};
    Listing listing;
    EXPECT_EQ(EnumFontFamiliesEx(nullptr, &wanted, Collect, reinterpret_cast<LPARAM>(&listing), 0), 0);
    TextCanvas canvas;
    EXPECT_EQ(EnumFontFamiliesEx(canvas.Dc(), nullptr, Collect, reinterpret_cast<LPARAM>(&listing), 0), 0);
    EXPECT_EQ(EnumFontFamiliesEx(canvas.Dc(), &wanted, nullptr, 0, 0), 0);
    EXPECT_TRUE(listing.entries.empty());
}

// The empty name lists one style of every face, each once per character set.
TEST(FontEnumTest, EmptyNameListsEveryFaceOnce) {
    std::set<std::pair<std::string, BYTE>> seen;
    std::set<std::string> faces;
    for (const Entry& e : Enumerate("", DEFAULT_CHARSET).entries) {
        EXPECT_TRUE(seen.insert({e.face, e.charSet}).second) << e.face << " " << int(e.charSet);
        faces.insert(e.face);
    }
    EXPECT_TRUE(faces.contains("Liberation Sans"));
    EXPECT_TRUE(faces.contains("Liberation Serif"));
    EXPECT_EQ(faces.contains("Symbol"), SymbolFaceInstalled());
}

// Only a face with symbol codes lists the symbol character set, and only
// while it is installed: the rich text then asks for the symbol set, whose
// text the face matching draws with the Symbol handling either way.
TEST(FontEnumTest, OnlyTheSymbolFaceComesInTheSymbolSet) {
    EXPECT_FALSE(HasTrueTypeSymbolFont("Arial"));
    EXPECT_FALSE(HasTrueTypeSymbolFont("DejaVu Sans"));
    EXPECT_EQ(HasTrueTypeSymbolFont("Symbol"), SymbolFaceInstalled());
    if (SymbolFaceInstalled()) {
        const std::vector<Entry> symbol = Enumerate("Symbol", DEFAULT_CHARSET).entries;
        ASSERT_FALSE(symbol.empty());
        for (const Entry& e : symbol) EXPECT_EQ(e.charSet, SYMBOL_CHARSET);
    }
    platform::gdi::text::HideSymbolFaces(true);
    EXPECT_FALSE(HasTrueTypeSymbolFont("Symbol"));
    platform::gdi::text::HideSymbolFaces(false);
}

}  // namespace
