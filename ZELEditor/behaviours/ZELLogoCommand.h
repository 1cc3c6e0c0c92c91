// One command of a turtle program: an opcode and its six values, named by
// the roles they play in most commands.
#pragma once

#include <cstdint>

struct ZELLogoCommand {
    // A command read from nothing: no action, done at the next update.
    static constexpr int32_t kNothing = 42;

    int32_t opcode = kNothing;
    int32_t x = 0;         // a coordinate, distance, label, pen width, lower bound or percentage
    int32_t y = 0;         // a coordinate, repeat count, upper bound or percentage
    int32_t angle = 0;     // degrees
    int32_t duration = 0;  // ms
    int32_t spare = 0;     // stored and copied only
    uint32_t colour = 0;   // red in the low byte
};
