/*
 * Encodes resources, and references to them, as data items and hangs them in the folder tree. The
 * Encode functions only produce bytes; the Add functions make the folder, set its data item and
 * then add sub-folders in stored order. A reference is built from its own fields alone, without
 * checking that the folder it points to exists.
 */
#include "docwriter/Resources.h"

#include <stdexcept>

#include "docwriter/Record.h"

namespace docwriter {

namespace {

// Throws instead of clamping, so a mistaken field count does not pass as a record cut short on
// purpose.
void CheckFieldCount(int count, int most, const char* what) {
    if (count < 0 || count > most) throw std::invalid_argument(what);
}

// Together with StoresFolder this picks a reference's layout: kind 1 stores a name, kind 2 folder
// and index, kind 3 both, and another kind neither.
bool StoresName(std::int32_t kind) {
    return kind == kResourceExternalFile || kind == kResourceContainerFolder;
}

bool StoresFolder(std::int32_t kind) {
    return kind == kResourceDocumentFolder || kind == kResourceContainerFolder;
}

void AddInfo(ItemList& folder, const std::optional<ImageInfo>& image,
             const std::optional<MetaFileInfo>& metaFile) {
    // An absent info adds no sub-folder, so a metafile info without an image info moves up one
    // place.
    if (image) folder.SubFolder().Data(EncodeImageInfo(*image));
    if (metaFile) folder.SubFolder().Data(EncodeMetaFileInfo(*metaFile));
}

}  // namespace

std::vector<std::uint8_t> EncodeResourceData(const StoredResource& resource) {
    if (resource.bytes.size() > kPayloadSizeMask)
        throw std::length_error("resource bytes do not fit a data item");
    const auto size = static_cast<std::uint32_t>(resource.bytes.size());
    // declaredSize changes only the stored number; the bytes are still written in full. Three
    // bytes declared as 10 give an item of 4 + 4 + 3 = 11 bytes.
    return Record()
        .I32(resource.format)
        .U32(resource.declaredSize.value_or(size))
        .Raw(resource.bytes)
        .Take();
}

std::vector<std::uint8_t> EncodeImageInfo(const ImageInfo& info) {
    CheckFieldCount(info.FieldCount, 2, "ImageInfo::FieldCount must be 0 to 2");
    Record record;
    if (info.FieldCount >= 1) record.I32(info.transparentColour);
    if (info.FieldCount >= 2) record.I32(info.secondValue);
    return record.Take();
}

std::vector<std::uint8_t> EncodeMetaFileInfo(const MetaFileInfo& info) {
    CheckFieldCount(info.FieldCount, 1, "MetaFileInfo::FieldCount must be 0 or 1");
    Record record;
    if (info.FieldCount >= 1) record.Bool(info.enhanced);
    return record.Take();
}

std::vector<std::uint8_t> EncodeResourceRef(const ResourceRef& ref) {
    Record record;
    record.I32(ref.kind);
    if (StoresName(ref.kind)) record.String(ref.name);
    if (StoresFolder(ref.kind)) record.I32(ref.folder).I32(ref.index);
    // These two close the record for every kind, so a kind 2 reference takes 4 + 8 + 5 = 17 bytes.
    record.I32(ref.transparentColour).U8(ref.tolerance);
    return record.Take();
}

Folder& AddResourceFolder(Container& container, std::uint32_t number,
                          const StoredResource& resource) {
    Folder& folder = container.AddFolder(number);
    folder.Data(EncodeResourceData(resource));
    AddInfo(folder, resource.imageInfo, resource.metaFileInfo);
    return folder;
}

Folder& AddResourceFolder(Container& container, std::uint32_t number,
                          const LayeredResource& resource) {
    Folder& folder = container.AddFolder(number);
    folder.Data(Record().I32(kFormatLayeredImage).I32(resource.transparentColour).Take());
    // Has to come before AddInfo, because the stream is the folder's first sub-folder.
    folder.SubFolder().Data(resource.image);
    AddInfo(folder, resource.imageInfo, std::nullopt);
    return folder;
}

Item& AddResourceRef(ItemList& parent, const ResourceRef& ref) {
    Item& record = parent.SubFolder();
    record.Data(EncodeResourceRef(ref));
    return record;
}

}  // namespace docwriter
