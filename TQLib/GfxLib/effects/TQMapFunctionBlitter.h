// The base of the blitters that draw through span routines (map functions):
// the stretch blitter and the texture mapper. It chooses the routine for
// the source and destination and gathers the palette block the routines
// get as their span value.
#pragma once

#include <optional>

#include "GfxLib/TQSpanTable.h"
#include "GfxLib/effects/TQEffectBlitter.h"

class TQGfxSurface;
class TQPalette;
struct TQGfxSurfaceDib;

// The depth and green mask of a surface's pixel format.
TQSpanFormat TQSpanFormatOf(TQGfxSurface& surface);

// Whether a source of this blit mode has the mask plane its routines read:
// 1 bit for mode 2, 8 bits for mode 3; modes without a mask need none.
bool TQHasMaskFor(int32_t blitMode, const TQGfxSurfaceDib* mask);

class TQMapFunctionBlitter : public TQEffectBlitter {
public:
    using TQEffectBlitter::TQEffectBlitter;

protected:
    // The destination column for the two formats; null at depths that have
    // no map functions.
    std::optional<TQSpanColumn> ChooseColumn();
    // The routine for the source's and destination's blit modes in that
    // column; null where the table has none.
    TQSpanRoutine ChooseMapFunction(TQSpanColumn column);
    // The tables of `palette` for an 8-bit destination, then the source's
    // key (kept as a pixel value once the source has pixels) and the level.
    // False when a dither onto 8 bits has no usable palette.
    bool FillPaletteBlock(TQPaletteBlock& block, TQPalette* palette, TQSpanColumn column);
};
