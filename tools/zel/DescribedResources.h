// The "resources" of a description: files put into resource folders of the
// document, and the references to them that layers carry.
#pragma once

#include <filesystem>

#include "JsonNode.h"
#include "docwriter/Container.h"
#include "docwriter/Resources.h"

namespace zel {

// Adds one folder per element of the "resources" array; a file's path is
// taken relative to `baseDir`. A bitmap file (.bmp) is stored without its
// file header, as the packed DIB a document holds.
void AddDescribedResources(const JsonNode& resources, const std::filesystem::path& baseDir,
                           docwriter::Container& container);

// {"folder": N, "transparentColour": C, "tolerance": T}: a reference to the
// resource in document folder N.
docwriter::ResourceRef ParseImageRef(const JsonNode& node);

}  // namespace zel
