/*
 * Encodes the test kind as four region edges, a placement count and eight 32-bit values per
 * placement.
 */
#include "TestKindRecord.h"

#include <cstring>

#include "docwriter/Record.h"

namespace docwriter {

std::vector<std::uint8_t> EncodeTestKind(const TestKind& kind) {
    Record record;
    record.I32(kind.left).I32(kind.top).I32(kind.right).I32(kind.bottom).I32(std::int32_t(kind.placements.size()));
    for (const TestPlacement& p : kind.placements) {
        std::uint32_t scale = 0;
        std::memcpy(&scale, &p.scale, sizeof scale);
        // ZELTestBehaviour::Load reads these in the same order, so change both together.
        record.I32(p.x).I32(p.y).U32(scale).I32(p.angle).I32(p.xSpeed).I32(p.ySpeed).I32(p.spin).I32(p.depth);
    }
    return record.Take();
}

}  // namespace docwriter
