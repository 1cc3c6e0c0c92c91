// The record of the test-only behaviour kind, for the document writer.
#pragma once

#include <cstdint>
#include <vector>

#include "docwriter/Formats.h"

namespace docwriter {

// 7e57b000-0000-4000-8000-00000000000a in its stored byte order.
inline constexpr Guid kTestBehaviour = {0x00, 0xB0, 0x57, 0x7E, 0x00, 0x00, 0x00, 0x40,
                                        0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A};

struct TestPlacement {
    std::int32_t x = 0;
    std::int32_t y = 0;
    float scale = 1.0f;
    std::int32_t angle = 0;
    std::int32_t xSpeed = 0;
    std::int32_t ySpeed = 0;
    std::int32_t spin = 0;
    std::int32_t depth = 0;
};

struct TestKind {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;  // where motion wraps
    std::vector<TestPlacement> placements;
};

std::vector<std::uint8_t> EncodeTestKind(const TestKind& kind);

}  // namespace docwriter
