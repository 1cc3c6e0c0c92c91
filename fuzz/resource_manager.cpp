// Treats the input as a document's container and asks the resource manager
// for every folder of it: each resource is added, its bytes are all read,
// the edges of GetData are probed, and it is released and added again.
// Reference records found in the folders are read and, when they name a
// folder of the document, loaded as well.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "TQFILE/TQFileException.h"
#include "TQFILE/TQMemoryFile.h"
#include "TQFILE/ZELFile.h"
#include "ZELRecordReader.h"
#include "ZELResourceFiles.h"
#include "ZELResourceManager.h"
#include "ZELResourceRef.h"

namespace {

constexpr uint32_t kMaxFolders = 64;
constexpr int kMaxRecords = 16;

// Every file the manager opens is the input.
class InputFiles : public ZELResourceFiles {
public:
    InputFiles(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    TQFile* NewFile(const char* path) override { return new TQMemoryFile(path, m_data, m_size); }
    TQFile* NewDocumentFile(const char* path, int32_t, int32_t) override { return NewFile(path); }

private:
    const uint8_t* m_data;
    size_t m_size;
};

uint32_t FolderCount(const uint8_t* data, size_t size) {
    uint32_t count = 0;
    if (size >= 28) std::memcpy(&count, data + 24, sizeof count);
    return count < kMaxFolders ? count : kMaxFolders;
}

// Reads every byte handed out, so that a pointer or count outside the
// block shows under the sanitizers.
void TouchData(ZELResourceManager& manager, const ZELResourceRef& id) {
    const int32_t size = manager.GetSize(id);
    void* data = nullptr;
    const int32_t count = manager.GetData(id, &data, 0, -1);
    volatile uint8_t sum = 0;
    for (int32_t i = 0; i < count; ++i) sum = uint8_t(sum + static_cast<const uint8_t*>(data)[i]);
    for (int32_t offset : {size - 1, size, size + 1, -1})
        manager.GetData(id, &data, offset, 4);
    manager.GetFormat(id);
    manager.GetTransparentColour(id);
    manager.IsEnhancedMetafile(id);
}

void UseResource(ZELResourceManager& manager, const ZELResourceRef& id) {
    if (manager.AddRef(id)) {
        TouchData(manager, id);
        manager.Release(id);
    }
    if (manager.AddRef(id)) manager.Release(id);
    manager.Release(id);
}

// The reference records among a folder's sub-folders.
void UseRecords(ZELResourceManager& manager, ZELCompileFile& container, uint32_t number) {
    try {
        ZELKeyedFolder folder(container, int32_t(number));
        for (int i = 0; i < kMaxRecords; ++i) {
            ZELResourceRef id;
            id.Read(container);
            if (id.Kind == ZELResourceRef::kDocumentFolder) UseResource(manager, id);
        }
    } catch (const TQFileException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ZELResourceManager manager(new InputFiles(data, size));
    manager.SetDocumentFile("fuzz.scr", 0, -1);
    const uint32_t count = FolderCount(data, size);
    for (uint32_t number = 0; number <= count; ++number) {
        UseResource(manager, ZELResourceRef(ZELResourceRef::kDocumentFolder, "", int32_t(number)));
        UseResource(manager, ZELResourceRef(ZELResourceRef::kDocumentFolder, "", int32_t(number), -1,
                                            0x00FF00FF, 8));
    }
    UseResource(manager, ZELResourceRef(ZELResourceRef::kDocumentFolder, "", -1));
    ZELCompileFile container(new TQMemoryFile("records.scr", data, size));
    if (!container.Open(false, false)) return 0;
    for (uint32_t number = 0; number < count; ++number) UseRecords(manager, container, number);
    return 0;
}
