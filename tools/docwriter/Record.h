// Field encoder for the body of a data item: numbers as raw little-endian
// values of their width, strings as a 32-bit length and that many bytes
// without a terminator.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "docwriter/ByteWriter.h"

namespace docwriter {

class Record {
public:
    Record& I32(std::int32_t value);
    Record& U32(std::uint32_t value);
    Record& I16(std::int16_t value);
    Record& U8(std::uint8_t value);
    Record& Bool(bool value);
    Record& String(std::string_view text);
    Record& Raw(std::span<const std::uint8_t> bytes);

    std::size_t Size() const { return writer_.Size(); }
    const std::vector<std::uint8_t>& Bytes() const { return writer_.Bytes(); }
    std::vector<std::uint8_t> Take() { return writer_.Take(); }

private:
    ByteWriter writer_;
};

}  // namespace docwriter
