// The record of the star-field kind. Its fields lie in the behaviour's own
// data item (Behaviour::inlineRecord), in the order starCount, speed,
// spread, depth, faceOutwards (1 byte), spin, twist, towardsViewer (int32
// unless stated); `fields` cuts the record short after that many.
#pragma once

#include <cstdint>
#include <vector>

#include "docwriter/Formats.h"
#include "docwriter/SpriteSets.h"

namespace docwriter {

// dd530080-db5a-11d2-80d3-000000000000 in its stored byte order.
inline constexpr Guid kStarFieldBehaviour = {0x80, 0x00, 0x53, 0xDD, 0x5A, 0xDB, 0xD2, 0x11,
                                             0x80, 0xD3, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// The defaults are those of a new behaviour.
struct StarFieldRecord {
    std::int32_t starCount = 25;
    std::int32_t speed = 50;
    std::int32_t spread = 50;
    std::int32_t depth = 10;
    bool faceOutwards = false;
    std::int32_t spin = 0;
    std::int32_t twist = 0;
    std::int32_t towardsViewer = 1;
    int fields = 8;
};

std::vector<std::uint8_t> EncodeStarField(const StarFieldRecord& record);
// Makes `behaviour` a star-field one with this record.
void SetStarField(Behaviour& behaviour, const StarFieldRecord& record);

}  // namespace docwriter
