// Device-independent bitmaps inside metafile records. A DIB is checked
// against the bytes its record holds (header, masks, colour table and
// every pixel row) before anything draws from it, then copied so that the
// header is aligned however the record placed it. The copy of a DIB with an
// old header (the 12-byte core one or the 16-byte OS/2 2.x one) holds it in
// the 40-byte info form, with 4-byte RGB colour entries.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/metafile/RecordView.h"
#include "platform/WinGdi.h"

namespace platform::gdi::metafile {

class RecordDib {
public:
    // The header and colour table at [infoOffset, +infoBytes) and the bits
    // at [bitsOffset, +bitsBytes) of `record`. Invalid when they do not fit.
    RecordDib(const RecordView& record, uint64_t infoOffset, uint64_t infoBytes, uint64_t bitsOffset,
              uint64_t bitsBytes, UINT usage);
    // A packed DIB (header, colour table, bits) from `offset` to the end of
    // the record, as WMF records carry it.
    static RecordDib Packed(const RecordView& record, uint64_t offset, UINT usage);

    bool IsValid() const { return m_valid; }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(m_storage.data()); }
    const void* Bits() const { return reinterpret_cast<const uint8_t*>(m_storage.data()) + m_bitsStart; }
    // Header, colour table and bits in one block (for pattern brushes).
    const void* PackedDib() const { return m_packed.empty() ? m_storage.data() : m_packed.data(); }
    LONG Width() const { return Info()->bmiHeader.biWidth; }
    LONG Height() const { return Info()->bmiHeader.biHeight; }

private:
    RecordDib() = default;
    void Load(const RecordView& record, uint64_t infoOffset, uint64_t infoBytes, uint64_t bitsOffset,
              uint64_t bitsBytes, UINT usage);

    bool m_valid = false;
    std::vector<uint32_t> m_storage;
    std::vector<uint32_t> m_packed;  // only when the pixels had to be moved to align them
    size_t m_bitsStart = 0;
};

}  // namespace platform::gdi::metafile
