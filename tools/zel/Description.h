// A document described in JSON (see docs/document-description.md) turned
// into a container ready to encode.
#pragma once

#include <nlohmann/json.hpp>

#include "docwriter/Container.h"

namespace zel {

// Throws DescriptionError naming the JSON path of the first problem.
docwriter::Container BuildFromDescription(const nlohmann::json& description);

}  // namespace zel
