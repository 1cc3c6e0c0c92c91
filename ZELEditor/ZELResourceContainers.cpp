/*
 * Opens resource containers when first asked for and keeps them for later calls. The document's
 * container and one external container are held separately, so reading from one does not close the
 * other.
 */
#include "ZELResourceContainers.h"

#include "ZELResourceFiles.h"

void ZELResourceContainers::SetDocumentFile(const char* path, int32_t offset, int32_t size) {
    m_documentPath.Assign(path);
    m_documentOffset = offset;
    m_documentSize = size;
    // Closing here makes the next GetDocument open the new range; pointers it returned earlier are
    // no longer valid.
    m_document.Reset();
}

ZELFile* ZELResourceContainers::OpenContainer(TQFile* file) {
    TQAutoPtr<ZELFile> container(new ZELFile(file, kZELCurrentVersion));
    // On failure the container is freed and nothing is remembered, so the next request tries to
    // open the file again.
    if (!container->Open(false, false)) return nullptr;
    return container.Release();
}

TQFolderFile* ZELResourceContainers::GetDocument() {
    if (!m_document) {
        const char* path = m_documentPath.GetText();
        m_document = OpenContainer(
            m_documentOffset != 0
                ? m_files.NewDocumentFile(path, m_documentOffset, m_documentSize)
                : m_files.NewFile(path));
    }
    return m_document.Get();
}

TQFolderFile* ZELResourceContainers::GetExternal(const TQString& path) {
    if (m_external && m_externalPath.GetLength() == path.GetLength() &&
        m_externalPath.Equals(path.GetText()))
        return m_external.Get();
    // Forgotten together, so that a failed open below leaves nothing that
    // looks like an open container for the old path.
    m_external.Reset();
    m_externalPath.Assign("");
    m_external = OpenContainer(m_files.NewFile(path.GetText()));
    if (m_external) m_externalPath.Assign(path);
    return m_external.Get();
}
