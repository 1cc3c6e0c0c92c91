// Folders given item by item in a description, for files that the
// document records cannot express.
#pragma once

#include "JsonNode.h"
#include "docwriter/Container.h"

namespace zel {

void AddRawFolders(const JsonNode& folders, docwriter::Container& container);

}  // namespace zel
