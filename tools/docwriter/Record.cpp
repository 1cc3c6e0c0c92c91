/*
 * Implements the field encoder as a chain over one ByteWriter: each call appends to it and returns
 * the same Record, so the order of calls is the order of the bytes.
 */
#include "docwriter/Record.h"

#include <limits>
#include <stdexcept>

namespace docwriter {

Record& Record::I32(std::int32_t value) {
    writer_.I32(value);
    return *this;
}

Record& Record::U32(std::uint32_t value) {
    writer_.U32(value);
    return *this;
}

Record& Record::I16(std::int16_t value) {
    // The cast keeps the bit pattern: -1 is written as 0xFFFF.
    writer_.U16(std::uint16_t(value));
    return *this;
}

Record& Record::U8(std::uint8_t value) {
    writer_.U8(value);
    return *this;
}

Record& Record::Bool(bool value) {
    writer_.U8(value ? 1 : 0);
    return *this;
}

Record& Record::String(std::string_view text) {
    // Checked before anything is written, so a failing call leaves the record as it was.
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("Record::String: text longer than a 32-bit length");
    writer_.U32(static_cast<std::uint32_t>(text.size())).Append(text);
    return *this;
}

Record& Record::Raw(std::span<const std::uint8_t> bytes) {
    writer_.Append(bytes);
    return *this;
}

}  // namespace docwriter
