#include "gdi/text/FontMatch.h"

#include <cstring>

#include "gdi/text/Charset.h"
#include "gdi/text/Fontconfig.h"
#include "gdi/text/SymbolFaces.h"

namespace platform::gdi::text {
namespace {

constexpr const char* kSans = "Liberation Sans";
constexpr const char* kSerif = "Liberation Serif";
constexpr const char* kMono = "Liberation Mono";

struct Substitute {
    const char* face;  // lower case
    const char* family;
};

// Faces the documents name and the families whose metrics match them. The
// Windows raster faces (System, MS Sans Serif, ...) have no outline files;
// the sans family takes their place.
constexpr Substitute kSubstitutes[] = {
    {"arial", kSans},          {"helvetica", kSans},        {"ms sans serif", kSans},
    {"ms shell dlg", kSans},   {"ms shell dlg 2", kSans},   {"system", kSans},
    {"times new roman", kSerif}, {"times", kSerif},         {"tms rmn", kSerif},
    {"ms serif", kSerif},      {"courier new", kMono},      {"courier", kMono},
    {"fixedsys", kMono},       {"terminal", kMono},
};

std::string FaceNameOf(const LOGFONT& font) { return std::string(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE)); }

// The family GDI's mapper would pick from the pitch and family bits alone.
const char* FamilyByPitch(BYTE pitchAndFamily) {
    if ((pitchAndFamily & 0x0F) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN) return kMono;
    if ((pitchAndFamily & 0xF0) == FF_ROMAN) return kSerif;
    return kSans;
}

Pattern StyleRequest(bool bold, bool italic) {
    Pattern request(FcPatternCreate());
    FcPatternAddInteger(request.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(request.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(request.get(), FC_SCALABLE, FcTrue);
    return request;
}

Pattern BestMatch(const std::string& family, bool bold, bool italic) {
    Pattern request = StyleRequest(bold, italic);
    const std::string name = Utf8Of(family);
    FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcConfigSubstitute(nullptr, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    FcResult result = FcResultNoMatch;
    return Pattern(FcFontMatch(nullptr, request.get(), &result));
}

bool HasFamily(FcPattern* match, const std::string& family) { return !FamilyNamed(match, family).empty(); }

// The file of the family `face` itself, not fontconfig's nearest stand-in.
std::optional<FontMatch> InstalledFace(const std::string& face, bool bold, bool italic) {
    Pattern match = BestMatch(face, bold, italic);
    if (!match || !HasFamily(match.get(), face)) return std::nullopt;
    FontMatch found = Describe(match.get());
    if (found.path.empty()) return std::nullopt;
    return found;
}

std::optional<FontMatch> MatchTextFont(const LOGFONT& font, bool bold, bool italic) {
    const std::string face = FaceNameOf(font);
    // A substituted face keeps its own name, as GDI reports an installed one;
    // a face fontconfig knows is itself; anything else is GDI's pick by pitch.
    std::string family = CompatibleFamily(face);
    if (family.empty() && !face.empty()) {
        if (std::optional<FontMatch> found = InstalledFace(face, bold, italic)) {
            found->reportedFace = face;
            return found;
        }
    }
    std::string reported = face;
    if (family.empty()) {
        family = FamilyByPitch(font.lfPitchAndFamily);
        reported.clear();
    }
    Pattern match = BestMatch(family, bold, italic);
    if (!match) return std::nullopt;
    FontMatch found = Describe(match.get());
    if (found.path.empty()) return std::nullopt;
    found.reportedFace = reported.empty() ? found.family : reported;
    return found;
}

// Every character the Symbol encoding defines.
Pattern WithSymbolCharacters(Pattern request) {
    FcCharSet* characters = FcCharSetCreate();
    for (int byte = 0x20; byte <= 0xFF; ++byte)
        if (const uint32_t code = SymbolToUnicode(uint8_t(byte)); code > 0x20) FcCharSetAddChar(characters, code);
    FcPatternAddCharSet(request.get(), FC_CHARSET, characters);
    FcCharSetDestroy(characters);
    return request;
}

// The text face that has the most of the Symbol encoding's characters
// (fontconfig ranks the character set above family and style); a symbol
// face is passed over, since its Unicode cmap does not hold those.
std::optional<FontMatch> CoveringFace(bool bold, bool italic) {
    Pattern request = WithSymbolCharacters(StyleRequest(bold, italic));
    FcConfigSubstitute(nullptr, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    FcResult result = FcResultNoMatch;
    FontSet sorted(FcFontSort(nullptr, request.get(), FcFalse, nullptr, &result));
    for (int i = 0; sorted && i < sorted->nfont; ++i) {
        FontMatch found = Describe(sorted->fonts[i]);
        if (found.path.empty() || HoldsSymbolCodes(found.path, found.index)) continue;
        found.reportedFace = found.family;
        found.codes = TextCodes::SymbolEncoding;
        return found;
    }
    return std::nullopt;
}

// Symbol text is drawn by a face with its glyphs at its codes: the named
// face when it is one, else the Symbol face, whatever else the LOGFONT
// names (GDI's mapper weighs the character set above the name). Without
// such a face the codes become the Symbol encoding's characters.
std::optional<FontMatch> MatchSymbolFont(const LOGFONT& font, bool bold, bool italic) {
    const std::string face = FaceNameOf(font);
    for (const std::string& name : {face, std::string(kSymbolFace)}) {
        if (name.empty()) continue;
        std::optional<FontMatch> found = InstalledFace(name, bold, italic);
        if (!found || !CountsAsSymbolFace(found->path, found->index)) continue;
        found->reportedFace = name == face ? face : found->family;
        found->codes = TextCodes::FaceSymbols;
        return found;
    }
    return CoveringFace(bold, italic);
}

}  // namespace

std::string CompatibleFamily(const std::string& faceName) {
    const std::string lower = Lower(faceName);
    for (const Substitute& s : kSubstitutes)
        if (lower == s.face) return s.family;
    return {};
}

std::optional<FontMatch> MatchFont(const LOGFONT& font) {
    if (!FontconfigReady()) return std::nullopt;
    const bool bold = font.lfWeight >= FW_SEMIBOLD;
    const bool italic = font.lfItalic != 0;
    if (!WantsSymbolCodes(font)) return MatchTextFont(font, bold, italic);
    if (std::optional<FontMatch> found = MatchSymbolFont(font, bold, italic)) return found;
    // No face has the characters: the text face draws those it has, and
    // boxes for the others, never the letters of the codes.
    std::optional<FontMatch> found = MatchTextFont(font, bold, italic);
    if (found) found->codes = TextCodes::SymbolEncoding;
    return found;
}

}  // namespace platform::gdi::text
