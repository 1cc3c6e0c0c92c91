// A layered image: a stream that starts "VSKI" and holds a bitmap header,
// an index of frames (each marked as a key frame or not) and the frames,
// each a list of rectangular chunks that change the image left by the
// frames before it. Selecting a frame applies frames one by one from the
// current one, or from the nearest key frame at or before it when going
// back.
//
// The stream comes from a file, so every length and offset in it is
// checked against the part of the stream that holds it before it is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "GfxLib/layered/TQLayeredTarget.h"
#include "platform/WinGdi.h"

class TQFolderFile;

class TQLayeredImage {
public:
    // With `colourKey`, a transparent colour stays a key for whoever draws
    // the image; without it, it becomes a mask plane rebuilt after every
    // frame.
    explicit TQLayeredImage(bool colourKey = false) : m_colourKey(colourKey) {}

    // Reads the whole data item of a sub-folder of the open folder (key
    // length 0: the next one) and parses it. Storage errors propagate.
    bool Load(TQFolderFile& container, const void* key, uint32_t keyLength);
    // Parses a stream held in memory (copied).
    bool Load(const uint8_t* stream, size_t size);

    bool SelectFrame(int number);

    int FrameCount() const { return m_frameCount; }
    int CurrentFrame() const { return m_current; }
    const TQLayeredTarget& Target() const { return m_target; }
    TQLayeredTarget& Target() { return m_target; }
    // The union of what the last step changed, clipped to the image;
    // (0, 0, -1, -1) when nothing changed.
    RECT ChangedRect() const { return m_changed; }
    uint32_t Transparency() const { return m_transparency; }
    // The colour a colour-key image leaves to whoever draws it, -1 none.
    int64_t ColourKey() const { return m_key; }

    static constexpr uint32_t kOpaque = 0xFFFFFFFF;
    static constexpr uint32_t kOneBitMask = 0x10000000;
    static constexpr uint32_t kEightBitAlpha = 0x80000000;

private:
    bool Parse();
    bool ParseHeader(uint32_t headerLength);
    bool ParseIndex(uint32_t headerLength);
    bool CreateTarget(const BITMAPINFOHEADER& header, const RGBQUAD* table, int colours);
    void ApplyFrame(int number);
    void DecodeChunks(size_t start, size_t end, uint32_t count);
    void AddChanged(const RECT& rect);
    void Reset();

    bool m_colourKey;
    std::vector<uint8_t> m_stream;
    std::vector<uint32_t> m_index;
    size_t m_indexEnd = 0;
    int m_frameCount = 0;
    uint32_t m_transparency = kOpaque;
    int m_tolerance = 0;
    int64_t m_maskColour = -1;
    int64_t m_key = -1;
    TQLayeredTarget m_target;
    int m_current = -1;
    RECT m_changed{0, 0, -1, -1};
};
