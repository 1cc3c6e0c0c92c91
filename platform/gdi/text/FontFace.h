// The text layer's font: the file matched for a LOGFONT, opened once, and
// its sizes, made on first use and kept.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "gdi/GdiInternal.h"
#include "gdi/text/FontMatch.h"
#include "gdi/text/SizedFont.h"

namespace platform::gdi {

struct FontFace : text::GlyphLookup {
    FontFace(FT_Face face, const text::FontMatch& match, const LOGFONT& font);
    ~FontFace() override;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The font at the scales of a DC's logical units to device pixels.
    text::SizedFont& AtScale(double scaleX, double scaleY);
    // The font at a LOGFONT height and width already in device pixels.
    text::SizedFont& AtDeviceSize(int height, int width);

    FT_UInt GlyphIndex(uint8_t byte) const override;
    const std::string& FaceName() const { return match_.reportedFace; }
    const text::FontMatch& Match() const { return match_; }
    const LOGFONT& LogFont() const { return logFont_; }

    // The cmap a byte of text is looked up in, and the code it is looked up
    // by.
    enum class Lookup {
        Windows1252,      // the Unicode cmap, through the code page
        MicrosoftSymbol,  // the symbol cmap, at U+F000 + byte
        FaceBytes,        // the byte-indexed Macintosh cmap of a symbol face
        SymbolEncoding,   // the Unicode cmap, through the Symbol encoding
    };
    Lookup CodeLookup() const { return lookup_; }

private:
    FT_Face face_;
    text::FontMatch match_;
    LOGFONT logFont_;
    text::FaceUnits units_;
    text::Simulation simulation_;
    Lookup lookup_ = Lookup::Windows1252;
    std::map<std::pair<int, int>, std::unique_ptr<text::SizedFont>> sizes_;
};

// Matches and opens the font of `font`; null when no font file can be used.
FontFace* CreateFontFace(const LOGFONT& font);

}  // namespace platform::gdi
