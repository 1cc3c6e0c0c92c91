// The own records of the behaviour kinds the writer knows: bounce, blank
// and banner. Each is the data item of the behaviour's last sub-folder
// (Behaviour::kindRecord); `fields` cuts a record short after that many
// of its fields, in their stored order.
#pragma once

#include <cstdint>
#include <vector>

#include "docwriter/Formats.h"

namespace docwriter {

// 36994d50-e1ac-11d2-80e3-000000000000 and a15bac50-c2ed-11d2-8090-000000000000
// in their stored byte order.
inline constexpr Guid kBlankBehaviour = {0x50, 0x4D, 0x99, 0x36, 0xAC, 0xE1, 0xD2, 0x11,
                                         0x80, 0xE3, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
inline constexpr Guid kBannerBehaviour = {0x50, 0xAC, 0x5B, 0xA1, 0xED, 0xC2, 0xD2, 0x11,
                                          0x80, 0x90, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// Stored in the order spriteCount, speed, collide, reservedFlag,
// enterFromEdges, gravityDirection, gravity, rotate, centreBounce,
// restartDelay. The defaults are those of a new behaviour.
struct BounceRecord {
    std::int32_t spriteCount = 20;
    std::int32_t speed = 30;
    bool collide = false;
    bool reservedFlag = false;
    bool enterFromEdges = true;
    std::int32_t gravityDirection = 1;
    float gravity = 1.0f;
    bool rotate = true;
    bool centreBounce = false;
    std::int32_t restartDelay = 5000;
    int fields = 10;
};

// Stored in the order spriteCount, imprint, interval, randomStartFrame,
// angle, angleVariation, restoreOnStop.
struct BlankRecord {
    std::int32_t spriteCount = 1;
    bool imprint = true;
    std::int32_t interval = 300;
    bool randomStartFrame = false;
    std::int32_t angle = -1;
    std::int32_t angleVariation = 0;
    bool restoreOnStop = false;
    int fields = 7;
};

// Stored in the order placement, x, y, entryDuration, entryDirection (only
// when entryDuration is not 0), delayEntry, entryDelay, exitDuration,
// exitDirection (only when exitDuration is not 0), exitAfterHold,
// holdTime; a field left out for its duration is not counted in `fields`.
struct BannerRecord {
    std::int32_t placement = 10;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t entryDuration = 0;
    std::int32_t entryDirection = 270;
    bool delayEntry = false;
    std::int32_t entryDelay = 0;
    std::int32_t exitDuration = 0;
    std::int32_t exitDirection = 270;
    bool exitAfterHold = false;
    std::int32_t holdTime = 0;
    int fields = 11;
};

std::vector<std::uint8_t> EncodeBounce(const BounceRecord& record);
std::vector<std::uint8_t> EncodeBlank(const BlankRecord& record);
std::vector<std::uint8_t> EncodeBanner(const BannerRecord& record);

}  // namespace docwriter
