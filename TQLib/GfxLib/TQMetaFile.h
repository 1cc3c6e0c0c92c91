// One Windows metafile or enhanced metafile loaded from memory, with its
// natural size in pixels when its headers tell it.
#pragma once

#include <cstddef>

#include "GfxLib/TQMetaFileHeader.h"
#include "platform/WinGdi.h"

class TQGfxDC;

class TQMetaFile {
public:
    TQMetaFile() = default;
    TQMetaFile(const TQMetaFile&) = delete;
    TQMetaFile& operator=(const TQMetaFile&) = delete;
    virtual ~TQMetaFile();

    // Enhanced: more than 100 bytes. Plain: more than 40 bytes, an optional
    // placeable header, then a metafile no longer than the data (or, after
    // a placeable header, one whose size counts that header). Returns
    // whether a metafile was made.
    bool Load(const void* bytes, size_t size, bool enhanced);
    // Plays into `rect`, first shrunk to the natural aspect, centred, when
    // `keepAspect` and the natural size is known.
    void Draw(TQGfxDC& dc, RECT rect, bool keepAspect) const;

    bool HasMetaFile() const { return m_enhanced != nullptr || m_plain != nullptr; }
    bool IsEnhanced() const { return m_enhanced != nullptr; }
    // kTQUnknownSize (-1) when not known.
    int GetNaturalWidth() const { return m_naturalWidth; }
    int GetNaturalHeight() const { return m_naturalHeight; }

private:
    void Clear();
    void LoadEnhanced(const void* bytes, size_t size);
    void LoadPlain(const uint8_t* bytes, size_t size);

    HENHMETAFILE m_enhanced = nullptr;
    HMETAFILE m_plain = nullptr;
    int m_naturalWidth = kTQUnknownSize;
    int m_naturalHeight = kTQUnknownSize;
};
