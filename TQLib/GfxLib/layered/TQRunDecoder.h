// Run-coded chunk data: a sequence of runs, each a 16-bit count n and an
// 8-bit code m, then the run's values. m = 255 leaves n places unchanged
// (pixel runs only), m = 0 has n literal values, m = 1 one value for n
// places, and any other m a palette of m values followed by n indices of
// the fewest bits that can number them, most significant bit first, padded
// to a whole byte. In 24-bit pixel runs there are no palettes: a code other
// than 0, 1 and 255 is a literal run of m pixels (its n unused).
#pragma once

#include <cstddef>
#include <cstdint>

enum class TQRunKind { kPixels, kPixels24, kAlpha };

// Where decoded values go, one place after another, until it is full.
class TQRunSink {
public:
    virtual ~TQRunSink() = default;
    virtual bool Done() const = 0;
    virtual void Put(const uint8_t* value) = 0;
    virtual void Skip(uint32_t count) = 0;
};

// Decodes runs of `valueSize`-byte values until the data ends or the sink
// is full; a run cut short by the end of the data is decoded as far as it
// goes. An index beyond its palette leaves its place unchanged.
void TQDecodeRuns(const uint8_t* data, size_t size, int valueSize, TQRunKind kind, TQRunSink& sink);

// The bits of one palette index: the smallest k >= 1 with 2^k >= count.
int TQRunIndexBits(int count);
