/*
 * Prepares a span blit: it reduces surface formats to what the routine tables need, checks the
 * source's mask, looks up the routine and fills the palette block. The simple effect blitter
 * shares the format and mask helpers.
 */
#include "GfxLib/effects/TQMapFunctionBlitter.h"

#include "GfxLib/TQGfxSurface.h"
#include "GfxLib/TQGfxSurfaceDib.h"
#include "GfxLib/TQPalette.h"
#include "GfxLib/TQPixelFormat.h"

TQSpanFormat TQSpanFormatOf(TQGfxSurface& surface) {
    TQPixelFormat format;
    surface.GetPixelFormat(format);
    return TQSpanFormat{format.bitsPerPixel, format.greenMask};
}

bool TQHasMaskFor(int32_t blitMode, const TQGfxSurfaceDib* mask) {
    if (blitMode == TQGfxSurface::kBitMask) return mask != nullptr && mask->format.bitsPerPixel == 1;
    if (blitMode == TQGfxSurface::kAlphaMask) return mask != nullptr && mask->format.bitsPerPixel == 8;
    return true;
}

std::optional<TQSpanColumn> TQMapFunctionBlitter::ChooseColumn() {
    return TQSpanColumnFor(TQSpanFormatOf(*m_source), TQSpanFormatOf(*m_destination));
}

TQSpanRoutine TQMapFunctionBlitter::ChooseMapFunction(TQSpanColumn column) {
    // The blit modes alone decide the block; a pair without one gives null, just as an empty table
    // place does, so callers test once.
    const std::optional<TQSpanBlock> block = TQSpanBlockFor(m_source->GetBlitMode(), m_destination->GetBlitMode());
    return block ? TQSpanRoutineFor(*block, column) : nullptr;
}

bool TQMapFunctionBlitter::FillPaletteBlock(TQPaletteBlock& block, TQPalette* palette, TQSpanColumn column) {
    const bool eightBit = column == TQSpanColumn::Bits8 || column == TQSpanColumn::Bits24To8;
    // Only the dither fails without a valid palette. A plain 8-bit column goes on with the block's
    // tables left as they were, so its routine must not count on them being filled here.
    if (eightBit && palette != nullptr && palette->IsValid()) {
        block.inverseMap = palette->GetInverseMap();
        block.colourTable = palette->GetColourTable();
        block.fifteenBitColours = palette->Get15BitColours();
    } else if (column == TQSpanColumn::Bits24To8) {
        return false;  // nothing to dither to
    }
    block.colourKey = m_source->GetColourKey();
    block.level = m_level;
    return true;
}
