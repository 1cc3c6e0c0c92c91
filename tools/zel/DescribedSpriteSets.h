// Sprite sets in a description: each set's name, its behaviour record
// (class identifier, distributions, sound table, the kind's own record and
// takeOverPositions) and its actors.
#pragma once

#include <vector>

#include "JsonNode.h"
#include "docwriter/SpriteSets.h"

namespace zel {

std::vector<docwriter::SpriteSet> ParseSpriteSets(const JsonNode& sets);
// "46cd2bb0-b1b6-11d2-807d-000000000000", or the name of a behaviour kind
// ("bounce", "blank", "scroll", "banner", "starField", "swarm", "logo",
// "oscilloscope"), as the 16 stored bytes.
docwriter::Guid ParseClassId(const JsonNode& node);

}  // namespace zel
