// The own records of the behaviour kinds zel knows by name, described as
// objects of their fields: "bounce", "blank", "banner", "swarm" and "logo"
// in a behaviour.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "JsonNode.h"

namespace zel {

// The record of the one kind object the behaviour has, or nullopt without
// one. Fails when it has more than one, or one beside "kindRecord".
std::optional<std::vector<std::uint8_t>> ParseKindRecord(const JsonNode& behaviour);

}  // namespace zel
