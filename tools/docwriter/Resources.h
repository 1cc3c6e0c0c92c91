// Resource folders and resource-reference records of a document.
//
// A resource folder's data item holds the format code, then the size and
// the bytes (or, for a layered image, its transparent colour); the folder's
// sub-folders follow: the layered image's raw stream, then the info.
// A reference record is a keyless sub-folder whose data item holds the
// reference's fields, each kind storing only the fields it uses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docwriter/Container.h"

namespace docwriter {

inline constexpr std::int32_t kFormatDib = 0;
inline constexpr std::int32_t kFormatMetaFile = 1;
inline constexpr std::int32_t kFormatWave = 2;
inline constexpr std::int32_t kFormatMidi = 3;
inline constexpr std::int32_t kFormatLayeredImage = 6;
inline constexpr std::int32_t kFormatNotLoadable = 7;

inline constexpr std::int32_t kResourceExternalFile = 1;
inline constexpr std::int32_t kResourceDocumentFolder = 2;
inline constexpr std::int32_t kResourceContainerFolder = 3;

// The info sub-folder of a bitmap. FieldCount (0 to 2) cuts the record short.
struct ImageInfo {
    std::int32_t transparentColour = -1;
    std::int32_t secondValue = 100;
    int FieldCount = 2;
};

// The info sub-folder of a metafile. FieldCount 0 writes an empty record.
struct MetaFileInfo {
    bool enhanced = false;
    int FieldCount = 1;
};

// A resource stored as its bytes (every format but the layered image).
struct StoredResource {
    std::int32_t format = kFormatWave;
    std::vector<std::uint8_t> bytes;
    // Written in place of bytes.size(), for folders that lie about it.
    std::optional<std::uint32_t> declaredSize;
    std::optional<ImageInfo> imageInfo;
    std::optional<MetaFileInfo> metaFileInfo;
};

// A resource stored as a layered image: the colour painted where its mask
// is clear (-1 none), and the image's stream in the raw sub-folder.
struct LayeredResource {
    std::int32_t transparentColour = -1;
    std::vector<std::uint8_t> image;
    std::optional<ImageInfo> imageInfo;
};

// The fields of a reference record, as the reader names them.
struct ResourceRef {
    std::int32_t kind = kResourceDocumentFolder;
    std::string name;            // stored for kinds 1 and 3
    std::int32_t folder = -1;    // stored for kinds 2 and 3
    std::int32_t index = -1;     // stored for kinds 2 and 3
    std::int32_t transparentColour = -1;
    std::uint8_t tolerance = 0;
};

std::vector<std::uint8_t> EncodeResourceData(const StoredResource& resource);
std::vector<std::uint8_t> EncodeImageInfo(const ImageInfo& info);
std::vector<std::uint8_t> EncodeMetaFileInfo(const MetaFileInfo& info);
std::vector<std::uint8_t> EncodeResourceRef(const ResourceRef& ref);

// Adds top-level folder `number` holding the resource. Throws
// std::invalid_argument when the folder exists already.
Folder& AddResourceFolder(Container& container, std::uint32_t number,
                          const StoredResource& resource);
Folder& AddResourceFolder(Container& container, std::uint32_t number,
                          const LayeredResource& resource);

// Adds the record as the next keyless sub-folder of `parent`.
Item& AddResourceRef(ItemList& parent, const ResourceRef& ref);

}  // namespace docwriter
