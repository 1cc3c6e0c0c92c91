// Which font file stands in for a LOGFONT: the metric-compatible families for
// the faces GDI documents rely on, fontconfig's match for other names.
#pragma once

#include <optional>
#include <string>

#include "platform/WinGdi.h"

namespace platform::gdi::text {

struct FontMatch {
    std::string path;
    int index = 0;             // face index inside the file
    std::string family;        // the family of the file
    std::string reportedFace;  // what GetTextFace answers
};

// Null only when fontconfig finds no font file at all.
std::optional<FontMatch> MatchFont(const LOGFONT& font);

// The family that a face name stands in for ("Arial" -> "Liberation Sans"),
// or the empty string for a name with no fixed stand-in.
std::string CompatibleFamily(const std::string& faceName);

}  // namespace platform::gdi::text
