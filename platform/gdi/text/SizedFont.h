// One font at one pixel size: its GDI metrics and its glyphs, rendered once
// without anti-aliasing and kept (text is drawn every frame).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "gdi/text/FaceUnits.h"

namespace platform::gdi::text {

// A glyph as the text layer draws it: one byte per pixel (0 = not covered),
// placed with its top-left at (pen x + left, baseline - top).
struct Glyph {
    int advance = 0;  // hinted, whole pixels
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

// How a byte of text becomes a glyph index of the face.
class GlyphLookup {
public:
    virtual ~GlyphLookup() = default;
    virtual FT_UInt GlyphIndex(uint8_t byte) const = 0;
};

class SizedFont {
public:
    // `face` outlives this object; the size is made on it and freed with it.
    SizedFont(FT_Face face, const GlyphLookup& lookup, const FaceUnits& units, const CellSize& cell,
              const Simulation& simulation, const LOGFONT& font);
    ~SizedFont();
    SizedFont(const SizedFont&) = delete;
    SizedFont& operator=(const SizedFont&) = delete;

    const TEXTMETRIC& Metrics() const { return metrics_; }
    const Glyph& GlyphOf(uint8_t byte);
    // The glyph turned `tenths` of a degree counter-clockwise; its box and
    // offsets are those of the turned bitmap, its advance the upright one.
    const Glyph& GlyphOf(uint8_t byte, int tenths);
    int Advance(uint8_t byte) { return GlyphOf(byte).advance; }
    LineBand Underline() const { return underline_; }
    LineBand StrikeOut() const { return strikeOut_; }

private:
    void Activate() const;
    Glyph Render(uint8_t byte, int tenths) const;
    Glyph Turned(uint8_t byte, int tenths);

    FT_Face face_;
    FT_Size size_ = nullptr;
    const GlyphLookup& lookup_;
    Simulation simulation_;
    TEXTMETRIC metrics_;
    LineBand underline_;
    LineBand strikeOut_;
    using GlyphSet = std::array<std::unique_ptr<Glyph>, 256>;
    GlyphSet glyphs_;
    // Turned glyphs by angle. Text that spins takes a new angle every frame,
    // so the set is bounded and dropped whole when full.
    std::map<int, GlyphSet> turned_;
};

}  // namespace platform::gdi::text
