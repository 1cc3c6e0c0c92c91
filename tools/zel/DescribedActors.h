// Actors and their frames in a description: the records sprite sets carry,
// and actor records placed in folders of their own (the external bodies
// that actors may name).
#pragma once

#include <filesystem>

#include "JsonNode.h"
#include "docwriter/Actors.h"
#include "docwriter/Container.h"

namespace zel {

// Files that frames name ("rtfFile") are found relative to `baseDir`.
docwriter::Frame ParseFrame(const JsonNode& node, const std::filesystem::path& baseDir = {});
docwriter::Actor ParseActor(const JsonNode& node, const std::filesystem::path& baseDir = {});

// "actorFolders": [{"folder": N, "actor": {...}}]: each actor's record as
// the content of top-level folder N.
void AddDescribedActorFolders(const JsonNode& folders, std::uint32_t version, docwriter::Container& container,
                              const std::filesystem::path& baseDir = {});

}  // namespace zel
