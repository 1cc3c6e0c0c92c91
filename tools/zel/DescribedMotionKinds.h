// The records of the scrolling, star-field and oscilloscope kinds in a
// behaviour's description: an object under the kind's name ("scroll",
// "starField", "oscilloscope") with the record's fields by name and
// `fields` to cut it short. It makes the behaviour of that kind unless the
// description names another `classId`.
#pragma once

#include "JsonNode.h"
#include "docwriter/SpriteSets.h"

namespace zel {

// The keys this adds to a behaviour's description.
inline constexpr const char* kMotionKindKeys[] = {"scroll", "starField", "oscilloscope"};

// Writes the record the description gives, if any; false when it has none.
bool ParseMotionKindRecord(const JsonNode& behaviour, docwriter::Behaviour& b);

}  // namespace zel
