// EMF text records; the DC's text is Windows-1252, so UTF-16 strings are
// converted.
#include <algorithm>
#include <string>
#include <vector>

#include "gdi/metafile/EmfRecord.h"
#include "gdi/metafile/TextEncoding.h"

namespace platform::gdi::metafile {
namespace {

constexpr size_t kTextOffset = 36;  // the EMRTEXT after bounds, mode and scales

// A NUL draws nothing. With advances it still moves the next character on
// by its own entry, so it stands as a blank; without them it takes no room,
// as the empty glyph that fonts give it, and is left out.
void BlankNuls(std::string& text, const std::vector<INT>& dx) {
    if (dx.empty()) {
        std::erase(text, '\0');
        return;
    }
    std::replace(text.begin(), text.end(), '\0', ' ');
}

// (bounds, graphics mode, x scale, y scale, EMRTEXT: reference point,
// count, string offset, options, rectangle, advances offset).
BOOL PlayExtTextOut(const EmfRecord& r) {
    if (!r.Has(kTextOffset + 40)) return FALSE;
    const POINT at = r.Point(kTextOffset);
    const uint64_t count = r.Dword(kTextOffset + 8);
    const uint64_t stringOffset = r.Dword(kTextOffset + 12);
    const UINT options = r.Dword(kTextOffset + 16);
    const RECT rect = r.Rect(kTextOffset + 20);
    const uint64_t dxOffset = r.Dword(kTextOffset + 36);
    const bool wide = r.type == EMR_EXTTEXTOUTW;
    if (!r.view.Has(stringOffset, count * (wide ? 2 : 1))) return FALSE;
    std::string text = wide ? Utf16ToWindows1252(r.view, size_t(stringOffset), size_t(count))
                            : std::string(reinterpret_cast<const char*>(r.view.Data() + stringOffset), size_t(count));
    // Advances come as (dx, dy) pairs with ETO_PDY; the DC takes dx only.
    const uint64_t stride = (options & ETO_PDY) ? 8 : 4;
    std::vector<INT> dx;
    if (count && dxOffset && r.view.Has(dxOffset, count * stride)) {
        dx.resize(size_t(count));
        for (size_t i = 0; i < dx.size(); ++i) dx[i] = r.Long(size_t(dxOffset + i * stride));
    }
    BlankNuls(text, dx);
    const bool hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
    return ExtTextOut(r.dc, at.x, at.y, options & ~ETO_PDY, hasRect ? &rect : nullptr, text.data(), UINT(text.size()),
                      dx.empty() ? nullptr : dx.data());
}

}  // namespace

std::optional<BOOL> PlayEmfTextRecord(const EmfRecord& r) {
    if (r.type == EMR_EXTTEXTOUTA || r.type == EMR_EXTTEXTOUTW) return PlayExtTextOut(r);
    return std::nullopt;
}

}  // namespace platform::gdi::metafile
