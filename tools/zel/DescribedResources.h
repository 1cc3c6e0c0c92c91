// The "resources" of a description: files put into resource folders of the
// document, and the references to them that layers carry.
#pragma once

#include <filesystem>

#include "JsonNode.h"
#include "docwriter/Container.h"
#include "docwriter/Resources.h"

namespace zel {

// Adds one folder per element of the "resources" array; a file's path is
// taken relative to `baseDir`. A bitmap file (.bmp) is stored as the packed
// DIB a document holds: its pixels moved to just after the colour table. A
// packed DIB file (.dib) is stored as it is. A "layered" resource stores a
// JPEG or bitmap file as a layered image of one frame.
void AddDescribedResources(const JsonNode& resources, const std::filesystem::path& baseDir,
                           docwriter::Container& container);

// {"folder": N, "transparentColour": C, "tolerance": T}: a reference to the
// resource in document folder N.
docwriter::ResourceRef ParseImageRef(const JsonNode& node);

}  // namespace zel
