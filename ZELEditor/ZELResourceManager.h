// Loads each resource that scene records refer to once, from a folder of the
// document's container, a folder of another container file or an external
// file, and shares its bytes between all its users. Loaded data stays in
// memory until the manager is destroyed.
#pragma once

#include <cstdint>

#include "ZELResourceContainers.h"
#include "ZELResourceRef.h"
#include "foundation/TQAutoPtr.h"
#include "foundation/TQList.h"
#include "foundation/TQString.h"

struct ZELResourceContent;
class ZELResourceFiles;

class ZELResourceManager {
public:
    class ResourceInfo;
    class ImageResourceInfo;
    class MetaFileResourceInfo;
    struct ResourceBlock;
    class Resource;

    ZELResourceManager();
    // Takes ownership of `files`, which makes every file the manager opens.
    explicit ZELResourceManager(ZELResourceFiles* files);
    virtual ~ZELResourceManager();
    ZELResourceManager(const ZELResourceManager&) = delete;
    ZELResourceManager& operator=(const ZELResourceManager&) = delete;

    // Offset 0 and size -1 mean the whole file.
    void SetDocumentFile(const char* path, int32_t offset, int32_t size);
    const TQString& GetDocumentPath() const { return m_containers.GetDocumentPath(); }
    int32_t GetDocumentOffset() const { return m_containers.GetDocumentOffset(); }
    int32_t GetDocumentSize() const { return m_containers.GetDocumentSize(); }

    // Adds a reference, loading the resource on its first one. False when it
    // cannot be loaded; the reference is then dropped, and the next AddRef
    // tries again.
    bool AddRef(const ZELResourceRef& id);
    void Release(const ZELResourceRef& id);

    // Points `data` at byte `offset` of the resource and returns the number
    // of bytes from there that may be used: at most `size`, or all of them
    // for size -1. 0, with `data` untouched, when there is nothing there.
    int32_t GetData(const ZELResourceRef& id, void** data, int32_t offset = 0,
                    int32_t size = -1) const;
    int32_t GetSize(const ZELResourceRef& id) const;
    int32_t GetFormat(const ZELResourceRef& id) const;
    int32_t GetTransparentColour(const ZELResourceRef& id) const;
    bool IsEnhancedMetafile(const ZELResourceRef& id) const;

    int32_t GetResourceCount() const { return m_resourceCount; }

private:
    Resource* Find(const ZELResourceRef& id) const;
    Resource& FindOrCreate(const ZELResourceRef& id);
    bool Load(Resource& resource);
    bool ReadContent(const ZELResourceRef& id, ZELResourceContent& content);
    bool ReadExternalFile(const ZELResourceRef& id, ZELResourceContent& content);
    bool ReadContainerFolder(const ZELResourceRef& id, ZELResourceContent& content);
    TQString ResolveName(const ZELResourceRef& id) const;

    TQList<Resource*> m_buckets[ZELResourceRef::kBucketCount];
    int32_t m_resourceCount = 0;
    TQAutoPtr<ZELResourceFiles> m_files;
    ZELResourceContainers m_containers;
};
