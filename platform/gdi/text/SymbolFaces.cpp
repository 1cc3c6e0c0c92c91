/*
 * Decides whether a LOGFONT asks for symbol text and whether a face can supply its codes. The
 * answer about a face rests on the charmaps it carries and, for a face without a Microsoft symbol
 * cmap, on its OS/2 table. A font file is opened just long enough for that same test, and its
 * result is then kept by path and face index.
 */
#include "gdi/text/SymbolFaces.h"

#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <utility>

namespace platform::gdi::text {
namespace {

// ulCodePageRange1 bit 31: the face is made for the symbol character set.
constexpr FT_ULong kSymbolCodePage = 1ul << 31;

bool ClaimsSymbolCodePage(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF, and version 0 has no code page
    // fields, so both are turned away before the bit is read.
    return os2 && os2->version != 0xFFFF && os2->version >= 1 && (os2->ulCodePageRange1 & kSymbolCodePage);
}

bool HasCmap(FT_Face face, FT_Encoding encoding) {
    for (int i = 0; i < face->num_charmaps; ++i)
        if (face->charmaps[i]->encoding == encoding) return true;
    return false;
}

bool ReadHoldsSymbolCodes(const std::string& path, int index) {
    FT_Library library = FreeTypeLibrary();
    FT_Face face = nullptr;
    if (!library || FT_New_Face(library, path.c_str(), index, &face) != 0) return false;
    const bool holds = SymbolCmapOf(face) != SymbolCmap::None;
    FT_Done_Face(face);
    return holds;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

bool WantsSymbolCodes(const LOGFONT& font) {
    // The name may fill all LF_FACESIZE characters without a terminator, so its length is bounded.
    const std::string face(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
    return font.lfCharSet == SYMBOL_CHARSET || EqualsIgnoringCase(face, kSymbolFace);
}

SymbolCmap SymbolCmapOf(FT_Face face) {
    if (HasCmap(face, FT_ENCODING_MS_SYMBOL)) return SymbolCmap::MicrosoftSymbol;
    // A Macintosh cmap alone proves nothing, since text faces carry one too; the code page claim
    // must go with it.
    if (ClaimsSymbolCodePage(face) && HasCmap(face, FT_ENCODING_APPLE_ROMAN)) return SymbolCmap::Bytes;
    return SymbolCmap::None;
}

bool HoldsSymbolCodes(const std::string& path, int index) {
    static std::map<std::pair<std::string, int>, bool> known;  // GDI runs on one thread
    const auto key = std::make_pair(path, index);
    auto found = known.find(key);
    // A failed read is kept as false like any other answer, so the same path and index are not
    // tried again.
    if (found == known.end()) found = known.emplace(key, ReadHoldsSymbolCodes(path, index)).first;
    return found->second;
}

}  // namespace platform::gdi::text
