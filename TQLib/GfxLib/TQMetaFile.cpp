/*
 * Turns a block of bytes into a GDI metafile handle and plays it into a rectangle. Load drops the
 * old picture, then takes either the enhanced or the plain path, so at most one of the two handles
 * is set at a time. Each path also records the natural size if it can, and Draw uses that size to
 * keep the aspect.
 */
#include "GfxLib/TQMetaFile.h"

#include <cstdint>
#include <vector>

#include "GfxLib/TQFitToAspect.h"
#include "GfxLib/TQGfxDC.h"

namespace {

constexpr size_t kMinimumEnhancedBytes = 100;
constexpr size_t kMinimumPlainBytes = 40;

struct ScreenResolution {
    int x = 96, y = 96;
};

// Falls back to 96 by 96 when there is no screen DC.
ScreenResolution ScreenPixelsPerInch() {
    ScreenResolution resolution;
    if (HDC screen = GetDC(nullptr)) {
        resolution = ScreenResolution{GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY)};
        ReleaseDC(nullptr, screen);
    }
    return resolution;
}

}  // namespace

TQMetaFile::~TQMetaFile() { Clear(); }

// Each kind of handle has its own delete call. Resetting the members lets Load and the destructor
// both call this without deleting a handle twice.
void TQMetaFile::Clear() {
    if (m_enhanced != nullptr) DeleteEnhMetaFile(m_enhanced);
    if (m_plain != nullptr) DeleteMetaFile(m_plain);
    m_enhanced = nullptr;
    m_plain = nullptr;
    m_naturalWidth = m_naturalHeight = kTQUnknownSize;
}

bool TQMetaFile::Load(const void* bytes, size_t size, bool enhanced) {
    // Clearing comes first, so a failed load leaves the object empty and not with the previous
    // picture.
    Clear();
    if (bytes == nullptr) return false;
    if (enhanced)
        LoadEnhanced(bytes, size);
    else
        LoadPlain(static_cast<const uint8_t*>(bytes), size);
    return HasMetaFile();
}

void TQMetaFile::LoadEnhanced(const void* bytes, size_t size) {
    if (size <= kMinimumEnhancedBytes || size > UINT32_MAX) return;
    m_enhanced = SetEnhMetaFileBits(UINT(size), static_cast<const BYTE*>(bytes));
    ENHMETAHEADER header;
    // If only the header cannot be read, the metafile is kept and can be drawn, with its size
    // unknown.
    if (m_enhanced == nullptr || GetEnhMetaFileHeader(m_enhanced, sizeof header, &header) == 0) return;
    // An empty picture has the bounds (0, 0, -1, -1): its size is unknown.
    m_naturalWidth = TQKnownExtent(header.rclBounds.left, header.rclBounds.right);
    m_naturalHeight = TQKnownExtent(header.rclBounds.top, header.rclBounds.bottom);
}

void TQMetaFile::LoadPlain(const uint8_t* bytes, size_t size) {
    if (size <= kMinimumPlainBytes) return;
    const ScreenResolution screen = ScreenPixelsPerInch();
    const TQPlaceableInfo placeable = TQReadPlaceableHeader(bytes, size, screen.x, screen.y);
    // The header was found only if 22 bytes were there, so the subtraction cannot wrap.
    if (placeable.present) {
        bytes += sizeof(PLACEABLEMETAHEADER);
        size -= sizeof(PLACEABLEMETAHEADER);
    }
    size_t metafileBytes = TQPlainMetaFileBytes(bytes, size);
    // Declared out here because bytes may point into it until SetMetaFileBitsEx has read them.
    std::vector<uint8_t> resized;
    if (metafileBytes == 0 && placeable.present) {
        metafileBytes = TQPlaceableCountedMetaFileBytes(bytes, size);
        if (metafileBytes != 0) {
            resized = TQMetaFileSizedTo(bytes, metafileBytes);
            bytes = resized.data();
        }
    }
    if (metafileBytes == 0 || metafileBytes > UINT32_MAX) return;
    m_plain = SetMetaFileBitsEx(UINT(metafileBytes), bytes);
    if (m_plain == nullptr) return;
    // Without a placeable header these are both kTQUnknownSize, and Draw then fills the whole
    // rectangle.
    m_naturalWidth = placeable.naturalWidth;
    m_naturalHeight = placeable.naturalHeight;
}

void TQMetaFile::Draw(TQGfxDC& dc, RECT rect, bool keepAspect) const {
    // Fitting to an unknown size would force a square; the rectangle stays.
    const bool known = m_naturalWidth > 0 && m_naturalHeight > 0;
    if (keepAspect && known) FitToAspect(rect, m_naturalWidth, m_naturalHeight, true);
    if (m_enhanced != nullptr) dc.PlayEnhMetaFile(m_enhanced, &rect);
    if (m_plain != nullptr) dc.PlayMetaFile(m_plain, &rect);
}
