// Which font file stands in for a LOGFONT: the metric-compatible families for
// the faces GDI documents rely on, fontconfig's match for other names, and a
// face with symbol glyphs at their codes for symbol text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/WinGdi.h"

namespace platform::gdi::text {

// How the bytes of a string find their glyphs in the matched face.
enum class TextCodes {
    Windows1252,      // through the code page to the face's characters
    FaceSymbols,      // the codes of a symbol face, read by its own cmap
    SymbolEncoding,   // Symbol codes mapped to Unicode, for a face without them
};

struct FontMatch {
    std::string path;
    int index = 0;             // face index inside the file
    std::string family;        // the family of the file
    std::string reportedFace;  // what GetTextFace answers
    TextCodes codes = TextCodes::Windows1252;
};

// Null only when fontconfig finds no font file at all.
std::optional<FontMatch> MatchFont(const LOGFONT& font);

// The family that a face name stands in for ("Arial" -> "Liberation Sans"),
// or the empty string for a name with no fixed stand-in.
std::string CompatibleFamily(const std::string& faceName);

// The files installed under a face name, each style of it, named as GDI
// names the face; for the empty name one file of every family.
struct InstalledStyle {
    std::string path;
    int index = 0;
    std::string face;
};
std::vector<InstalledStyle> InstalledStyles(const std::string& faceName);

// For tests: while hidden, no installed face counts as holding symbol
// codes, as on a machine without one, so symbol text takes the Unicode road.
void HideSymbolFaces(bool hidden);

}  // namespace platform::gdi::text
