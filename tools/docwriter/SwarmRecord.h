// The swarm kind's own record, the data item of the behaviour's last
// sub-folder (Behaviour::kindRecord). The defaults are those of a new
// behaviour; `fields` cuts the record short after that many fields.
#pragma once

#include <cstdint>
#include <vector>

#include "docwriter/Formats.h"

namespace docwriter {

// 1a21e2e7-1387-11d3-859a-0080c8472a3c in its stored byte order.
inline constexpr Guid kSwarmBehaviour = {0xE7, 0xE2, 0x21, 0x1A, 0x87, 0x13, 0xD3, 0x11,
                                         0x85, 0x9A, 0x00, 0x80, 0xC8, 0x47, 0x2A, 0x3C};

// Stored in declaration order.
struct SwarmRecord {
    bool reservedFlag1 = false;
    bool reservedFlag2 = false;
    bool reservedFlag3 = false;
    std::int32_t leaderCount = 1;
    double leaderSpeed = 15.0;
    double leaderTurnLimit = 0.2617993950843811;
    std::int32_t margin = 20;
    bool reservedFlag4 = false;
    std::int32_t followerCount = 30;
    double followerSpeed = 40.0;
    double followerTurnLimit = 0.2617993950843811;
    int fields = 11;
};

std::vector<std::uint8_t> EncodeSwarm(const SwarmRecord& record);

}  // namespace docwriter
