// Helpers for tests that compare written files byte by byte.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testbytes {

// "d0 d9 61" or "d0d961": pairs of hex digits, spaces ignored.
inline std::vector<std::uint8_t> Hex(std::string_view text) {
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        throw std::invalid_argument("not a hex digit");
    };
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') continue;
        if (i + 1 >= text.size()) throw std::invalid_argument("odd number of hex digits");
        bytes.push_back(static_cast<std::uint8_t>(digit(text[i]) << 4 | digit(text[i + 1])));
        ++i;
    }
    return bytes;
}

// Lower-case hex, a space every four bytes, so that failures show where
// two encodings part.
inline std::string AsHex(const std::vector<std::uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0 && i % 4 == 0) text += ' ';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// The same hex text as AsHex gives, for an expected value written by hand.
inline std::string Canon(std::string_view hex) { return AsHex(Hex(hex)); }

inline std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& bytes, std::size_t begin,
                                       std::size_t end) {
    if (begin > end || end > bytes.size()) throw std::out_of_range("Slice outside the bytes");
    return std::vector<std::uint8_t>(bytes.begin() + begin, bytes.begin() + end);
}

inline std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    if (offset + 4 > bytes.size()) throw std::out_of_range("U32At past the end");
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

inline std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace testbytes
