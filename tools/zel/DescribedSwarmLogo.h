// The own records of the swarm and logo kinds in a description, each
// encoded as the behaviour's kind record (see DescribedKinds.h).
#pragma once

#include <cstdint>
#include <vector>

#include "JsonNode.h"

namespace zel {

// {"leaderCount": 3, "margin": 20, ...}: unnamed fields keep a new
// behaviour's values.
std::vector<std::uint8_t> ParseSwarmRecord(const JsonNode& node);
// {"spriteCount": 1, "commands": [{"opcode": 3, "x": 100, "duration": 500}, ...]}
std::vector<std::uint8_t> ParseLogoRecord(const JsonNode& node);

}  // namespace zel
