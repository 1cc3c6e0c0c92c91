/*
 * Gives a value at a moment from a base, a random offset and a sine wave, cut to 16 bits.
 */
#include "ZELVaryingParameter.h"

#include <cmath>

#include "ZELInt32.h"
#include "ZELRecordReader.h"
#include "ZELTruncate.h"
#include "platform/Platform.h"

int16_t ZELVaryingParameter::ValueAt(int32_t elapsed) const {
    int32_t v = base;
    if (spread != 0) {
        // Spread 10 draws 0 to 9, less 5: -5 to 4.
        const int32_t random = platform::crt::rand() % spread;
        v = zel32::Add(v, random - spread / 2);
    }
    if (period != 0 && amplitude != 0) {
        // Period 20 repeats every 2000 units of elapsed; amplitude 10 swings 5 each way.
        const double wave = std::sin(elapsed * 6.2831855 / (period * 100));
        v = ZELTruncate(wave * amplitude * 0.5 + v);
    }
    return int16_t(uint16_t(uint32_t(v)));
}

void ZELVaryingParameter::Load(TQFolderFile& reader, const ZELVaryingParameter& fallback) {
    base = ReadFieldOr<int32_t>(reader, fallback.base);
    spread = ReadFieldOr<int16_t>(reader, fallback.spread);
    period = ReadFieldOr<int16_t>(reader, fallback.period);
    amplitude = ReadFieldOr<int16_t>(reader, fallback.amplitude);
}
