// Raw layer of the document writer: a growing byte buffer with
// little-endian number encoders. It checks nothing about the format, so it
// can write anything, malformed files included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "docwriter/Formats.h"

namespace docwriter {

class ByteWriter {
public:
    ByteWriter& Append(std::span<const std::uint8_t> bytes);
    ByteWriter& Append(std::string_view text);
    ByteWriter& U8(std::uint8_t value);
    ByteWriter& U16(std::uint16_t value);
    ByteWriter& U32(std::uint32_t value);
    ByteWriter& I32(std::int32_t value);
    ByteWriter& WriteGuid(const Guid& guid);

    // Item header: the payload size in bits 0-29 (higher bits of the size
    // are dropped) combined with flagBits (kDataItemBit, kKeylessBit or any
    // other bits). Use U32 for a header that is not of this shape.
    ByteWriter& ItemHeader(std::uint32_t payloadSize, std::uint32_t flagBits);

    // Overwrites four bytes already written; throws std::out_of_range when
    // they do not all lie inside the buffer.
    void PatchU32(std::size_t offset, std::uint32_t value);

    std::size_t Size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// The four little-endian bytes of a 32-bit number, as used for folder keys.
std::vector<std::uint8_t> Key(std::uint32_t number);

}  // namespace docwriter
