// Validation and aligned copies of DIBs carried by records.
#include "gdi/metafile/RecordDib.h"

#include <cstring>

namespace platform::gdi::metafile {
namespace {

constexpr uint64_t kInfoHeaderBytes = sizeof(BITMAPINFOHEADER);

struct DibLayout {
    uint64_t tableBytes = 0;  // bit-field masks and colour table after the header
    uint64_t imageBytes = 0;  // bytes of pixels the header asks for
};

bool IsSupportedFormat(WORD bitCount, DWORD compression) {
    switch (compression) {
        case BI_RGB:
            return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
                   bitCount == 32;
        case BI_RLE8: return bitCount == 8;
        case BI_RLE4: return bitCount == 4;
        case BI_BITFIELDS: return bitCount == 16 || bitCount == 32;
        default: return false;
    }
}

// False for a header no DIB reader should trust.
bool Layout(const RecordView& header, UINT usage, uint64_t bitsBytes, DibLayout& layout) {
    const uint64_t headerBytes = header.U32(0);
    const int64_t width = header.I32(4);
    const int64_t height = header.I32(8);
    const WORD planes = header.U16(12);
    const WORD bitCount = header.U16(14);
    const DWORD compression = header.U32(16);
    const uint64_t coloursUsed = header.U32(32);
    if (headerBytes < kInfoHeaderBytes || width <= 0 || height == 0 || planes != 1) return false;
    if (!IsSupportedFormat(bitCount, compression)) return false;
    const uint64_t maxColours = bitCount <= 8 ? (uint64_t(1) << bitCount) : 256;
    const uint64_t colours = coloursUsed ? coloursUsed : (bitCount <= 8 ? maxColours : 0);
    if (colours > maxColours) return false;
    const uint64_t masks = (compression == BI_BITFIELDS && headerBytes == kInfoHeaderBytes) ? 12 : 0;
    layout.tableBytes = masks + colours * (usage == DIB_PAL_COLORS ? 2 : 4);
    if (compression == BI_RLE4 || compression == BI_RLE8) {
        // Runs are decoded against biSizeImage; it is set to the bytes the
        // record really holds below.
        layout.imageBytes = bitsBytes;
        return bitsBytes > 0;
    }
    const uint64_t stride = (uint64_t(width) * bitCount + 31) / 32 * 4;
    layout.imageBytes = stride * uint64_t(height < 0 ? -height : height);
    return layout.imageBytes <= bitsBytes;
}

}  // namespace

RecordDib::RecordDib(const RecordView& record, uint64_t infoOffset, uint64_t infoBytes, uint64_t bitsOffset,
                     uint64_t bitsBytes, UINT usage) {
    Load(record, infoOffset, infoBytes, bitsOffset, bitsBytes, usage);
}

RecordDib RecordDib::Packed(const RecordView& record, uint64_t offset, UINT usage) {
    RecordDib dib;
    if (!record.Has(offset, kInfoHeaderBytes)) return dib;
    RecordView header(record.Data() + offset, record.Size() - size_t(offset));
    DibLayout layout;
    if (!Layout(header, usage, UINT64_MAX, layout)) return dib;
    const uint64_t infoBytes = header.U32(0) + layout.tableBytes;
    if (!record.Has(offset, infoBytes)) return dib;
    dib.Load(record, offset, infoBytes, offset + infoBytes, record.Size() - offset - infoBytes, usage);
    return dib;
}

void RecordDib::Load(const RecordView& record, uint64_t infoOffset, uint64_t infoBytes, uint64_t bitsOffset,
                     uint64_t bitsBytes, UINT usage) {
    m_valid = false;
    if (!record.Has(infoOffset, infoBytes) || !record.Has(bitsOffset, bitsBytes)) return;
    if (infoBytes < kInfoHeaderBytes) return;
    RecordView header(record.Data() + infoOffset, size_t(infoBytes));
    DibLayout layout;
    if (!Layout(header, usage, bitsBytes, layout)) return;
    const uint64_t headerAndTable = uint64_t(header.U32(0)) + layout.tableBytes;
    if (headerAndTable > infoBytes) return;
    // Header, table and pixels in one aligned block, pixels on a 4-byte
    // boundary as rows of a DIB must be.
    m_bitsStart = size_t((headerAndTable + 3) / 4 * 4);
    m_storage.assign(size_t((m_bitsStart + layout.imageBytes + 3) / 4), 0);
    auto* bytes = reinterpret_cast<uint8_t*>(m_storage.data());
    std::memcpy(bytes, record.Data() + infoOffset, size_t(headerAndTable));
    std::memcpy(bytes + m_bitsStart, record.Data() + bitsOffset, size_t(layout.imageBytes));
    auto* info = reinterpret_cast<BITMAPINFOHEADER*>(bytes);
    const DWORD compression = info->biCompression;
    if (compression == BI_RLE4 || compression == BI_RLE8) info->biSizeImage = DWORD(layout.imageBytes);
    // A packed block must have its pixels straight after the table.
    if (m_bitsStart != headerAndTable) {
        std::vector<uint32_t> packed(size_t((headerAndTable + layout.imageBytes + 3) / 4), 0);
        auto* out = reinterpret_cast<uint8_t*>(packed.data());
        std::memcpy(out, bytes, size_t(headerAndTable));
        std::memcpy(out + headerAndTable, bytes + m_bitsStart, size_t(layout.imageBytes));
        m_packed = std::move(packed);
    }
    m_valid = true;
}

}  // namespace platform::gdi::metafile
