// Holds a reference to a resource for the life of the scope, so that its
// bytes stay loaded while they are drawn; the reference goes on every path.
#pragma once

#include <cstdint>

#include "ZELResourceRef.h"

class ZELResourceManager;

class ZELResourceLock {
public:
    // Uses the application's resource manager.
    explicit ZELResourceLock(const ZELResourceRef& id);
    ZELResourceLock(ZELResourceManager* manager, const ZELResourceRef& id);
    ~ZELResourceLock();
    ZELResourceLock(const ZELResourceLock&) = delete;
    ZELResourceLock& operator=(const ZELResourceLock&) = delete;

    // The resource is loaded and its bytes can be read.
    bool IsLocked() const { return m_locked; }
    void* GetData() const { return m_data; }
    int32_t GetSize() const { return m_size; }
    int32_t GetFormat() const;
    int32_t GetTransparentColour() const;
    bool IsEnhancedMetafile() const;

private:
    ZELResourceManager* m_manager;
    const ZELResourceRef& m_id;
    bool m_locked = false;
    void* m_data = nullptr;
    int32_t m_size = 0;
};
