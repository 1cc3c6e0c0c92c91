#include "gdi/text/FontFace.h"

#include <algorithm>
#include <cmath>

#include "gdi/text/Charset.h"
#include "gdi/text/SymbolFaces.h"

namespace platform::gdi {
namespace {

// What the file lacks of the asked style is simulated. Fontconfig's match
// already claims the asked weight and slant, so the file's own style flags
// decide.
text::Simulation SimulationFor(FT_Face face, const LOGFONT& font) {
    text::Simulation simulation;
    simulation.bold = font.lfWeight >= FW_SEMIBOLD && !(face->style_flags & FT_STYLE_FLAG_BOLD);
    simulation.italic = font.lfItalic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
    return simulation;
}

bool SelectCharmap(FT_Face face, FT_Encoding encoding) { return FT_Select_Charmap(face, encoding) == 0; }

// Selects the cmap the text's codes are read by. A symbol face's codes are
// in its symbol cmap or, lacking one, its byte cmap; a face with only a
// symbol cmap is read by it whatever the LOGFONT's character set. Symbol
// codes that no cmap holds go through the Symbol encoding to the face's
// characters, never to the letters of the same bytes.
FontFace::Lookup SelectLookup(FT_Face face, text::TextCodes codes) {
    using Lookup = FontFace::Lookup;
    if (codes == text::TextCodes::FaceSymbols) {
        const text::SymbolCmap cmap = text::SymbolCmapOf(face);
        if (cmap == text::SymbolCmap::MicrosoftSymbol && SelectCharmap(face, FT_ENCODING_MS_SYMBOL))
            return Lookup::MicrosoftSymbol;
        if (cmap == text::SymbolCmap::Bytes && SelectCharmap(face, FT_ENCODING_APPLE_ROMAN)) return Lookup::FaceBytes;
    }
    const bool hasUnicode = SelectCharmap(face, FT_ENCODING_UNICODE);
    if (codes != text::TextCodes::Windows1252) return Lookup::SymbolEncoding;
    if (!hasUnicode && SelectCharmap(face, FT_ENCODING_MS_SYMBOL)) return Lookup::MicrosoftSymbol;
    return Lookup::Windows1252;
}

// A length in logical units to device pixels, keeping the sign and never
// turning a requested size into the "default" 0.
int ScaledLength(LONG logical, double scale) {
    if (logical == 0) return 0;
    const long device = std::lround(double(logical) * std::fabs(scale));
    if (device == 0) return logical < 0 ? -1 : 1;
    return int(std::clamp<long>(device, -text::kMaxEmPixels, text::kMaxEmPixels));
}

}  // namespace

FontFace::FontFace(FT_Face face, const text::FontMatch& match, const LOGFONT& font)
    : face_(face),
      match_(match),
      logFont_(font),
      units_(text::ReadFaceUnits(face)),
      simulation_(SimulationFor(face, font)),
      lookup_(SelectLookup(face, match.codes)) {
    simulation_.symbol = lookup_ != Lookup::Windows1252;
}

FontFace::~FontFace() {
    sizes_.clear();  // the sizes belong to the face
    FT_Done_Face(face_);
}

// Glyph 0 is the face's missing-glyph box.
FT_UInt FontFace::GlyphIndex(uint8_t byte) const {
    switch (lookup_) {
    case Lookup::MicrosoftSymbol: {
        // Most symbol cmaps hold U+F000 + byte; a few hold the byte itself.
        const FT_UInt glyph = FT_Get_Char_Index(face_, text::SymbolCode(byte));
        return glyph ? glyph : FT_Get_Char_Index(face_, byte);
    }
    case Lookup::FaceBytes: return FT_Get_Char_Index(face_, byte);
    case Lookup::SymbolEncoding: {
        const uint32_t code = text::SymbolToUnicode(byte);
        return code ? FT_Get_Char_Index(face_, code) : 0;
    }
    case Lookup::Windows1252: break;
    }
    return FT_Get_Char_Index(face_, text::Windows1252ToUnicode(byte));
}

text::SizedFont& FontFace::AtScale(double scaleX, double scaleY) {
    const int height = ScaledLength(logFont_.lfHeight, scaleY);
    int width = ScaledLength(logFont_.lfWidth, scaleX);
    // A mapping that stretches x and y differently stretches the glyphs as
    // it stretches every other shape (metafiles drawn into boxes of another
    // aspect rely on it).
    if (logFont_.lfWidth == 0 && scaleY > 0 && std::fabs(scaleX / scaleY - 1) > 0.01) {
        const int natural = text::ResolveCell(units_, height, 0).averageWidth;
        width = std::max(1, int(std::lround(natural * scaleX / scaleY)));
    }
    return AtDeviceSize(height, width);
}

text::SizedFont& FontFace::AtDeviceSize(int height, int width) {
    auto& sized = sizes_[{height, width}];
    if (!sized) {
        const text::CellSize cell = text::ResolveCell(units_, height, width);
        sized = std::make_unique<text::SizedFont>(face_, *this, units_, cell, simulation_, logFont_);
    }
    return *sized;
}

FontFace* CreateFontFace(const LOGFONT& font) {
    const std::optional<text::FontMatch> match = text::MatchFont(font);
    FT_Library library = text::FreeTypeLibrary();
    if (!match || !library) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library, match->path.c_str(), match->index, &face) != 0) return nullptr;
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    return new FontFace(face, *match, font);
}

void DeleteFontFace(FontFace* face) { delete face; }

}  // namespace platform::gdi
