// The fontconfig side of face matching: the process's configuration and
// the small conversions between its patterns and the text layer's names.
// Only the face-matching sources include this.
#pragma once

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>

#include "gdi/text/FontMatch.h"

namespace platform::gdi::text {

// False when fontconfig cannot start; nothing can be matched then.
bool FontconfigReady();

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

std::string Lower(std::string text);
// Face names are Windows-1252 bytes; fontconfig takes UTF-8.
std::string Utf8Of(const std::string& windows1252);

std::string StringOf(FcPattern* pattern, const char* property);
int IntegerOf(FcPattern* pattern, const char* property, int fallback);
// The spelling `pattern` gives the family `family`, empty when it has no
// such family name.
std::string FamilyNamed(FcPattern* pattern, const std::string& family);
// The file, face index and first family of a matched or listed font.
FontMatch Describe(FcPattern* pattern);

// Whether the test hook hides the installed symbol faces.
bool SymbolFacesHidden();
// Whether the file holds symbol codes, unless the test hook hides them.
bool CountsAsSymbolFace(const std::string& path, int index);

}  // namespace platform::gdi::text
