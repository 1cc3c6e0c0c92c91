// The record of the oscilloscope kind: eleven int32 fields in the data item
// of a sub-folder of their own (Behaviour::kindRecord), in the order below;
// `fields` cuts the record short after that many.
#pragma once

#include <cstdint>
#include <vector>

#include "docwriter/Formats.h"
#include "docwriter/SpriteSets.h"

namespace docwriter {

// a023d430-e1a5-11d2-80e3-000000000000 in its stored byte order.
inline constexpr Guid kOscilloscopeBehaviour = {0x30, 0xD4, 0x23, 0xA0, 0xA5, 0xE1, 0xD2, 0x11,
                                                0x80, 0xE3, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// The defaults are those of a new behaviour.
struct OscilloscopeRecord {
    std::int32_t spriteCount = 29;
    std::int32_t xTime2 = 0;
    std::int32_t yTime2 = 0;
    std::int32_t xPlace2 = 30;
    std::int32_t yPlace2 = -30;
    std::int32_t xTime1 = -30;
    std::int32_t yTime1 = -30;
    std::int32_t xPlace1 = 30;
    std::int32_t yPlace1 = 30;
    std::int32_t introTime = 0;  // 100 ms units
    std::int32_t outroTime = 0;
    int fields = 11;
};

std::vector<std::uint8_t> EncodeOscilloscope(const OscilloscopeRecord& record);
// Makes `behaviour` an oscilloscope one with this record.
void SetOscilloscope(Behaviour& behaviour, const OscilloscopeRecord& record);

}  // namespace docwriter
