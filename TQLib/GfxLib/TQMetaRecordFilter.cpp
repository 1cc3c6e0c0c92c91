#include "GfxLib/TQMetaRecordFilter.h"

#include <cstring>

#include "platform/WinGdi.h"

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;

constexpr uint32_t kEmrSetBkColor = 25;
constexpr uint32_t kEmrSelectObject = 37;
constexpr uint32_t kEmrCreatePen = 38;
constexpr uint32_t kEmrCreateBrushIndirect = 39;
constexpr uint32_t kStockObjectFlag = 0x80000000;

constexpr uint16_t kMetaSetBkColor = 0x0201;
constexpr uint16_t kMetaCreatePenIndirect = 0x02FA;
constexpr uint16_t kMetaCreateBrushIndirect = 0x02FC;
constexpr size_t kWmfParameters = 6;  // rdSize (4 bytes) and rdFunction (2)

template <typename T>
T Read(const std::vector<uint8_t>& r, size_t offset) {
    T value;
    std::memcpy(&value, r.data() + offset, sizeof value);
    return value;
}

template <typename T>
void Write(std::vector<uint8_t>& r, size_t offset, T value) {
    std::memcpy(r.data() + offset, &value, sizeof value);
}

// A pen or brush: its style becomes null when it has the key colour; in
// the alpha pass its colour becomes white.
template <typename Style>
void FilterObject(std::vector<uint8_t>& r, size_t styleAt, size_t colourAt, Style nullStyle,
                  const TQMetaFilterMode& mode) {
    if (mode.colourKey && Read<uint32_t>(r, colourAt) == mode.key) Write<Style>(r, styleAt, nullStyle);
    if (mode.alphaPass) Write<uint32_t>(r, colourAt, kWhite);
}

// Stock brushes 0-4 become the white brush and the two stock pens the
// white pen; the null brush and pen stay.
uint32_t WhiteStockObject(uint32_t handle) {
    const uint32_t stock = handle & ~kStockObjectFlag;
    if (stock <= BLACK_BRUSH) return kStockObjectFlag | WHITE_BRUSH;
    if (stock == WHITE_PEN || stock == BLACK_PEN) return kStockObjectFlag | WHITE_PEN;
    return handle;
}

}  // namespace

TQRecordVerdict TQFilterEnhRecord(std::vector<uint8_t>& r, const TQMetaFilterMode& mode) {
    if (r.size() < 8) return TQRecordVerdict::Skip;
    const uint32_t type = Read<uint32_t>(r, 0);
    switch (type) {
    case kEmrSetBkColor:
        if (r.size() < 12) return TQRecordVerdict::Skip;
        if (mode.alphaPass) Write<uint32_t>(r, 8, kWhite);
        break;
    case kEmrSelectObject: {
        if (r.size() < 12) return TQRecordVerdict::Skip;
        const uint32_t handle = Read<uint32_t>(r, 8);
        if (mode.alphaPass && (handle & kStockObjectFlag)) Write<uint32_t>(r, 8, WhiteStockObject(handle));
        break;
    }
    case kEmrCreatePen:  // ihPen, then LOGPEN: style, width (8 bytes), colour
        if (r.size() < 28) return TQRecordVerdict::Skip;
        FilterObject<uint32_t>(r, 12, 24, PS_NULL, mode);
        break;
    case kEmrCreateBrushIndirect:  // ihBrush, then style, colour, hatch
        if (r.size() < 24) return TQRecordVerdict::Skip;
        FilterObject<uint32_t>(r, 12, 16, BS_NULL, mode);
        break;
    default: break;
    }
    return TQRecordVerdict::Play;
}

TQRecordVerdict TQFilterWmfRecord(std::vector<uint8_t>& r, const TQMetaFilterMode& mode) {
    if (r.size() < kWmfParameters) return TQRecordVerdict::Skip;
    const uint16_t function = Read<uint16_t>(r, 4);
    const size_t p = kWmfParameters;
    switch (function) {
    case kMetaSetBkColor:
        if (r.size() < 10) return TQRecordVerdict::Skip;
        if (mode.alphaPass) Write<uint32_t>(r, p, kWhite);
        break;
    case kMetaCreatePenIndirect:  // style (word), width (two words), colour
        if (r.size() < 16) return TQRecordVerdict::Skip;
        FilterObject<uint16_t>(r, p, p + 6, PS_NULL, mode);
        break;
    case kMetaCreateBrushIndirect:  // style (word), colour, hatch (word)
        if (r.size() < 14) return TQRecordVerdict::Skip;
        FilterObject<uint16_t>(r, p, p + 2, BS_NULL, mode);
        break;
    default: break;
    }
    return TQRecordVerdict::Play;
}
