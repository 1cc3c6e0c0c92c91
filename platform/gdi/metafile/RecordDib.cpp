// Validation and aligned copies of DIBs carried by records.
#include "gdi/metafile/RecordDib.h"

#include <algorithm>
#include <cstring>

namespace platform::gdi::metafile {
namespace {

constexpr uint64_t kInfoHeaderBytes = sizeof(BITMAPINFOHEADER);
constexpr uint64_t kCoreHeaderBytes = 12;
constexpr uint64_t kShortOs2HeaderBytes = 16;
constexpr uint64_t kMaxOldSide = INT32_MAX;

// A record's DIB header in the 40-byte form that the DIB calls take. The
// old headers (the 12-byte core one and the 16-byte OS/2 2.x one) are
// widened: they carry no compression or colour count, and their RGB colour
// entries are 3 and 4 bytes long.
struct Header {
    BITMAPINFOHEADER info{};
    uint64_t bytes = 0;          // what the header takes in the record
    uint64_t rgbEntryBytes = 4;  // one DIB_RGB_COLORS entry in the record
    bool widened = false;
};

struct DibLayout {
    uint64_t sourceTableBytes = 0;  // masks and colour table in the record
    uint64_t tableBytes = 0;        // the same in the copy, 4-byte RGB entries
    uint64_t imageBytes = 0;        // bytes of pixels the header asks for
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

// Old headers are read only with the depths they were made for, and with a
// size that stays positive as a 32-bit height (their rows are bottom-up).
bool ReadOldHeader(const RecordView& view, Header& h) {
    uint64_t width = 0, height = 0;
    if (h.bytes == kCoreHeaderBytes) {
        width = view.U16(4);
        height = view.U16(6);
        h.info.biPlanes = view.U16(8);
        h.info.biBitCount = view.U16(10);
        h.rgbEntryBytes = 3;
    } else {
        width = view.U32(4);
        height = view.U32(8);
        h.info.biPlanes = view.U16(12);
        h.info.biBitCount = view.U16(14);
    }
    const WORD depth = h.info.biBitCount;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24) return false;
    if (width > kMaxOldSide || height > kMaxOldSide) return false;
    h.info.biSize = DWORD(kInfoHeaderBytes);
    h.info.biWidth = LONG(width);
    h.info.biHeight = LONG(height);
    h.info.biCompression = BI_RGB;
    h.widened = true;
    return true;
}

// The header at `offset`, with at most `available` bytes of it in the record.
bool ReadHeader(const RecordView& record, uint64_t offset, uint64_t available, Header& h) {
    if (!record.Has(offset, 4)) return false;
    const RecordView view(record.Data() + offset, size_t(std::min<uint64_t>(available, record.Size() - offset)));
    h.bytes = view.U32(0);
    if (h.bytes > view.Size()) return false;
    if (h.bytes == kCoreHeaderBytes || h.bytes == kShortOs2HeaderBytes) return ReadOldHeader(view, h);
    if (h.bytes < kInfoHeaderBytes) return false;
    std::memcpy(&h.info, view.Data(), sizeof h.info);
    return true;
}

// False for a header no DIB reader should trust.
bool Layout(const Header& header, UINT usage, uint64_t bitsBytes, DibLayout& layout) {
    const BITMAPINFOHEADER& h = header.info;
    const int64_t width = h.biWidth;
    const int64_t height = h.biHeight;
    if (width <= 0 || height == 0 || h.biPlanes != 1) return false;
    if (!IsSupportedFormat(h.biBitCount, h.biCompression)) return false;
    const uint64_t maxColours = h.biBitCount <= 8 ? (uint64_t(1) << h.biBitCount) : 256;
    const uint64_t colours = h.biClrUsed ? h.biClrUsed : (h.biBitCount <= 8 ? maxColours : 0);
    if (colours > maxColours) return false;
    const uint64_t masks = (h.biCompression == BI_BITFIELDS && header.bytes == kInfoHeaderBytes) ? 12 : 0;
    const bool paletteIndices = usage == DIB_PAL_COLORS;
    layout.sourceTableBytes = masks + colours * (paletteIndices ? 2 : header.rgbEntryBytes);
    layout.tableBytes = masks + colours * (paletteIndices ? 2 : 4);
    if (h.biCompression == BI_RLE4 || h.biCompression == BI_RLE8) {
        // Runs are decoded against biSizeImage; it is set to the bytes the
        // record really holds below.
        layout.imageBytes = bitsBytes;
        return bitsBytes > 0;
    }
    const uint64_t stride = (uint64_t(width) * h.biBitCount + 31) / 32 * 4;
    layout.imageBytes = stride * uint64_t(height < 0 ? -height : height);
    return layout.imageBytes <= bitsBytes;
}

// The header and colour table as the copy holds them: an old header's in
// the 40-byte form, with 4-byte RGB entries.
void CopyHeaderAndTable(const Header& header, const DibLayout& layout, UINT usage, const uint8_t* source,
                        uint8_t* out) {
    if (!header.widened) {
        std::memcpy(out, source, size_t(header.bytes + layout.tableBytes));
        return;
    }
    std::memcpy(out, &header.info, sizeof header.info);
    const uint8_t* table = source + header.bytes;
    out += sizeof header.info;
    if (usage == DIB_PAL_COLORS) {
        std::memcpy(out, table, size_t(layout.tableBytes));
        return;
    }
    for (uint64_t i = 0; i < layout.tableBytes / 4; ++i) {
        const uint8_t* entry = table + i * header.rgbEntryBytes;
        const RGBQUAD colour{entry[0], entry[1], entry[2], 0};
        std::memcpy(out + i * 4, &colour, sizeof colour);
    }
}

}  // namespace

RecordDib::RecordDib(const RecordView& record, uint64_t infoOffset, uint64_t infoBytes, uint64_t bitsOffset,
                     uint64_t bitsBytes, UINT usage) {
    Load(record, infoOffset, infoBytes, bitsOffset, bitsBytes, usage);
}

RecordDib RecordDib::Packed(const RecordView& record, uint64_t offset, UINT usage) {
    RecordDib dib;
    Header header;
    if (!ReadHeader(record, offset, UINT64_MAX, header)) return dib;
    DibLayout layout;
    if (!Layout(header, usage, UINT64_MAX, layout)) return dib;
    const uint64_t infoBytes = header.bytes + layout.sourceTableBytes;
    if (!record.Has(offset, infoBytes)) return dib;
    dib.Load(record, offset, infoBytes, offset + infoBytes, record.Size() - offset - infoBytes, usage);
    return dib;
}

void RecordDib::Load(const RecordView& record, uint64_t infoOffset, uint64_t infoBytes, uint64_t bitsOffset,
                     uint64_t bitsBytes, UINT usage) {
    m_valid = false;
    if (!record.Has(infoOffset, infoBytes) || !record.Has(bitsOffset, bitsBytes)) return;
    Header header;
    if (!ReadHeader(record, infoOffset, infoBytes, header)) return;
    DibLayout layout;
    if (!Layout(header, usage, bitsBytes, layout)) return;
    if (header.bytes + layout.sourceTableBytes > infoBytes) return;
    const uint64_t headerAndTable = (header.widened ? kInfoHeaderBytes : header.bytes) + layout.tableBytes;
    // Header, table and pixels in one aligned block, pixels on a 4-byte
    // boundary as rows of a DIB must be.
    m_bitsStart = size_t((headerAndTable + 3) / 4 * 4);
    m_storage.assign(size_t((m_bitsStart + layout.imageBytes + 3) / 4), 0);
    auto* bytes = reinterpret_cast<uint8_t*>(m_storage.data());
    CopyHeaderAndTable(header, layout, usage, record.Data() + infoOffset, bytes);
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
