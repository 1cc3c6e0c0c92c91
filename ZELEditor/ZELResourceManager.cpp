/*
 * Keeps one entry per distinct reference in a small hash table and fills it on demand. AddRef
 * finds or creates the entry and, when it has no bytes yet, has Load gather them in a temporary
 * content object; ReadContent picks the source by the reference's kind. The getters only look
 * entries up and never load, so a successful AddRef has to come before them.
 */
#include "ZELResourceManager.h"

#include "ZELResource.h"
#include "ZELResourceContent.h"
#include "ZELResourceFiles.h"
#include "ZELResourceFormat.h"
#include "ZELResourceInfoImage.h"
#include "ZELResourceInfoMetaFile.h"
#include "ZELResourcePath.h"
#include "ZELResourceReader.h"

#include <initializer_list>

ZELResourceManager::ZELResourceManager() : ZELResourceManager(new ZELResourceFiles) {}

// m_files is declared before m_containers, so the containers, which were handed the same factory,
// are destroyed before it.
ZELResourceManager::ZELResourceManager(ZELResourceFiles* files)
    : m_files(files), m_containers(*files) {}

// The lists hold plain pointers, so the entries are deleted here, whatever their reference counts.
ZELResourceManager::~ZELResourceManager() {
    for (TQList<Resource*>& bucket : m_buckets)
        while (!bucket.IsEmpty()) delete bucket.RemoveHead();
}

void ZELResourceManager::SetDocumentFile(const char* path, int32_t offset, int32_t size) {
    m_containers.SetDocumentFile(path, offset, size);
}

// Searches one bucket only, which works because references that compare equal also hash alike.
ZELResourceManager::Resource* ZELResourceManager::Find(const ZELResourceRef& id) const {
    for (auto* node = m_buckets[id.Bucket()].GetFirst(); node != nullptr; node = node->next)
        if (node->value->GetId() == id) return node->value;
    return nullptr;
}

ZELResourceManager::Resource& ZELResourceManager::FindOrCreate(const ZELResourceRef& id) {
    if (Resource* known = Find(id)) return *known;
    // Folders say what they hold only when read.
    const int32_t format = id.Kind == ZELResourceRef::kExternalFile
                               ? ZELFormatForExtension(id.Name.GetText())
                               : kZELFormatNotLoadable;
    // The auto pointer owns the entry until the list has taken it, so an exception from AddHead
    // does not leak it.
    TQAutoPtr<Resource> resource(new Resource(id, format));
    m_buckets[id.Bucket()].AddHead(resource.Get());
    // Counts entries, not loaded resources: one whose load fails stays in its bucket and is found
    // again by the next AddRef.
    ++m_resourceCount;
    return *resource.Release();
}

bool ZELResourceManager::AddRef(const ZELResourceRef& id) {
    Resource& resource = FindOrCreate(id);
    // The reference is counted first, and only a count of 1 can start a load. After AddRef,
    // Release and AddRef the count is 1 again, but IsLoaded then holds and nothing is read twice.
    if (resource.AddReference() == 1 && !resource.IsLoaded() && !Load(resource)) {
        // If the count stayed at 1, the next AddRef would reach 2, skip the load and report
        // success for a resource without bytes.
        resource.DropReferences();
        return false;
    }
    return true;
}

void ZELResourceManager::Release(const ZELResourceRef& id) {
    if (Resource* resource = Find(id)) resource->ReleaseReference();
}

// The resource changes only when everything was read: a load that fails
// at any point leaves no bytes or info behind.
bool ZELResourceManager::Load(Resource& resource) {
    try {
        ZELResourceContent content;
        // ReadExternalFile chooses by this format, which came from the file extension; reading a
        // resource folder replaces it with the code stored there.
        content.format = resource.GetFormat();
        if (!ReadContent(resource.GetId(), content)) return false;
        resource.Take(content);
        return true;
    } catch (...) {
        // Storage exceptions and allocation failures alike: the resource
        // is simply not there.
        return false;
    }
}

bool ZELResourceManager::ReadContent(const ZELResourceRef& id, ZELResourceContent& content) {
    switch (id.Kind) {
        case ZELResourceRef::kExternalFile: return ReadExternalFile(id, content);
        case ZELResourceRef::kDocumentFolder: {
            TQFolderFile* container = m_containers.GetDocument();
            return container != nullptr && ZELReadResourceFolder(*container, id.Folder, content);
        }
        case ZELResourceRef::kContainerFolder: return ReadContainerFolder(id, content);
        default: return false;
    }
}

TQString ZELResourceManager::ResolveName(const ZELResourceRef& id) const {
    return ZELResolveResourcePath(id.Name.GetText(), GetDocumentPath().GetText());
}

bool ZELResourceManager::ReadExternalFile(const ZELResourceRef& id, ZELResourceContent& content) {
    // A plain file has no info sub-folder, so the extension decides whether a metafile is an
    // enhanced one.
    if (content.format == kZELFormatMetaFile)
        content.info = new MetaFileResourceInfo(ZELResourceExtension(id.Name.GetText()).Equals("EMF"));
    else if (content.format != kZELFormatWave && content.format != kZELFormatMidi)
        return false;  // images and unknown types are not read from plain files
    const TQString path = ResolveName(id);
    if (path.IsEmpty()) return false;
    TQAutoPtr<TQFile> file(m_files->NewFile(path.GetText()));
    return ZELReadResourceFile(*file, content);
}

bool ZELResourceManager::ReadContainerFolder(const ZELResourceRef& id,
                                             ZELResourceContent& content) {
    const TQString extension = ZELResourceExtension(id.Name.GetText());
    // Animation and GIF files are never containers.
    for (const char* refused : {"GIF", "AVI", "FLC", "FLI"})
        if (extension.Equals(refused)) return false;
    const TQString path = ResolveName(id);
    if (path.IsEmpty()) return false;
    // This extension is used by animations and containers alike, so the first bytes of the file
    // decide. A file that cannot be opened passes this test too and is left to GetExternal.
    if (extension.Equals("ACT")) {
        TQAutoPtr<TQFile> file(m_files->NewFile(path.GetText()));
        if (ZELIsAnimationFile(*file)) return false;
    }
    TQFolderFile* container = m_containers.GetExternal(path);
    return container != nullptr && ZELReadResourceFolder(*container, id.Folder, content);
}

int32_t ZELResourceManager::GetData(const ZELResourceRef& id, void** data, int32_t offset,
                                    int32_t size) const {
    const Resource* resource = Find(id);
    return resource ? resource->GetData(data, offset, size) : 0;
}

int32_t ZELResourceManager::GetSize(const ZELResourceRef& id) const {
    const Resource* resource = Find(id);
    return resource ? resource->GetDataSize() : 0;
}

int32_t ZELResourceManager::GetFormat(const ZELResourceRef& id) const {
    const Resource* resource = Find(id);
    return resource ? resource->GetFormat() : kZELFormatNotLoadable;
}

int32_t ZELResourceManager::GetTransparentColour(const ZELResourceRef& id) const {
    const Resource* resource = Find(id);
    // The colour stored with the image, not the TransparentColour of the reference. The cast gives
    // null for a resource without info or with info of another kind, and the answer is then -1.
    const auto* info =
        resource ? dynamic_cast<const ImageResourceInfo*>(resource->GetInfo()) : nullptr;
    return info ? info->GetTransparentColour() : -1;
}

bool ZELResourceManager::IsEnhancedMetafile(const ZELResourceRef& id) const {
    const Resource* resource = Find(id);
    const auto* info =
        resource ? dynamic_cast<const MetaFileResourceInfo*>(resource->GetInfo()) : nullptr;
    return info != nullptr && info->IsEnhanced();
}
