// One resource of the manager: its id, its reference count, and, once
// loaded, its bytes, format and info.
#pragma once

#include <cstdint>

#include "ZELResourceInfo.h"
#include "ZELResourceManager.h"
#include "ZELResourceRef.h"
#include "foundation/TQAutoPtr.h"
#include "foundation/TQList.h"

struct ZELResourceContent;

// A block of a resource's bytes.
struct ZELResourceManager::ResourceBlock {
    ResourceBlock(uint8_t* bytes, uint32_t byteCount) : size(byteCount), data(bytes) {}
    ResourceBlock(const ResourceBlock&) = delete;
    ResourceBlock& operator=(const ResourceBlock&) = delete;
    ~ResourceBlock() { delete[] data; }

    uint32_t start = 0;
    uint32_t size;
    uint8_t* data;
};

class ZELResourceManager::Resource {
public:
    // `format` is what the resource reports until it is loaded.
    Resource(const ZELResourceRef& id, int32_t format) : m_id(id), m_format(format) {}
    ~Resource();
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    const ZELResourceRef& GetId() const { return m_id; }

    int32_t AddReference() { return ++m_referenceCount; }
    // A release without a reference to drop is ignored.
    void ReleaseReference() {
        if (m_referenceCount > 0) --m_referenceCount;
    }
    void DropReferences() { m_referenceCount = 0; }

    bool IsLoaded() const { return !m_blocks.IsEmpty(); }
    // Takes over what a load produced. When this throws, the resource is as
    // it was.
    void Take(ZELResourceContent& content);

    // Points `data` at byte `offset` of the first block and returns how many
    // bytes from there may be used, at most `size` (-1: up to the end).
    int32_t GetData(void** data, int32_t offset, int32_t size) const;
    int32_t GetDataSize() const { return int32_t(m_dataSize); }
    int32_t GetFormat() const { return m_format; }
    const ResourceInfo* GetInfo() const { return m_info.Get(); }

private:
    int32_t m_referenceCount = 0;
    TQList<ResourceBlock*> m_blocks;
    uint32_t m_dataSize = 0;
    ZELResourceRef m_id;
    int32_t m_format;
    TQAutoPtr<ResourceInfo> m_info;
};
