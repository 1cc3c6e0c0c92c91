/*
 * Starts fontconfig once for the process and turns its patterns into the text layer's strings and
 * FontMatch records. Face names go in as Windows-1252 re-encoded to UTF-8 and are compared in
 * lower case. One flag, set through HideSymbolFaces, decides whether symbol faces count; matching
 * and listing both consult it through the query functions here.
 */
#include "gdi/text/Fontconfig.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "gdi/text/Charset.h"
#include "gdi/text/SymbolFaces.h"

namespace platform::gdi::text {
namespace {

bool g_symbolFacesHidden = false;

}  // namespace

// The configuration is released at exit so that leak checkers see a clean
// process; nothing matches fonts after that. The Symbol face's file joins
// the configuration's fonts when it is installed.
bool FontconfigReady() {
    // The static initialiser runs on the first call only, so a failed start is remembered and not
    // tried again.
    static const bool ok = [] {
        if (FcInit() != FcTrue) return false;
        std::atexit([] { FcFini(); });
        std::error_code error;
        // The error_code overload turns a missing file into false instead of an exception. The
        // result of adding it is ignored, so matching still works without it.
        if (std::filesystem::is_regular_file(kSymbolFaceFile, error))
            FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(kSymbolFaceFile));
        return true;
    }();
    return ok;
}

std::string Lower(std::string text) {
    // Taking unsigned char keeps bytes above 0x7F from reaching tolower as negative values, which
    // would be undefined.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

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
            // Windows-1252 0x80 is U+20AC, so it leaves here as E2 82 AC; 0xE9 takes the two-byte
            // branch and becomes C3 A9.
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }
    return out;
}

std::string StringOf(FcPattern* pattern, const char* property) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, property, 0, &value) != FcResultMatch) return {};
    // The string belongs to the pattern, so it is copied out before the pattern can be destroyed.
    return reinterpret_cast<const char*>(value);
}

int IntegerOf(FcPattern* pattern, const char* property, int fallback) {
    int value = fallback;
    // A failed lookup leaves the value untouched, so the fallback is returned.
    FcPatternGetInteger(pattern, property, 0, &value);
    return value;
}

std::string FamilyNamed(FcPattern* pattern, const std::string& family) {
    const std::string wanted = Lower(Utf8Of(family));
    FcChar8* value = nullptr;
    // A pattern can carry several family names, so each index is tried until fontconfig has no
    // more.
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        const std::string name = reinterpret_cast<const char*>(value);
        if (Lower(name) == wanted) return name;
    }
    return {};
}

FontMatch Describe(FcPattern* pattern) {
    FontMatch found;
    found.path = StringOf(pattern, FC_FILE);
    found.index = IntegerOf(pattern, FC_INDEX, 0);
    found.family = StringOf(pattern, FC_FAMILY);
    return found;
}

bool SymbolFacesHidden() { return g_symbolFacesHidden; }

bool CountsAsSymbolFace(const std::string& path, int index) {
    return !g_symbolFacesHidden && HoldsSymbolCodes(path, index);
}

void HideSymbolFaces(bool hidden) { g_symbolFacesHidden = hidden; }

}  // namespace platform::gdi::text
