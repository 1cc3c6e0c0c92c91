// Enhanced metafiles: loading, the header, enumeration and playing.
#include <algorithm>
#include <cstring>

#include "gdi/metafile/EmfPlayback.h"

using namespace platform::gdi::metafile;

namespace {

constexpr size_t kNBytesOffset = 48;

// EMR_HEADER first, with the signature, inside the data; nBytes covers the
// header record.
bool IsValidHeader(const RecordView& data) {
    if (!data.Has(0, kEmfMinimumHeaderBytes)) return false;
    const uint32_t headerBytes = data.U32(4);
    const uint32_t totalBytes = data.U32(kNBytesOffset);
    return data.U32(0) == EMR_HEADER && data.U32(40) == ENHMETA_SIGNATURE &&
           headerBytes >= kEmfMinimumHeaderBytes && headerBytes % 4 == 0 && headerBytes <= data.Size() &&
           totalBytes >= headerBytes;
}

// Some writers leave an nBytes (and a record count) larger than the records
// they wrote. Such a file is taken when its records end in EMR_EOF inside
// the data, as far as that record; otherwise it was cut short: 0.
size_t BytesThroughEof(const std::vector<uint8_t>& bytes) {
    size_t end = 0;
    uint32_t lastType = 0;
    WalkEmfRecords(bytes, [&](const RecordView& record) {
        end = size_t(record.Data() - bytes.data()) + record.Size();
        lastType = record.U32(0);
        return true;
    });
    return lastType == EMR_EOF ? end : 0;
}

ENHMETAHEADER ReadHeader(const HENHMETAFILE__& metafile) {
    ENHMETAHEADER header{};
    const size_t bytes = std::min<size_t>(sizeof header, RecordView(metafile.bytes.data(), 8).U32(4));
    std::memcpy(&header, metafile.bytes.data(), bytes);
    return header;
}

int PlayOneRecord(HDC dc, HANDLETABLE* table, const ENHMETARECORD* record, int handles, LPARAM) {
    PlayEnhMetaFileRecord(dc, table, record, UINT(handles));
    return 1;
}

}  // namespace

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data) {
    if (!data) return nullptr;
    RecordView view(data, size);
    if (!IsValidHeader(view)) return nullptr;
    const uint32_t totalBytes = view.U32(kNBytesOffset);
    std::vector<uint8_t> bytes(data, data + std::min<size_t>(totalBytes, size));
    if (totalBytes > size) {
        const size_t held = BytesThroughEof(bytes);
        if (held == 0) return nullptr;
        bytes.resize(held);
        // The copy's header says what it holds, for every reader after this.
        const uint32_t heldBytes = uint32_t(held);
        std::memcpy(bytes.data() + kNBytesOffset, &heldBytes, sizeof heldBytes);
    }
    auto* metafile = new HENHMETAFILE__;
    metafile->bytes = std::move(bytes);
    return RegisterEnhMetaFile(metafile);
}

UINT GetEnhMetaFileBits(HENHMETAFILE handle, UINT size, BYTE* data) {
    HENHMETAFILE__* metafile = FindEnhMetaFile(handle);
    if (!metafile) return 0;
    const UINT bytes = UINT(metafile->bytes.size());
    if (!data) return bytes;
    if (size < bytes) return 0;
    std::memcpy(data, metafile->bytes.data(), bytes);
    return bytes;
}

// Copies at most the fields ENHMETAHEADER has; a shorter header record
// leaves the rest zero.
UINT GetEnhMetaFileHeader(HENHMETAFILE handle, UINT size, ENHMETAHEADER* header) {
    HENHMETAFILE__* metafile = FindEnhMetaFile(handle);
    if (!metafile) return 0;
    const UINT recordBytes = RecordView(metafile->bytes.data(), 8).U32(4);
    if (!header) return recordBytes;
    const UINT bytes = std::min<UINT>(size, sizeof(ENHMETAHEADER));
    std::memset(header, 0, bytes);
    const UINT copied = std::min(bytes, recordBytes);
    std::memcpy(header, metafile->bytes.data(), copied);
    return copied;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE handle) {
    if (!UnregisterEnhMetaFile(handle)) return FALSE;
    delete handle;
    return TRUE;
}

BOOL EnumEnhMetaFile(HDC dc, HENHMETAFILE handle, ENHMFENUMPROC callback, void* data, const RECT* rect) {
    HENHMETAFILE__* metafile = FindEnhMetaFile(handle);
    if (!metafile || !callback) return FALSE;
    const ENHMETAHEADER header = ReadHeader(*metafile);
    // The DC comes back as it was, whatever the records left selected,
    // saved or transformed; only then are the records' objects deleted.
    const int savedLevel = dc ? SaveDC(dc) : 0;
    BOOL completed;
    {
        EmfPlayback playback(dc, header, header.nHandles, rect);
        completed = WalkEmfRecords(metafile->bytes, [&](const RecordView& record) {
            auto* asRecord = reinterpret_cast<const ENHMETARECORD*>(record.Data());
            return callback(dc, playback.Table(), asRecord, int(playback.Handles()),
                            reinterpret_cast<LPARAM>(data)) != 0;
        });
        if (savedLevel > 0) RestoreDC(dc, savedLevel);
    }
    return completed;
}

BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE handle, const RECT* rect) {
    if (!dc || !FindEnhMetaFile(handle)) return FALSE;
    EnumEnhMetaFile(dc, handle, PlayOneRecord, nullptr, rect);
    return TRUE;
}
