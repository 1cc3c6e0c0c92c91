/*
 * Appends bytes, text and numbers to one growing buffer. The wider number encoders are built from
 * the narrower ones, down to U8, so the byte order is settled in U16 and U32.
 */
#include "docwriter/ByteWriter.h"

#include <stdexcept>

namespace docwriter {

ByteWriter& ByteWriter::Append(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

ByteWriter& ByteWriter::Append(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
}

ByteWriter& ByteWriter::U8(std::uint8_t value) {
    bytes_.push_back(value);
    return *this;
}

ByteWriter& ByteWriter::U16(std::uint16_t value) {
    U8(static_cast<std::uint8_t>(value));
    return U8(static_cast<std::uint8_t>(value >> 8));
}

ByteWriter& ByteWriter::U32(std::uint32_t value) {
    // The low half goes first: 0x2040004 becomes 04 00 04 02.
    U16(static_cast<std::uint16_t>(value));
    return U16(static_cast<std::uint16_t>(value >> 16));
}

ByteWriter& ByteWriter::I32(std::int32_t value) {
    return U32(static_cast<std::uint32_t>(value));
}

ByteWriter& ByteWriter::WriteGuid(const Guid& guid) {
    return Append(guid);
}

ByteWriter& ByteWriter::ItemHeader(std::uint32_t payloadSize, std::uint32_t flagBits) {
    // Only the size is masked; flagBits go in as given, even where they overlap the size bits.
    return U32((payloadSize & kPayloadSizeMask) | flagBits);
}

void ByteWriter::PatchU32(std::size_t offset, std::uint32_t value) {
    // Testing the offset first keeps the unsigned subtraction from wrapping. In a 10-byte buffer,
    // 6 is the last offset accepted.
    if (offset > bytes_.size() || bytes_.size() - offset < 4)
        throw std::out_of_range("PatchU32: offset outside the written bytes");
    for (int i = 0; i < 4; ++i)
        bytes_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::vector<std::uint8_t> Key(std::uint32_t number) {
    return ByteWriter().U32(number).Take();
}

}  // namespace docwriter
