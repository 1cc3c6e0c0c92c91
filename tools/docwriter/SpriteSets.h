// The records of sprite sets: the set's name, its behaviour record and its
// actors.
//
// A set's keyless sub-folder holds a data item with the name and the actor
// count; then its sub-folders in order: the behaviour record, then one per
// actor. The behaviour record is a keyless sub-folder whose data item holds
// distributionCount, the sound table's count and takeOverPositions; its
// sub-folders are, in order, the class identifier (16 bytes and a string),
// one per distribution, one per sound entry, then the kind's own record
// (kinds that keep their fields in the data item have none).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docwriter/Actors.h"
#include "docwriter/Container.h"
#include "docwriter/Formats.h"
#include "docwriter/Layers.h"

namespace docwriter {

// The class identifier of the bouncing kind, in its stored byte order.
inline constexpr Guid kBounceBehaviour = {0xB0, 0x2B, 0xCD, 0x46, 0xB6, 0xB1, 0xD2, 0x11,
                                          0x80, 0x7D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

inline constexpr int kDistributionFieldCount = 8;

struct Distribution {
    bool featured = false;
    std::int32_t featuredIndex = 0;
    std::int32_t featuredCount = 1;
    std::int32_t mode = 0;
    std::int32_t weightRatio = 1;
    std::int32_t cycleLength = 0;
    std::int32_t repeatCount = 2;
    bool reverse = false;
    // The fields in the order above, 0 to 8; fewer cut the record short.
    int fieldCount = kDistributionFieldCount;
};

struct Behaviour {
    Guid classId = kBounceBehaviour;
    std::string idName;  // stored and not read
    std::vector<Distribution> distributions;
    // Written in place of distributions.size(); nullopt leaves the count
    // out, with everything after it in the data item.
    std::optional<std::int32_t> declaredDistributionCount;
    std::vector<SoundEntry> sounds;
    std::optional<std::int32_t> declaredSoundCount;
    // The fields of a kind that keeps its record in the behaviour's own
    // data item, between the sound count and takeOverPositions.
    std::vector<std::uint8_t> inlineRecord;
    // The kind's record, as a keyless sub-folder holding this data item;
    // nullopt writes no sub-folder.
    std::optional<std::vector<std::uint8_t>> kindRecord = std::vector<std::uint8_t>{};
    bool takeOverPositions = false;
    // The data item's fields (distribution count, sound count, takeOver),
    // 0 to 3; fewer cut the record short.
    int fieldCount = 3;
};

struct SpriteSet {
    std::string name;
    // nullopt writes no behaviour record.
    std::optional<Behaviour> behaviour = Behaviour{};
    std::vector<Actor> actors;
    std::optional<std::int32_t> declaredActorCount;
    // The data item's fields (name, actor count), 0 to 2; fewer cut the
    // record short.
    int fieldCount = 2;
};

void AddDistribution(ItemList& parent, const Distribution& distribution);
void AddBehaviour(ItemList& parent, const Behaviour& behaviour, std::uint32_t version = kCurrentVersion);
void AddSpriteSet(ItemList& parent, const SpriteSet& set, std::uint32_t version = kCurrentVersion);
// Adds folder 5 with the set count (declared, or the number of sets) and
// the sets' records.
Folder& AddSpriteSetsFolder(Container& container, const std::vector<SpriteSet>& sets,
                            std::optional<std::uint32_t> declaredCount = std::nullopt);

}  // namespace docwriter
