/*
 * Flattens a logo record into 32-bit values: sprite count, command count, then seven values a
 * command, so two commands give 64 bytes.
 */
#include "docwriter/LogoRecord.h"

#include "docwriter/Record.h"

namespace docwriter {

std::vector<std::uint8_t> EncodeLogo(const LogoRecord& r) {
    Record w;
    w.I32(r.spriteCount);
    w.I32(r.declaredCommandCount.value_or(std::int32_t(r.commands.size())));
    for (const LogoCommand& c : r.commands)
        w.I32(c.opcode).I32(c.angle).I32(c.x).I32(c.y).I32(c.duration).I32(c.spare).U32(c.colour);
    return w.Take();
}

}  // namespace docwriter
