// Documents with resource folders, written by the document writer, and a
// file source that records every file the resource manager opens and reads.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TQFILE/TQWin32File.h"
#include "TQFILE/ZELPartialWin32File.h"
#include "TestFiles.h"
#include "ZELResourceFiles.h"
#include "ZELResourceManager.h"
#include "ZELResourceRef.h"
#include "docwriter/Container.h"
#include "docwriter/Resources.h"

namespace resource_test {

struct FileLog {
    std::map<std::string, int> created;  // file objects made, by path
    int reads = 0;                       // Read calls on all of them
    uint32_t readLimit = 0;              // when not 0, no read brings more bytes

    int Created(const std::string& path) const {
        auto found = created.find(path);
        return found == created.end() ? 0 : found->second;
    }
};

template <class File>
class CountedFile : public File {
public:
    template <class... Args>
    CountedFile(FileLog& log, Args... args) : File(args...), m_log(log) {}

    bool Read(void* buffer, uint32_t count, uint32_t& read) override {
        ++m_log.reads;
        if (m_log.readLimit != 0 && count > m_log.readLimit) count = m_log.readLimit;
        return File::Read(buffer, count, read);
    }

private:
    FileLog& m_log;
};

class CountingFiles : public ZELResourceFiles {
public:
    explicit CountingFiles(FileLog& log) : m_log(log) {}

    TQFile* NewFile(const char* path) override {
        ++m_log.created[path];
        return new CountedFile<TQWin32File>(m_log, path);
    }
    TQFile* NewDocumentFile(const char* path, int32_t offset, int32_t size) override {
        ++m_log.created[path];
        return new CountedFile<ZELPartialWin32File>(m_log, path, offset, size);
    }

private:
    FileLog& m_log;
};

// A manager whose files are counted, over a scratch folder.
class ResourceTest : public ::testing::Test {
protected:
    std::string File(const std::string& name) const { return dir.File(name); }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const std::string path = File(name);
        testing_support::WriteBytes(path, bytes);
        return path;
    }
    std::string Write(const std::string& name, const docwriter::Container& container) const {
        return Write(name, container.Encode());
    }

    // Writes the container as the document and tells the manager about it.
    std::string UseDocument(const docwriter::Container& container,
                            const std::string& name = "doc.scr") {
        const std::string path = Write(name, container);
        manager.SetDocumentFile(path.c_str(), 0, -1);
        return path;
    }

    testing_support::TempDir dir;
    FileLog log;
    ZELResourceManager manager{new CountingFiles(log)};
};

inline std::vector<uint8_t> Bytes(size_t count, uint8_t seed = 1) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = uint8_t(seed + i * 3);
    return bytes;
}

inline docwriter::StoredResource Stored(int32_t format, std::vector<uint8_t> bytes) {
    docwriter::StoredResource resource;
    resource.format = format;
    resource.bytes = std::move(bytes);
    return resource;
}

inline docwriter::StoredResource Wave(std::vector<uint8_t> bytes) {
    return Stored(docwriter::kFormatWave, std::move(bytes));
}

inline docwriter::ImageInfo ImageInfo(int32_t colour, int fieldCount = 2) {
    docwriter::ImageInfo info;
    info.transparentColour = colour;
    info.FieldCount = fieldCount;
    return info;
}

inline docwriter::MetaFileInfo MetaFileInfo(bool enhanced, int fieldCount = 1) {
    docwriter::MetaFileInfo info;
    info.enhanced = enhanced;
    info.FieldCount = fieldCount;
    return info;
}

inline ZELResourceRef DocumentFolder(int32_t folder, int32_t colour = -1, uint8_t tolerance = 0) {
    return ZELResourceRef(ZELResourceRef::kDocumentFolder, "", folder, -1, colour, tolerance);
}

inline ZELResourceRef ExternalFile(const std::string& name) {
    return ZELResourceRef(ZELResourceRef::kExternalFile, name.c_str(), -1);
}

inline ZELResourceRef ContainerFolder(const std::string& name, int32_t folder) {
    return ZELResourceRef(ZELResourceRef::kContainerFolder, name.c_str(), folder);
}

// A bottom-up 24-bit DIB of width x height pixels, 40-byte header, no
// colour table. `claimedHeight` goes into the header in place of the height.
inline std::vector<uint8_t> PackedDib(int32_t width, int32_t height, int32_t claimedHeight) {
    docwriter::ByteWriter dib;
    const uint32_t stride = (uint32_t(width) * 24 + 31) / 32 * 4;
    dib.U32(40).I32(width).I32(claimedHeight).U16(1).U16(24).U32(0).U32(0).I32(0).I32(0).U32(0).U32(0);
    dib.Append(Bytes(stride * uint32_t(height), 9));
    return dib.Take();
}

// The bytes the resource hands out from offset 0.
inline std::vector<uint8_t> DataOf(const ZELResourceManager& manager, const ZELResourceRef& id) {
    void* data = nullptr;
    const int32_t count = manager.GetData(id, &data, 0, -1);
    if (count <= 0 || data == nullptr) return {};
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + count);
}

}  // namespace resource_test
