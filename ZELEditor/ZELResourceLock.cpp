/*
 * Takes one reference in the constructor and gives it back in the destructor, with m_locked
 * telling whether there is one to give back.
 */
#include "ZELResourceLock.h"

#include "ZELApp.h"
#include "ZELResourceManager.h"

namespace {
ZELResourceManager* ApplicationManager() {
    ZELApp* app = ZELGetApp();
    return app ? app->GetResourceManager() : nullptr;
}
}  // namespace

ZELResourceLock::ZELResourceLock(const ZELResourceRef& id) : ZELResourceLock(ApplicationManager(), id) {}

// The id is kept by reference, so the caller's object must outlive the lock.
ZELResourceLock::ZELResourceLock(ZELResourceManager* manager, const ZELResourceRef& id) : m_manager(manager), m_id(id) {
    if (m_manager == nullptr || id.Kind == ZELResourceRef::kNoResource || !m_manager->AddRef(id)) return;
    m_size = m_manager->GetData(id, &m_data);
    m_locked = m_size > 0 && m_data != nullptr;
    // A resource that loaded with no bytes gives its reference back here, because the destructor
    // releases only when m_locked is set.
    if (!m_locked) m_manager->Release(id);
}

ZELResourceLock::~ZELResourceLock() {
    if (m_locked) m_manager->Release(m_id);
}

int32_t ZELResourceLock::GetFormat() const { return m_locked ? m_manager->GetFormat(m_id) : -1; }

int32_t ZELResourceLock::GetTransparentColour() const {
    return m_locked ? m_manager->GetTransparentColour(m_id) : -1;
}

bool ZELResourceLock::IsEnhancedMetafile() const { return m_locked && m_manager->IsEnhancedMetafile(m_id); }
