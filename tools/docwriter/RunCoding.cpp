/*
 * Run-codes values of a fixed byte size. RunWriter appends one run per call, a three-byte header
 * and its values, to a single buffer. EncodeRuns scans the input and drives a RunWriter, choosing
 * between fill and literal runs; skip and palette runs come only from direct calls.
 */
#include "docwriter/RunCoding.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace docwriter {

namespace {

constexpr std::size_t kMostPerRun = 0xFFFF;
// Shorter repeats cost less as part of a literal run.
constexpr std::size_t kShortestFill = 3;

// Gives the fewest bits that number `count` entries, at least 1: 2 entries need 1 bit, 3 or 4 need
// 2, and 5 need 3.
int IndexBits(std::size_t count) {
    int bits = 1;
    while ((std::size_t(1) << bits) < count) ++bits;
    return bits;
}

}  // namespace

RunWriter& RunWriter::Header(std::uint16_t n, std::uint8_t m) {
    // Low byte first: n = 0x0102 is stored as 02 01.
    bytes_.push_back(std::uint8_t(n));
    bytes_.push_back(std::uint8_t(n >> 8));
    bytes_.push_back(m);
    return *this;
}

RunWriter& RunWriter::Raw(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

RunWriter& RunWriter::Skip(std::uint16_t n) { return Header(n, 255); }

RunWriter& RunWriter::Literal(std::span<const std::uint8_t> values) {
    if (values.size() % std::size_t(valueSize_) != 0 || values.size() / std::size_t(valueSize_) > kMostPerRun)
        throw std::invalid_argument("a literal run holds whole values, at most 65535");
    // The header counts values, not bytes: 6 bytes at value size 3 give n = 2.
    return Header(std::uint16_t(values.size() / std::size_t(valueSize_)), 0).Raw(values);
}

RunWriter& RunWriter::Fill(std::uint16_t n, std::span<const std::uint8_t> value) {
    if (value.size() != std::size_t(valueSize_)) throw std::invalid_argument("a fill run has one value");
    return Header(n, 1).Raw(value);
}

RunWriter& RunWriter::Palette(std::span<const std::uint8_t> palette, std::span<const int> indices) {
    const std::size_t count = palette.size() / std::size_t(valueSize_);
    if (count < 2 || count > 255 || indices.size() > kMostPerRun)
        throw std::invalid_argument("a palette run has 2 to 255 values and at most 65535 indices");
    Header(std::uint16_t(indices.size()), std::uint8_t(count)).Raw(palette);
    const int bits = IndexBits(count);
    std::vector<std::uint8_t> packed((indices.size() * std::size_t(bits) + 7) / 8, 0);
    for (std::size_t i = 0; i < indices.size(); ++i)
        for (int b = 0; b < bits; ++b) {
            // Bits fill each byte from the top, an index's high bit first. With 3 palette values,
            // the indices 2, 1, 0 pack as 10 01 00 and two padding bits, 0x90.
            const std::size_t bit = i * std::size_t(bits) + std::size_t(b);
            if (indices[i] >> (bits - 1 - b) & 1) packed[bit / 8] |= std::uint8_t(0x80 >> (bit % 8));
        }
    return Raw(packed);
}

std::vector<std::uint8_t> EncodeRuns(std::span<const std::uint8_t> values, int valueSize) {
    const auto size = std::size_t(valueSize);
    const std::size_t count = values.size() / size;
    auto same = [&](std::size_t a, std::size_t b) {
        return std::memcmp(values.data() + a * size, values.data() + b * size, size) == 0;
    };
    RunWriter runs(valueSize);
    std::size_t literalStart = 0, at = 0;
    // Writes the pending values from literalStart up to `end`, split so that no run passes 65535;
    // with nothing pending it writes nothing.
    auto flushLiteral = [&](std::size_t end) {
        for (std::size_t from = literalStart; from < end; from += kMostPerRun)
            runs.Literal(values.subspan(from * size, (std::min(end, from + kMostPerRun) - from) * size));
    };
    while (at < count) {
        // Counts equal values from `at` on, up to the run limit: 70000 equal values become fills
        // of 65535 and 4465.
        std::size_t repeat = 1;
        while (at + repeat < count && repeat < kMostPerRun && same(at, at + repeat)) ++repeat;
        if (repeat >= kShortestFill) {
            // Pending literals must go out before the fill to keep place order: A A B B B gives
            // the literal A A, then a fill of three B.
            flushLiteral(at);
            runs.Fill(std::uint16_t(repeat), values.subspan(at * size, size));
            literalStart = at + repeat;
        }
        // A repeat too short for a fill is passed over as well, but literalStart stays put, so it
        // joins the next literal run.
        at += repeat;
    }
    flushLiteral(count);
    return runs.Take();
}

}  // namespace docwriter
