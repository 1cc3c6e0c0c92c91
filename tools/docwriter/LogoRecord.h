// The logo kind's own record: the sprite count and the turtle program,
// the data item of the behaviour's last sub-folder (Behaviour::kindRecord).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "docwriter/Formats.h"

namespace docwriter {

// 5af1d325-e3b5-451d-aff0-657109c05d2e in its stored byte order.
inline constexpr Guid kLogoBehaviour = {0x25, 0xD3, 0xF1, 0x5A, 0xB5, 0xE3, 0x1D, 0x45,
                                        0xAF, 0xF0, 0x65, 0x71, 0x09, 0xC0, 0x5D, 0x2E};

// Stored as seven 32-bit values in the order opcode, angle, x, y,
// duration, spare, colour.
struct LogoCommand {
    std::int32_t opcode = 42;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t angle = 0;
    std::int32_t duration = 0;
    std::int32_t spare = 0;
    std::uint32_t colour = 0;
};

struct LogoRecord {
    std::int32_t spriteCount = 1;
    std::vector<LogoCommand> commands;
    // Written in place of the number of commands, for records that lie.
    std::optional<std::int32_t> declaredCommandCount;
};

std::vector<std::uint8_t> EncodeLogo(const LogoRecord& record);

}  // namespace docwriter
