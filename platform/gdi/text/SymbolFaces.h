// Symbol fonts: which LOGFONTs ask for one, and how a face holds the codes
// of symbol text, if it does.
#pragma once

#include <string>

#include "gdi/text/FreeType.h"
#include "platform/WinGdi.h"

namespace platform::gdi::text {

// The face the Symbol encoding is drawn with when a LOGFONT names no other
// symbol face.
constexpr const char* kSymbolFace = "Symbol";
// Where the Debian package of that face puts it: outside the folders that
// fontconfig scans, so it is added to the process's own fonts.
constexpr const char* kSymbolFaceFile = "/usr/share/wine/fonts/symbol.ttf";

// Text of the symbol character set, or in the Symbol face whatever its
// character set, holds symbol codes rather than Windows-1252 letters.
bool WantsSymbolCodes(const LOGFONT& font);

enum class SymbolCmap {
    None,             // a text face
    MicrosoftSymbol,  // the Windows symbol cmap, codes at U+F000 + byte
    Bytes,            // a face that claims the symbol code page and keeps
                      // its codes in its byte-indexed Macintosh cmap
};
SymbolCmap SymbolCmapOf(FT_Face face);

// Whether the face in the file holds symbol codes (false for a file that
// cannot be read). Files are read once.
bool HoldsSymbolCodes(const std::string& path, int index);

}  // namespace platform::gdi::text
