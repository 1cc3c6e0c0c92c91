// A document described in JSON (see docs/document-description.md) turned
// into a container ready to encode.
#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

#include "docwriter/Container.h"

namespace zel {

// Throws DescriptionError naming the JSON path of the first problem. Files
// that resources name are found relative to `baseDir`.
docwriter::Container BuildFromDescription(const nlohmann::json& description,
                                          const std::filesystem::path& baseDir = {});

}  // namespace zel
