#include "gdi/text/SizedFont.h"

#include FT_OUTLINE_H
#include FT_SIZES_H

#include <cmath>
#include <numbers>

namespace platform::gdi::text {
namespace {

// tan 12 degrees in 16.16: the slant of a synthesised italic.
constexpr FT_Fixed kItalicShear = 0x0366A;
// A synthesised bold widens every stem by one pixel (26.6) and every advance
// by the same pixel, as GDI's simulation does.
constexpr FT_Pos kBoldWidening = 64;

void Simulate(FT_GlyphSlot slot, const Simulation& simulation) {
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return;
    if (simulation.italic) {
        FT_Matrix shear{0x10000, kItalicShear, 0, 0x10000};
        FT_Outline_Transform(&slot->outline, &shear);
    }
    if (simulation.bold) FT_Outline_EmboldenXY(&slot->outline, kBoldWidening, 0);
}

// A counter-clockwise turn in FreeType's y-up glyph space, 16.16.
FT_Matrix Turn(int tenths) {
    const double radians = tenths * std::numbers::pi / 1800;
    const auto cosine = FT_Fixed(std::lround(std::cos(radians) * 0x10000));
    const auto sine = FT_Fixed(std::lround(std::sin(radians) * 0x10000));
    return FT_Matrix{cosine, -sine, sine, cosine};
}

// The glyph turned a quarter counter-clockwise about its pen position: the
// pixel at (a, b) from the pen moves to (b, -a - 1).
Glyph QuarterTurned(const Glyph& upright) {
    Glyph turned;
    turned.advance = upright.advance;
    turned.left = -upright.top;
    turned.top = upright.left + upright.width;
    turned.width = upright.height;
    turned.height = upright.width;
    turned.coverage.resize(upright.coverage.size());
    for (int j = 0; j < upright.height; ++j)
        for (int i = 0; i < upright.width; ++i)
            turned.coverage[size_t(upright.width - 1 - i) * turned.width + j] =
                upright.coverage[size_t(j) * upright.width + i];
    return turned;
}

// At most this many angles keep their turned glyphs.
constexpr size_t kMaxTurnedAngles = 8;

// FreeType's mono bitmaps hold 8 pixels a byte, most significant bit first.
void Unpack(const FT_Bitmap& bitmap, Glyph& glyph) {
    glyph.width = int(bitmap.width);
    glyph.height = int(bitmap.rows);
    glyph.coverage.assign(size_t(glyph.width) * glyph.height, 0);
    for (int y = 0; y < glyph.height; ++y) {
        const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x)
            glyph.coverage[size_t(y) * glyph.width + x] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFF : 0;
    }
}

}  // namespace

SizedFont::SizedFont(FT_Face face, const GlyphLookup& lookup, const FaceUnits& units, const CellSize& cell,
                     const Simulation& simulation, const LOGFONT& font)
    : face_(face),
      lookup_(lookup),
      simulation_(simulation),
      metrics_(BuildTextMetric(units, cell, font, simulation)),
      underline_(UnderlineBand(units, cell.emY)),
      strikeOut_(StrikeOutBand(units, cell.emY)) {
    if (FT_New_Size(face_, &size_) != 0) size_ = nullptr;
    Activate();
    FT_Set_Char_Size(face_, FT_F26Dot6(std::lround(cell.emX * 64)), FT_F26Dot6(cell.emY) * 64, 72, 72);
}

SizedFont::~SizedFont() {
    if (size_) FT_Done_Size(size_);
}

void SizedFont::Activate() const {
    if (size_) FT_Activate_Size(size_);
}

const Glyph& SizedFont::GlyphOf(uint8_t byte) {
    auto& slot = glyphs_[byte];
    if (!slot) slot = std::make_unique<Glyph>(Render(byte, 0));
    return *slot;
}

const Glyph& SizedFont::GlyphOf(uint8_t byte, int tenths) {
    if (tenths == 0) return GlyphOf(byte);
    if (turned_.size() >= kMaxTurnedAngles && !turned_.contains(tenths)) turned_.clear();
    auto& slot = turned_[tenths][byte];
    if (!slot) slot = std::make_unique<Glyph>(Turned(byte, tenths));
    return *slot;
}

// Quarter turns turn the upright bitmap rather than the outline: the
// rasteriser places dropout pixels by its scan direction, so a turned
// outline can come out a pixel away from the upright glyph turned.
Glyph SizedFont::Turned(uint8_t byte, int tenths) {
    if (tenths % 900 != 0) return Render(byte, tenths);
    Glyph glyph = GlyphOf(byte);
    for (int quarter = 0; quarter < tenths / 900; ++quarter) glyph = QuarterTurned(glyph);
    return glyph;
}

// The outline is hinted for monochrome output so that stems fall on the
// pixel grid. The advance is the design advance rounded to whole pixels, not
// the hinted one: the stand-in families share their design advances with the
// faces they replace, whose hinted widths GDI reports are essentially those
// rounded values, while the stand-ins' own hinting moves them by a pixel or
// more. A glyph that cannot be loaded draws nothing and takes no room.
// A turned glyph is turned after hinting and after the simulated styles,
// which slant and widen the upright outline (a transform set on the face
// would turn it before them).
Glyph SizedFont::Render(uint8_t byte, int tenths) const {
    Glyph glyph;
    Activate();
    if (FT_Load_Glyph(face_, lookup_.GlyphIndex(byte), FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0) return glyph;
    FT_GlyphSlot slot = face_->glyph;
    Simulate(slot, simulation_);
    if (tenths != 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        const FT_Matrix turn = Turn(tenths);
        FT_Outline_Transform(&slot->outline, &turn);
    }
    glyph.advance = int((slot->linearHoriAdvance + 0x8000) >> 16) + (simulation_.bold ? 1 : 0);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    Unpack(slot->bitmap, glyph);
    return glyph;
}

}  // namespace platform::gdi::text
