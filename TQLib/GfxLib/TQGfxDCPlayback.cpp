// Metafile playback into a TQGfxDC, through the record filters when keying
// or when painting the alpha context.
#include <cstring>
#include <vector>

#include "GfxLib/TQGfxDC.h"

namespace {

// Carries the filter mode to the record callbacks through GDI's untyped data argument. It can live
// on the caller's stack because the enumeration makes its callbacks before it returns.
struct Playback {
    TQMetaFilterMode mode;
};

// Returning 1 tells GDI to go on with the next record, so one that is too short or filtered out is
// dropped without ending the playback.
int PlayEnhRecord(HDC dc, HANDLETABLE* table, const ENHMETARECORD* record, int objects, LPARAM data) {
    const auto& playback = *reinterpret_cast<const Playback*>(data);
    // nSize is in bytes and counts the 4-byte type and the 4-byte size themselves, so no complete
    // record is below 8.
    if (record->nSize < 8) return 1;
    // The filter works on a copy, which leaves the record that GDI handed in as it was.
    std::vector<uint8_t> copy(record->nSize);
    std::memcpy(copy.data(), record, copy.size());
    if (TQFilterEnhRecord(copy, playback.mode) == TQRecordVerdict::Play)
        PlayEnhMetaFileRecord(dc, table, reinterpret_cast<const ENHMETARECORD*>(copy.data()), UINT(objects));
    return 1;
}

int PlayWmfRecord(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM data) {
    const auto& playback = *reinterpret_cast<const Playback*>(data);
    // rdSize counts 16-bit words: two for the size and one for the function make 3 the minimum,
    // and a size of 5 copies 10 bytes.
    if (record->rdSize < 3) return 1;
    std::vector<uint8_t> copy(size_t(record->rdSize) * 2);
    std::memcpy(copy.data(), record, copy.size());
    if (TQFilterWmfRecord(copy, playback.mode) == TQRecordVerdict::Play)
        PlayMetaFileRecord(dc, table, reinterpret_cast<const METARECORD*>(copy.data()), UINT(objects));
    return 1;
}

}  // namespace

void TQGfxDC::SetMetaFileKey(uint32_t colour) {
    m_metaMode.colourKey = true;
    m_metaMode.key = colour;
}

void TQGfxDC::EnumerateEnh(HDC dc, HENHMETAFILE metafile, const RECT& rect, bool alphaPass) {
    Playback playback{m_metaMode};
    // Set in the copy, so the choice of pass does not stay behind in m_metaMode.
    playback.mode.alphaPass = alphaPass;
    EnumEnhMetaFile(dc, metafile, PlayEnhRecord, &playback, &rect);
}

void TQGfxDC::EnumerateWmf(HDC dc, HMETAFILE metafile, bool alphaPass) {
    Playback playback{m_metaMode};
    playback.mode.alphaPass = alphaPass;
    EnumMetaFile(dc, metafile, PlayWmfRecord, reinterpret_cast<LPARAM>(&playback));
}

void TQGfxDC::PlayEnhMetaFile(HENHMETAFILE metafile, const RECT* rect) {
    if (metafile == nullptr) return;
    int saved[2] = {};
    for (int i = 0; i < 2; ++i)
        if (m_dc[i] != nullptr) saved[i] = SaveDC(m_dc[i]);
    if (rect != nullptr) {
        const RECT r = ToDevice(*rect);
        if (m_dc[kColour] != nullptr) {
            if (m_metaMode.colourKey)
                EnumerateEnh(m_dc[kColour], metafile, r, false);
            else
                ::PlayEnhMetaFile(m_dc[kColour], metafile, &r);
        }
        // Filtered even without a key, because this pass records coverage and not the picture's
        // colours.
        if (m_dc[kAlpha] != nullptr) EnumerateEnh(m_dc[kAlpha], metafile, r, true);
    } else {
        for (HDC dc : m_dc)
            if (dc != nullptr) ::PlayEnhMetaFile(dc, metafile, nullptr);
    }
    // Restoring to the saved level also unwinds any SaveDC that the metafile's own records left
    // open.
    for (int i = 0; i < 2; ++i)
        if (m_dc[i] != nullptr) RestoreDC(m_dc[i], saved[i]);
}

void TQGfxDC::PlayMetaFile(HMETAFILE metafile, const RECT* rect) {
    if (metafile == nullptr) return;
    int saved[2] = {};
    for (int i = 0; i < 2; ++i) {
        if (m_dc[i] == nullptr) continue;
        saved[i] = SaveDC(m_dc[i]);
        if (rect == nullptr) continue;
        const RECT r = ToDevice(*rect);
        // The mode has to be set first, as GDI ignores viewport extents under MM_TEXT. With the
        // origin at (10, 20), a rect of (30, 50, 130, 100) gives an extent of 100 x 50 at (20,
        // 30).
        SetMapMode(m_dc[i], MM_ANISOTROPIC);
        SetViewportExtEx(m_dc[i], r.right - r.left, r.bottom - r.top, nullptr);
        SetViewportOrgEx(m_dc[i], r.left, r.top, nullptr);
    }
    if (rect != nullptr) {
        if (m_dc[kColour] != nullptr) {
            if (m_metaMode.colourKey)
                EnumerateWmf(m_dc[kColour], metafile, false);
            else
                ::PlayMetaFile(m_dc[kColour], metafile);
        }
        if (m_dc[kAlpha] != nullptr) EnumerateWmf(m_dc[kAlpha], metafile, true);
    } else {
        for (HDC dc : m_dc)
            if (dc != nullptr) ::PlayMetaFile(dc, metafile);
    }
    for (int i = 0; i < 2; ++i)
        if (m_dc[i] != nullptr) RestoreDC(m_dc[i], saved[i]);
}
