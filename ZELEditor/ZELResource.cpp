/*
 * Keeps a loaded resource's bytes in blocks it owns and lends out pointers into the first one.
 * Such a pointer is valid only while the resource lives.
 */
#include "ZELResource.h"

#include "ZELResourceContent.h"

ZELResourceManager::Resource::~Resource() {
    while (!m_blocks.IsEmpty()) delete m_blocks.RemoveHead();
}

void ZELResourceManager::Resource::Take(ZELResourceContent& content) {
    // If this allocation throws, the content still owns the bytes. Afterwards the block frees
    // them, so the content lets go before AddTail can throw.
    TQAutoPtr<ResourceBlock> block(new ResourceBlock(content.bytes.Get(), content.size));
    content.bytes.Release();
    m_blocks.AddTail(block.Get());
    block.Release();
    m_dataSize = content.size;
    m_format = content.format;
    m_info = content.info.Release();
}

int32_t ZELResourceManager::Resource::GetData(void** data, int32_t offset, int32_t size) const {
    if (m_blocks.IsEmpty()) return 0;
    const ResourceBlock& block = *m_blocks.GetFirst()->value;
    if (offset < 0 || uint32_t(offset) >= block.size) return 0;
    // With 10 bytes, offset 4 and size 20, 6 are left and 6 is returned.
    const uint32_t left = block.size - uint32_t(offset);
    // Any negative size asks for the rest, as -1 does.
    const uint32_t count = (size < 0 || uint32_t(size) > left) ? left : uint32_t(size);
    if (data) *data = block.data + offset;
    return int32_t(count);
}
