// Loads the input as an enhanced metafile, reads its header, enumerates it
// and plays it into a small DIB section, straight and mirrored, then
// deletes it.
#include <cstddef>
#include <cstdint>

#include "MetafileFuzzTarget.h"

namespace {

int CountRecord(HDC, HANDLETABLE*, const ENHMETARECORD*, int, LPARAM count) {
    ++*reinterpret_cast<size_t*>(count);
    return 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::WarmUpFonts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HENHMETAFILE emf = SetEnhMetaFileBits(UINT(size), data);
    if (!emf) return 0;
    ENHMETAHEADER header;
    GetEnhMetaFileHeader(emf, sizeof header, &header);
    size_t records = 0;
    EnumEnhMetaFile(nullptr, emf, CountRecord, &records, nullptr);
    fuzz_support::DibSectionDc target(32, 24);
    if (HDC dc = target.Dc()) {
        const RECT straight{1, 1, 31, 23};
        const RECT mirrored{31, 1, 1, 23};
        PlayEnhMetaFile(dc, emf, &straight);
        PlayEnhMetaFile(dc, emf, &mirrored);
    }
    DeleteEnhMetaFile(emf);
    return 0;
}
