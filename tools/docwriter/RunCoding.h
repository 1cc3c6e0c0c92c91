// Run coding of layered-image chunk data ("BMPC", "ALP1", "ALP8"): each run
// is a 16-bit count n and an 8-bit code m, then its values.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace docwriter {

// Writes runs one by one, as they are asked for, valid or not.
class RunWriter {
public:
    explicit RunWriter(int valueSize) : valueSize_(valueSize) {}

    // m = 255: n places left unchanged.
    RunWriter& Skip(std::uint16_t n);
    // m = 0: n literal values (the count of values given).
    RunWriter& Literal(std::span<const std::uint8_t> values);
    // m = 1: one value for n places.
    RunWriter& Fill(std::uint16_t n, std::span<const std::uint8_t> value);
    // m = the palette's size (2 or more): the palette, then one index a
    // place in the fewest bits that number the palette, padded to a byte.
    RunWriter& Palette(std::span<const std::uint8_t> palette, std::span<const int> indices);
    // Any header, for runs that only the 24-bit reading knows (m pixels).
    RunWriter& Header(std::uint16_t n, std::uint8_t m);
    RunWriter& Raw(std::span<const std::uint8_t> bytes);

    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    int valueSize_;
    std::vector<std::uint8_t> bytes_;
};

// The run encoder: values of `valueSize` bytes, in place order, coded as
// fill runs where a value repeats and literal runs elsewhere.
std::vector<std::uint8_t> EncodeRuns(std::span<const std::uint8_t> values, int valueSize);

}  // namespace docwriter
