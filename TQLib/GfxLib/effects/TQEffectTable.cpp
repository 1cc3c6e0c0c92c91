#include "GfxLib/effects/TQEffectTable.h"

#include "GfxLib/TQGfxSession.h"
#include "GfxLib/effects/TQEffectAlphaBlend.h"
#include "GfxLib/effects/TQEffectDither.h"
#include "GfxLib/effects/TQEffectMaskCopy.h"

namespace {

constexpr int kColumns = 6;
constexpr int kBlocks = 5;
using Table = TQEffectRoutine[kBlocks][kColumns];

// Rows in TQSpanBlock order, columns in TQSpanColumn order (8, 15, 16, 24,
// 32, 24 to 8).
constexpr Table kPlain = {
    {nullptr, nullptr, nullptr, nullptr, nullptr, TQEffectDither},
    {nullptr, nullptr, nullptr, nullptr, nullptr, TQEffectDitherKey},
    {nullptr, TQEffectMaskCopy16, TQEffectMaskCopy16, TQEffectMaskCopy24, TQEffectMaskCopy32, TQEffectDitherMask},
    {TQEffectAlphaBlend8, TQEffectAlphaBlend15, TQEffectAlphaBlend16, TQEffectAlphaBlend24, TQEffectAlphaBlend32,
     TQEffectDitherBlend},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The processor's own table. A form of the 15-, 16- and 24-bit blends with
// the fields side by side in 16-bit lanes (as packed multiplies hold them)
// measured slower than the plain loops, which the compiler already keeps in
// registers, so both tables hold the plain routines.
constexpr const Table& kMmx = kPlain;

std::optional<int32_t> EffectiveDepth(const TQSpanFormat& format) {
    switch (format.bitsPerPixel) {
        case 8: case 15: case 24: case 32: return format.bitsPerPixel;
        case 16: return format.greenMask == 0x03E0 ? 15 : 16;
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<TQSpanColumn> TQEffectColumnFor(const TQSpanFormat& source, const TQSpanFormat& target) {
    if (source.bitsPerPixel == 24 && target.bitsPerPixel == 8) return TQSpanColumn::Bits24To8;
    const std::optional<int32_t> depth = EffectiveDepth(source);
    // A routine writes pixels of the source's size: onto another depth it
    // would write past the target's rows.
    if (!depth || depth != EffectiveDepth(target)) return std::nullopt;
    switch (*depth) {
        case 8: return TQSpanColumn::Bits8;
        case 15: return TQSpanColumn::Bits15;
        case 16: return TQSpanColumn::Bits16;
        case 24: return TQSpanColumn::Bits24;
        default: return TQSpanColumn::Bits32;
    }
}

TQEffectRoutine TQEffectRoutineFor(TQEffectTableKind table, TQSpanBlock block, TQSpanColumn column) {
    const Table& routines = table == TQEffectTableKind::Mmx ? kMmx : kPlain;
    return routines[static_cast<int>(block)][static_cast<int>(column)];
}

TQEffectTableKind TQEffectTableForProcessor() {
    return TQGfxSession::GetCPUType() >= 10 ? TQEffectTableKind::Mmx : TQEffectTableKind::Plain;
}

TQEffectRoutine ChooseEffectRoutine(int32_t sourceBlitMode, int32_t targetBlitMode, const TQSpanFormat& source,
                                    const TQSpanFormat& target) {
    const std::optional<TQSpanBlock> block = TQSpanBlockFor(sourceBlitMode, targetBlitMode);
    const std::optional<TQSpanColumn> column = TQEffectColumnFor(source, target);
    if (!block || !column) return nullptr;
    return TQEffectRoutineFor(TQEffectTableForProcessor(), *block, *column);
}
