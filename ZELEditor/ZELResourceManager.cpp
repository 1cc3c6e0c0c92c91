#include "ZELResourceManager.h"

void ZELResourceManager::SetDocumentFile(const char* path, int32_t offset, int32_t size) {
    m_documentPath.Assign(path);
    m_documentOffset = offset;
    m_documentSize = size;
}
