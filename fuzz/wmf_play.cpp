// Loads the input as a Windows metafile, as it stands and with a placeable
// header stripped, enumerates it and plays it into a small DIB section the
// way a drawing context does (an anisotropic viewport), then deletes it
// and checks that no GDI object outlives the input.
#include <cstddef>
#include <cstdint>

#include "MetafileFuzzTarget.h"

namespace {

constexpr size_t kPlaceableHeaderBytes = sizeof(PLACEABLEMETAHEADER);

int CountRecord(HDC, HANDLETABLE*, METARECORD*, int, LPARAM count) {
    ++*reinterpret_cast<size_t*>(count);
    return 1;
}

void LoadAndPlay(const uint8_t* data, size_t size) {
    HMETAFILE wmf = SetMetaFileBitsEx(UINT(size), data);
    if (!wmf) return;
    size_t records = 0;
    EnumMetaFile(nullptr, wmf, CountRecord, reinterpret_cast<LPARAM>(&records));
    fuzz_support::DibSectionDc target(32, 24);
    if (HDC dc = target.Dc()) {
        SaveDC(dc);
        SetMapMode(dc, MM_ANISOTROPIC);
        SetViewportExtEx(dc, 30, 22, nullptr);
        SetViewportOrgEx(dc, 1, 1, nullptr);
        PlayMetaFile(dc, wmf);
        RestoreDC(dc, -1);
    }
    DeleteMetaFile(wmf);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::WarmUpFonts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::LeakCheck noLeaks;
    LoadAndPlay(data, size);
    if (size >= kPlaceableHeaderBytes && data[0] == 0xD7 && data[1] == 0xCD && data[2] == 0xC6 && data[3] == 0x9A)
        LoadAndPlay(data + kPlaceableHeaderBytes, size - kPlaceableHeaderBytes);
    return 0;
}
