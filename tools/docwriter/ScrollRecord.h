// The record of the scrolling kind. Its fields lie in the behaviour's own
// data item (Behaviour::inlineRecord), in the order spriteCount (int16),
// then speed, direction, spin and turn as base (int32), spread, period and
// amplitude (int16 each), then rotateWithDirection; `fields` cuts the
// record short after that many of its 18 fields.
#pragma once

#include <cstdint>
#include <vector>

#include "docwriter/Formats.h"
#include "docwriter/SpriteSets.h"

namespace docwriter {

// 9037eb70-dc20-11d2-80d5-000000000000 in its stored byte order.
inline constexpr Guid kScrollBehaviour = {0x70, 0xEB, 0x37, 0x90, 0x20, 0xDC, 0xD2, 0x11,
                                          0x80, 0xD5, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

struct VaryingParameter {
    std::int32_t base = 0;
    std::int16_t spread = 0;
    std::int16_t period = 50;  // 100 ms units
    std::int16_t amplitude = 0;
};

// The defaults are those of a new behaviour.
struct ScrollRecord {
    std::int16_t spriteCount = 15;
    VaryingParameter speed{15};
    VaryingParameter direction{180};
    VaryingParameter spin{0};
    VaryingParameter turn{0};
    bool rotateWithDirection = false;
    int fields = 18;
};

std::vector<std::uint8_t> EncodeScroll(const ScrollRecord& record);
// Makes `behaviour` a scrolling one with this record.
void SetScroll(Behaviour& behaviour, const ScrollRecord& record);

}  // namespace docwriter
