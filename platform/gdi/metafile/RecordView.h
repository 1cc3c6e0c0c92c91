// A bounds-checked little-endian view of one metafile record. Every read
// is checked against the record's own size: a field that lies outside the
// record reads as "missing" and the record is refused, never read past.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform::gdi::metafile {

class RecordView {
public:
    RecordView() = default;
    RecordView(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    const uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }

    // True when [offset, offset + length) lies inside the record; 64-bit
    // arithmetic so that offsets and lengths from the file cannot wrap.
    bool Has(uint64_t offset, uint64_t length) const {
        return offset <= m_size && length <= m_size - offset;
    }

    uint16_t U16(size_t offset) const { return uint16_t(Byte(offset) | (Byte(offset + 1) << 8)); }
    int16_t I16(size_t offset) const { return int16_t(U16(offset)); }
    uint32_t U32(size_t offset) const { return uint32_t(U16(offset)) | (uint32_t(U16(offset + 2)) << 16); }
    int32_t I32(size_t offset) const { return int32_t(U32(offset)); }
    float F32(size_t offset) const {
        uint32_t bits = U32(offset);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    // Reads outside the record give 0; callers check Has() first, this is
    // only the last line of defence.
    uint32_t Byte(size_t offset) const { return offset < m_size ? m_data[offset] : 0; }

    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
};

}  // namespace platform::gdi::metafile
