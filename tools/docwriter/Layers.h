// The records of the background and foreground folders, and the sound entry
// record the background carries.
//
// A layer's keyed sub-folder holds one data item with the layer's own fields
// and, after it, the keyless sub-folders that the fields refer to in order:
// the image reference, then (background) the sound entry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docwriter/Document.h"
#include "docwriter/Resources.h"

namespace docwriter {

struct SoundEntry {
    std::uint8_t soundType = 0;  // 0 none, 1 wave, 2 MIDI, 3 module
    std::int32_t eventId = -1;
    std::string name = "Error";
    ResourceRef source;  // written only for a sound type other than 0
    std::int32_t loopCount = 0;
    std::int32_t volume = 100;
};

struct Background {
    std::int32_t fillKind = 1;  // 1 colour, 2 image, 3 pattern, 4 desktop snapshot; others read as black
    std::uint32_t colour = 0;   // fill kind 1
    ResourceRef image;          // fill kind 2
    std::int32_t imageMode = 0;
    std::uint32_t imageBackColour = 0;
    std::vector<std::uint32_t> patternColours;  // fill kind 3
    std::int32_t patternKind = 1;
    SoundEntry sound{0, -1, "Error", {}, -1, 100};
};

struct Foreground {
    bool enabled = false;
    ResourceRef image;  // the rest is written only when enabled
    std::int32_t placementMode = 0;
    std::int32_t anchor = 155;  // written only for placement mode 1
};

// Entries of documents up to this version carry one more string.
inline constexpr std::uint32_t kLastVersionWithSoundComment = 0x2040005;

// Adds the entry as the next keyless sub-folder of `parent`.
void AddSoundEntry(ItemList& parent, const SoundEntry& entry, std::uint32_t version = kCurrentVersion);

LayerFolder BackgroundLayer(const Background& background, std::uint32_t version = kCurrentVersion);
LayerFolder ForegroundLayer(const Foreground& foreground);

}  // namespace docwriter
