// WMF text records. Their strings are already 8-bit text.
#include <vector>

#include "gdi/metafile/WmfRecord.h"

namespace platform::gdi::metafile {
namespace {

size_t PaddedWords(size_t bytes) { return (bytes + 1) / 2; }

// (count, string padded to a word, y, x).
BOOL PlayTextOut(const WmfRecord& r) {
    if (!r.HasWords(1)) return FALSE;
    const size_t count = r.Word(0);
    const size_t yWord = 1 + PaddedWords(count);
    if (!r.HasWords(yWord + 2)) return FALSE;
    const char* text = reinterpret_cast<const char*>(r.view.Data() + r.Offset(1));
    return TextOut(r.dc, r.Int(yWord + 1), r.Int(yWord), text, int(count));
}

// (y, x, count, options, rectangle when opaque or clipped, string padded
// to a word, advances when present).
BOOL PlayExtTextOut(const WmfRecord& r) {
    if (!r.HasWords(4)) return FALSE;
    const int y = r.Int(0), x = r.Int(1);
    const size_t count = r.Word(2);
    const UINT options = r.Word(3);
    size_t word = 4;
    RECT rect{};
    const bool hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
    if (hasRect) {
        if (!r.HasWords(8)) return FALSE;
        rect = {r.Int(4), r.Int(5), r.Int(6), r.Int(7)};
        word = 8;
    }
    if (!r.HasWords(word + PaddedWords(count))) return FALSE;
    const char* text = reinterpret_cast<const char*>(r.view.Data() + r.Offset(word));
    const size_t dxWord = word + PaddedWords(count);
    std::vector<INT> dx;
    if (count && r.HasWords(dxWord + count)) {
        dx.resize(count);
        for (size_t i = 0; i < count; ++i) dx[i] = r.Int(dxWord + i);
    }
    return ExtTextOut(r.dc, x, y, options, hasRect ? &rect : nullptr, text, UINT(count),
                      dx.empty() ? nullptr : dx.data());
}

}  // namespace

std::optional<BOOL> PlayWmfTextRecord(const WmfRecord& r) {
    switch (r.function) {
        case META_TEXTOUT: return PlayTextOut(r);
        case META_EXTTEXTOUT: return PlayExtTextOut(r);
        default: return std::nullopt;
    }
}

}  // namespace platform::gdi::metafile
