/*
 * Opens a duplicate of a container's underlying file as a separate ZELFile and closes it when the
 * object is destroyed.
 */
#include "scene/ZELSecondReader.h"

#include "TQFILE/TQCompiledFile.h"

ZELSecondReader::ZELSecondReader(TQFolderFile& first) {
    auto* container = dynamic_cast<TQCompiledFile*>(&first);
    if (container == nullptr || container->GetFile() == nullptr) return;
    TQAutoPtr<ZELFile> second(new ZELFile(container->GetFile()->Duplicate(), kZELCurrentVersion));
    // Kept only when opening succeeds; otherwise the local pointer still owns it.
    if (second->Open(false, false)) m_container = second.Release();
}

ZELSecondReader::~ZELSecondReader() {
    if (m_container) m_container->Close();
}
