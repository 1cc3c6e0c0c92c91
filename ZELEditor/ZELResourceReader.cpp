#include "ZELResourceReader.h"

#include "GfxLib/TQPackedDib.h"
#include "TQFILE/TQFile.h"
#include "TQFILE/TQFileException.h"
#include "TQFILE/TQFolderFile.h"
#include "ZELLayeredResource.h"
#include "ZELRecordReader.h"
#include "ZELResourceContent.h"
#include "ZELResourceInfoImage.h"
#include "ZELResourceInfoMetaFile.h"

namespace {

constexpr uint16_t kAnimationMagic = 0x1234;

// Keeps a file open for the life of the scope.
class OpenedFile {
public:
    explicit OpenedFile(TQFile& file) : m_file(file), m_open(file.Open(kTQFileRead)) {}
    ~OpenedFile() {
        if (m_open) m_file.Close();
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    bool IsOpen() const { return m_open; }

private:
    TQFile& m_file;
    bool m_open;
};

// A file read may stop short of what was asked; only a read that brings
// nothing ends the loop before the count is reached.
bool ReadFully(TQFile& file, uint8_t* buffer, uint32_t count) {
    uint32_t done = 0;
    while (done < count) {
        uint32_t got = 0;
        if (!file.Read(buffer + done, count - done, got) || got == 0) return false;
        done += got;
    }
    return true;
}

ZELResourceManager::ResourceInfo* NewInfoFor(int32_t format) {
    if (format == kZELFormatDib) return new ZELResourceManager::ImageResourceInfo;
    if (format == kZELFormatMetaFile) return new ZELResourceManager::MetaFileResourceInfo;
    return nullptr;
}

// A missing info sub-folder leaves the info at its defaults.
void ReadInfo(TQFolderFile& container, ZELResourceManager::ResourceInfo& info) {
    try {
        ZELNextFolder folder(container);
        info.Read(container);
    } catch (const TQFileFolderNotFoundException&) {
    }
}

// The declared size must fit what the data item still holds: a larger one
// is never allocated, and no byte that was not read is ever handed out.
bool ReadDeclaredBytes(TQFolderFile& container, ZELResourceContent& content) {
    uint32_t declared = 0;
    container.Read(&declared, sizeof declared);
    uint32_t dataSize = 0;
    container.GetDataSize(dataSize);
    constexpr uint32_t kConsumed = 2 * sizeof(uint32_t);  // the format code and the size
    if (dataSize < kConsumed || declared > dataSize - kConsumed) return false;
    TQAutoArrayPtr<uint8_t> bytes(new uint8_t[declared]);
    if (declared > 0) container.Read(bytes.Get(), declared);
    content.bytes = bytes.Release();
    content.size = declared;
    return true;
}

// Bitmaps with an old header are kept in the info-header form, the only one
// that the readers of packed DIBs take.
void WidenOldDibHeader(ZELResourceContent& content) {
    const size_t widened = TQWidenedDibSize(content.bytes.Get(), content.size);
    if (widened == 0 || widened > UINT32_MAX) return;
    TQAutoArrayPtr<uint8_t> bytes(new uint8_t[widened]);
    if (!TQWidenOldDibHeader(content.bytes.Get(), content.size, bytes.Get())) return;
    content.bytes = bytes.Release();
    content.size = uint32_t(widened);
}

}  // namespace

bool ZELReadResourceFile(TQFile& file, ZELResourceContent& content) {
    OpenedFile opened(file);
    int32_t size = 0, time = 0;
    if (!opened.IsOpen() || !file.GetSizeAndTime(size, time) || size < 0) return false;
    TQAutoArrayPtr<uint8_t> bytes(new uint8_t[uint32_t(size)]);
    if (!ReadFully(file, bytes.Get(), uint32_t(size))) return false;
    content.bytes = bytes.Release();
    content.size = uint32_t(size);
    return true;
}

bool ZELReadResourceFolder(TQFolderFile& container, int32_t folder, ZELResourceContent& content) {
    // Resource folders are read in one or two large reads: no read-ahead.
    TQFolderScope resource(container, &folder, sizeof folder, false, true);
    int32_t format = 0;
    container.Read(&format, sizeof format);
    if (format == kZELFormatLayeredImage) {
        // Decoded now, and kept as the bitmap of its first frame.
        if (!ZELReadLayeredImage(container, content)) return false;
        format = kZELFormatDib;
    } else {
        if (!ReadDeclaredBytes(container, content)) return false;
        if (format == kZELFormatDib) WidenOldDibHeader(content);
        if (format == kZELFormatDib && !TQValidatePackedDib(content.bytes.Get(), content.size))
            return false;
    }
    content.info = NewInfoFor(format);
    if (content.info) ReadInfo(container, *content.info);
    content.format = format;
    return true;
}

bool ZELIsAnimationFile(TQFile& file) {
    OpenedFile opened(file);
    uint8_t magic[2] = {};
    return opened.IsOpen() && ReadFully(file, magic, sizeof magic) &&
           uint16_t(magic[0] | magic[1] << 8) == kAnimationMagic;
}
