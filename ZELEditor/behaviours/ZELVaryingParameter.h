// A setting of the scrolling kind that varies from sprite to sprite and
// over time: a base, a random spread around it and a sine wave of the show
// time. Each value is stored in 16 bits, as the sprites keep it.
#pragma once

#include <cstdint>

class TQFolderFile;

class ZELVaryingParameter {
public:
    ZELVaryingParameter() = default;
    ZELVaryingParameter(int32_t base, int16_t spread, int16_t period, int16_t amplitude)
        : base(base), spread(spread), period(period), amplitude(amplitude) {}

    // The value `elapsed` ms after the set started; draws one random number
    // when the spread is not 0.
    int16_t ValueAt(int32_t elapsed) const;
    // base (int32), spread, period, amplitude (int16 each); a field that is
    // missing takes the one of `fallback`.
    void Load(TQFolderFile& reader, const ZELVaryingParameter& fallback);

    int32_t base = 0;
    int16_t spread = 0;
    int16_t period = 50;  // in units of 100 ms
    int16_t amplitude = 0;
};
