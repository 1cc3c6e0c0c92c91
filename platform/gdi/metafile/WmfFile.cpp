// Windows metafiles: loading, enumeration and playing.
#include <algorithm>
#include <cstring>

#include "gdi/metafile/Metafiles.h"

using namespace platform::gdi::metafile;

namespace {

// The header must describe itself (9 words) and a whole metafile that the
// data holds; mtSize is in words, so the byte size is computed in 64 bits.
bool IsValidHeader(const RecordView& data) {
    if (!data.Has(0, kMetaHeaderBytes)) return false;
    const WORD type = data.U16(0);
    const WORD headerWords = data.U16(2);
    const uint64_t bytes = uint64_t(data.U32(6)) * 2;
    return (type == 1 || type == 2) && headerWords == kMetaHeaderBytes / 2 && bytes >= kMetaHeaderBytes &&
           bytes <= data.Size();
}

int PlayOneRecord(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM) {
    PlayMetaFileRecord(dc, table, record, UINT(objects));
    return 1;
}

}  // namespace

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data) {
    if (!data) return nullptr;
    RecordView view(data, size);
    if (!IsValidHeader(view)) return nullptr;
    auto* metafile = new HMETAFILE__;
    metafile->bytes.assign(data, data + size_t(view.U32(6)) * 2);
    return RegisterMetaFile(metafile);
}

UINT GetMetaFileBitsEx(HMETAFILE handle, UINT size, void* data) {
    HMETAFILE__* metafile = FindMetaFile(handle);
    if (!metafile) return 0;
    const UINT bytes = UINT(metafile->bytes.size());
    if (!data) return bytes;
    if (size < bytes) return 0;
    std::memcpy(data, metafile->bytes.data(), bytes);
    return bytes;
}

BOOL DeleteMetaFile(HMETAFILE handle) {
    if (!UnregisterMetaFile(handle)) return FALSE;
    delete handle;
    return TRUE;
}

BOOL EnumMetaFile(HDC dc, HMETAFILE handle, MFENUMPROC callback, LPARAM data) {
    HMETAFILE__* metafile = FindMetaFile(handle);
    if (!metafile || !callback) return FALSE;
    RecordView header(metafile->bytes.data(), metafile->bytes.size());
    // The DC comes back as it was, whatever the records left selected or
    // saved; only then are the records' objects deleted, when no state of
    // the DC holds them any more.
    const int savedLevel = dc ? SaveDC(dc) : 0;
    ObjectTable objects(header.U16(10), savedLevel);  // mtNoObjects
    // Each record goes to the callback as an aligned copy: the bytes of a
    // record need not be 4-byte aligned inside the file.
    std::vector<uint8_t> copy;
    const BOOL completed = WalkWmfRecords(metafile->bytes, [&](const RecordView& record) {
        copy.assign(record.Data(), record.Data() + record.Size());
        auto* asRecord = reinterpret_cast<METARECORD*>(copy.data());
        return callback(dc, objects.Table(), asRecord, int(objects.Count()), data) != 0;
    });
    if (savedLevel > 0) RestoreDC(dc, savedLevel);
    return completed;
}

BOOL PlayMetaFile(HDC dc, HMETAFILE handle) {
    if (!dc || !FindMetaFile(handle)) return FALSE;
    EnumMetaFile(dc, handle, PlayOneRecord, 0);
    return TRUE;
}
