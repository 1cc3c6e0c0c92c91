/*
 * Turns each part present in a Document into one container folder, encoding its record on the way
 * in. The calls run in ascending folder number because the container writes folders in the order
 * they are added.
 */
#include "docwriter/Document.h"

#include "docwriter/Record.h"

namespace docwriter {

namespace {

// Scene records sit in a sub-folder keyed with their folder's number.
void AddLayerFolder(Container& container, std::uint32_t number, const LayerFolder& layer) {
    Folder& folder = container.AddFolder(number);
    // The folder is in the container by now, so a layer without a record still takes its number;
    // its extra items are left out.
    if (!layer.record) return;
    Item& record = folder.SubFolder(Key(number));
    record.Data(*layer.record);
    for (const Item& item : layer.extra.Items()) record.Append(item);
}

}  // namespace

Container BuildDocument(const Document& document) {
    Container container(document.identifier);
    container.SetVersion(document.version);
    // A default background is built again for document.version, so a record or extra items set on
    // that layer are not used.
    if (document.background)
        AddLayerFolder(container, kBackgroundFolder,
                       document.background->isDefaultBackground ? DefaultBackgroundLayer(document.version)
                                                                : *document.background);
    if (document.timeline)
        container.AddFolder(kTimelineFolder)
            .SubFolder(Key(kTimelineFolder))
            .Data(EncodeTimeline(*document.timeline, document.version));
    if (document.settings)
        container.AddFolder(kSettingsFolder).Data(EncodeSettings(*document.settings));
    if (document.foreground) AddLayerFolder(container, kForegroundFolder, *document.foreground);
    if (document.spriteSetCount)
        container.AddFolder(kSpriteSetsFolder).Data(Record().U32(*document.spriteSetCount).Take());
    return container;
}

}  // namespace docwriter
