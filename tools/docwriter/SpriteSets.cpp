/*
 * Writes sprite sets as a tree: the top folder holds the set count, each set its behaviour and
 * actors, each behaviour its distributions and sounds. Every record gets its own sub-folder and
 * data item before the nested functions append theirs, so call order fixes the stored order. The
 * container's version is handed down to the sound and actor records.
 */
#include "docwriter/SpriteSets.h"

#include "docwriter/Record.h"

namespace docwriter {

void AddDistribution(ItemList& parent, const Distribution& d) {
    Record record;
    // The tests nest, so the fields written are always a prefix: 3 gives one byte and two int32
    // values, 9 bytes. With 0 the sub-folder is still added.
    const int n = d.fieldCount;
    if (n > 0) record.Bool(d.featured);
    if (n > 1) record.I32(d.featuredIndex);
    if (n > 2) record.I32(d.featuredCount);
    if (n > 3) record.I32(d.mode);
    if (n > 4) record.I32(d.weightRatio);
    if (n > 5) record.I32(d.cycleLength);
    if (n > 6) record.I32(d.repeatCount);
    if (n > 7) record.Bool(d.reverse);
    parent.SubFolder().Data(record.Take());
}

void AddBehaviour(ItemList& parent, const Behaviour& behaviour, std::uint32_t version) {
    Item& folder = parent.SubFolder();
    Record record;
    const int n = behaviour.fieldCount;
    // A declared count replaces only the stored number; the loops below still write one record per
    // element.
    if (n > 0) record.I32(behaviour.declaredDistributionCount.value_or(std::int32_t(behaviour.distributions.size())));
    if (n > 1) record.I32(behaviour.declaredSoundCount.value_or(std::int32_t(behaviour.sounds.size())));
    // Shares the sound count's test because the inline bytes are not counted as a field:
    // fieldCount 2 ends the item after them.
    if (n > 1) record.Raw(behaviour.inlineRecord);
    if (n > 2) record.Bool(behaviour.takeOverPositions);
    folder.Data(record.Take());
    // Written whatever fieldCount is, since that cuts only the data item short.
    folder.SubFolder().Data(Record().Raw(behaviour.classId).String(behaviour.idName).Take());
    for (const Distribution& distribution : behaviour.distributions) AddDistribution(folder, distribution);
    for (const SoundEntry& entry : behaviour.sounds) AddSoundEntry(folder, entry, version);
    if (behaviour.kindRecord) folder.SubFolder().Data(*behaviour.kindRecord);
}

void AddSpriteSet(ItemList& parent, const SpriteSet& set, std::uint32_t version) {
    Item& folder = parent.SubFolder();
    Record record;
    if (set.fieldCount > 0) record.String(set.name);
    if (set.fieldCount > 1) record.I32(set.declaredActorCount.value_or(std::int32_t(set.actors.size())));
    folder.Data(record.Take());
    // Without a behaviour the first actor takes the first sub-folder's place.
    if (set.behaviour) AddBehaviour(folder, *set.behaviour, version);
    for (const Actor& actor : set.actors) AddActor(folder, actor, version);
}

Folder& AddSpriteSetsFolder(Container& container, const std::vector<SpriteSet>& sets,
                            std::optional<std::uint32_t> declaredCount) {
    Folder& folder = container.AddFolder(kSpriteSetsFolder);
    folder.Data(Record().U32(declaredCount.value_or(std::uint32_t(sets.size()))).Take());
    for (const SpriteSet& set : sets) AddSpriteSet(folder, set, container.Version());
    return folder;
}

}  // namespace docwriter
