/*
 * Picks the span routine for a blit from a table. ChooseMapFunction gets a row from the blit modes
 * and a column from the pixel formats, then reads the entry. An unknown mode or depth gives null,
 * and so do the empty entries, so callers must test the result before calling it.
 */
#include "TQSpanTable.h"

#include "TQSpanBlend.h"
#include "TQSpanCopy.h"
#include "TQSpanDither.h"

namespace {

// Has to match the number of TQSpanColumn values; a row with fewer entries would be padded with
// null.
constexpr int kColumns = 6;

// Rows in TQSpanBlock order, columns in TQSpanColumn order. The 15 and 16
// columns share the copies; no 8-bit destination blends by alpha.
constexpr TQSpanRoutine kMapFunctions[][kColumns] = {
    {TQSpanCopy8, TQSpanCopy16, TQSpanCopy16, TQSpanCopy24, TQSpanCopy32, TQSpanDither},
    {TQSpanCopyKey8, TQSpanCopyKey16, TQSpanCopyKey16, TQSpanCopyKey24, TQSpanCopyKey32, TQSpanDitherKey},
    {TQSpanCopyMask8, TQSpanCopyMask16, TQSpanCopyMask16, TQSpanCopyMask24, TQSpanCopyMask32, TQSpanDitherMask},
    {nullptr, TQSpanBlend15, TQSpanBlend16, TQSpanBlend24, TQSpanBlend32, TQSpanDitherBlend},
    {nullptr, TQSpanBlendBoth15, TQSpanBlendBoth16, TQSpanBlendBoth24, TQSpanBlendBoth32, nullptr},
};

}  // namespace

std::optional<TQSpanBlock> TQSpanBlockFor(int32_t sourceBlitMode, int32_t destinationBlitMode) {
    switch (sourceBlitMode) {
        case 0: return TQSpanBlock::Opaque;
        case 1: return TQSpanBlock::ColourKey;
        case 2: return TQSpanBlock::Mask1;
        // The destination's mode matters only for an alpha source.
        case 3: return destinationBlitMode == 3 ? TQSpanBlock::Alpha8OnAlpha8 : TQSpanBlock::Alpha8;
        default: return std::nullopt;
    }
}

std::optional<TQSpanColumn> TQSpanColumnFor(const TQSpanFormat& source, const TQSpanFormat& destination) {
    // Tested before the switch, which would give Bits8 for this pair. Other source depths are not
    // looked at, so the source must already match the destination's pixel size.
    if (source.bitsPerPixel == 24 && destination.bitsPerPixel == 8) return TQSpanColumn::Bits24To8;
    switch (destination.bitsPerPixel) {
        case 8: return TQSpanColumn::Bits8;
        case 15: return TQSpanColumn::Bits15;
        case 16: return destination.greenMask == 0x03E0 ? TQSpanColumn::Bits15 : TQSpanColumn::Bits16;
        case 24: return TQSpanColumn::Bits24;
        case 32: return TQSpanColumn::Bits32;
        default: return std::nullopt;
    }
}

TQSpanRoutine TQSpanRoutineFor(TQSpanBlock block, TQSpanColumn column) {
    // The enum values index the table directly and unchecked, so enums and table must be reordered
    // together.
    return kMapFunctions[static_cast<int>(block)][static_cast<int>(column)];
}

TQSpanRoutine ChooseMapFunction(int32_t sourceBlitMode, int32_t destinationBlitMode, const TQSpanFormat& source,
                                const TQSpanFormat& destination) {
    const std::optional<TQSpanBlock> block = TQSpanBlockFor(sourceBlitMode, destinationBlitMode);
    const std::optional<TQSpanColumn> column = TQSpanColumnFor(source, destination);
    if (!block || !column) return nullptr;
    return TQSpanRoutineFor(*block, *column);
}
