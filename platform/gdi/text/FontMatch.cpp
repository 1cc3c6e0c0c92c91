#include "gdi/text/FontMatch.h"

#include "gdi/text/Charset.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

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

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string FaceNameOf(const LOGFONT& font) { return std::string(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE)); }

// The family GDI's mapper would pick from the pitch and family bits alone.
const char* FamilyByPitch(BYTE pitchAndFamily) {
    if ((pitchAndFamily & 0x0F) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN) return kMono;
    if ((pitchAndFamily & 0xF0) == FF_ROMAN) return kSerif;
    return kSans;
}

// Fontconfig's configuration is released at exit so that leak checkers see
// a clean process; nothing matches fonts after that.
bool Initialised() {
    static const bool ok = [] {
        if (FcInit() != FcTrue) return false;
        std::atexit([] { FcFini(); });
        return true;
    }();
    return ok;
}

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// Face names are Windows-1252 bytes; fontconfig takes UTF-8.
std::string Utf8Of(const std::string& windows1252) {
    std::string out;
    for (unsigned char byte : windows1252) {
        uint32_t code = Windows1252ToUnicode(byte);
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }
    return out;
}

Pattern BestMatch(const std::string& family, bool bold, bool italic) {
    Pattern request(FcPatternCreate());
    const std::string name = Utf8Of(family);
    FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(request.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(request.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(request.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    FcResult result = FcResultNoMatch;
    return Pattern(FcFontMatch(nullptr, request.get(), &result));
}

bool HasFamily(FcPattern* match, const std::string& family) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        if (Lower(reinterpret_cast<const char*>(value)) == Lower(Utf8Of(family))) return true;
    return false;
}

std::string StringOf(FcPattern* match, const char* property) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(match, property, 0, &value) != FcResultMatch) return {};
    return reinterpret_cast<const char*>(value);
}

int IntegerOf(FcPattern* match, const char* property, int fallback) {
    int value = fallback;
    FcPatternGetInteger(match, property, 0, &value);
    return value;
}

FontMatch Describe(FcPattern* match) {
    FontMatch found;
    found.path = StringOf(match, FC_FILE);
    found.index = IntegerOf(match, FC_INDEX, 0);
    found.family = StringOf(match, FC_FAMILY);
    return found;
}

}  // namespace

std::string CompatibleFamily(const std::string& faceName) {
    const std::string lower = Lower(faceName);
    for (const Substitute& s : kSubstitutes)
        if (lower == s.face) return s.family;
    return {};
}

std::optional<FontMatch> MatchFont(const LOGFONT& font) {
    if (!Initialised()) return std::nullopt;
    const bool bold = font.lfWeight >= FW_SEMIBOLD;
    const bool italic = font.lfItalic != 0;
    const std::string face = FaceNameOf(font);

    // A substituted face keeps its own name, as GDI reports an installed one;
    // a face fontconfig knows is itself; anything else is GDI's pick by pitch.
    std::string family = CompatibleFamily(face);
    std::string reported = face;
    Pattern match;
    if (family.empty() && !face.empty()) {
        match = BestMatch(face, bold, italic);
        if (match && !HasFamily(match.get(), face)) match.reset();
    }
    if (!match) {
        if (family.empty()) {
            family = FamilyByPitch(font.lfPitchAndFamily);
            reported.clear();
        }
        match = BestMatch(family, bold, italic);
    }
    if (!match) return std::nullopt;
    FontMatch found = Describe(match.get());
    if (found.path.empty()) return std::nullopt;
    found.reportedFace = reported.empty() ? found.family : reported;
    return found;
}

}  // namespace platform::gdi::text
