/*
 * Builds the background and foreground layers and the sound entry as byte records with
 * sub-folders. Each layer function gathers its scalar fields in one Record, moves the bytes into
 * layer.record, and hangs whatever those fields refer to under layer.extra. The sub-folders carry
 * no key, so the order of the Add calls is part of the format.
 */
#include "docwriter/Layers.h"

#include "docwriter/Record.h"

namespace docwriter {

void AddSoundEntry(ItemList& parent, const SoundEntry& entry, std::uint32_t version) {
    Item& folder = parent.SubFolder();
    Record record;
    record.U8(entry.soundType).I32(entry.eventId);
    // The comparison is inclusive: version 0x2040005 still gets the extra string, written with
    // length 0, while 0x2040006 goes straight from the event id to the name.
    if (version <= kLastVersionWithSoundComment) record.String("");
    record.String(entry.name);
    // The reference is a sub-folder of its own; the fields after it go on in
    // the same data item.
    record.I32(entry.loopCount).I32(entry.volume);
    folder.Data(record.Take());
    if (entry.soundType != 0) AddResourceRef(folder, entry.source);
}

LayerFolder BackgroundLayer(const Background& background, std::uint32_t version) {
    LayerFolder layer;
    Record record;
    record.I32(background.fillKind);
    // The kind decides which fields follow it. A pattern of two colours gives 3, 2, both colours
    // and patternKind; kind 4 or an unknown kind stores the kind alone.
    switch (background.fillKind) {
    case 1: record.U32(background.colour); break;
    case 2: record.I32(background.imageMode).U32(background.imageBackColour); break;
    case 3:
        record.I32(std::int32_t(background.patternColours.size()));
        for (std::uint32_t colour : background.patternColours) record.U32(colour);
        record.I32(background.patternKind);
        break;
    default: break;
    }
    layer.record = record.Take();
    if (background.fillKind == 2) AddResourceRef(layer.extra, background.image);
    // Added for sound type 0 too, so a background has a sound entry whatever its fill.
    AddSoundEntry(layer.extra, background.sound, version);
    return layer;
}

LayerFolder DefaultBackgroundLayer(std::uint32_t version) {
    LayerFolder layer = BackgroundLayer(Background{}, version);
    layer.isDefaultBackground = true;
    return layer;
}
LayerFolder DefaultForegroundLayer() { return ForegroundLayer(Foreground{}); }

LayerFolder ForegroundLayer(const Foreground& foreground) {
    LayerFolder layer;
    Record record;
    record.Bool(foreground.enabled);
    // A disabled foreground is a single zero byte with no image reference.
    if (foreground.enabled) {
        record.I32(foreground.placementMode);
        if (foreground.placementMode == 1) record.I32(foreground.anchor);
        AddResourceRef(layer.extra, foreground.image);
    }
    layer.record = record.Take();
    return layer;
}

}  // namespace docwriter
