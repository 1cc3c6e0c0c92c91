// A palette of up to 256 colours with its nearest-colour search and its
// 15-bit inverse colour map. The log palette, the GDI palette and the maps
// are made on first request and kept, so colours are set before first use.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/WinGdi.h"

constexpr int kTQMaxPaletteColours = 256;
constexpr int kTQInverseMapSize = 32768;

class TQPalette {
public:
    // Empty and not valid.
    TQPalette();
    // Copies `count` entries; a count outside 1..256 leaves it not valid.
    TQPalette(const RGBQUAD* colours, int count);
    // Takes the colour table of a 1-, 4- or 8-bit header (the table starts
    // biSize bytes into the header); biClrUsed, or the depth's maximum when
    // 0. More colours than the depth indexes, or another depth, leave it
    // not valid.
    explicit TQPalette(const BITMAPINFO* header);
    TQPalette(const TQPalette&) = delete;
    TQPalette& operator=(const TQPalette&) = delete;
    virtual ~TQPalette();

    // Fills the palette with the 256 default colours. Meant for fresh
    // palettes: maps and handles made before are not remade.
    void SetDefault();

    bool IsValid() const { return m_valid; }
    int GetCount() const { return m_count; }
    // Null when not valid.
    const RGBQUAD* GetColourTable() const;
    // Null when not valid; made from the log palette once.
    HPALETTE GetHPalette();
    const LOGPALETTE* GetLogPalette();

    // The entry nearest in RGB distance; on a tie the higher index. A value
    // with the index flag set gives its low byte unchanged; -1 when empty.
    int NearestIndex(uint32_t colour) const;
    // The same search without `excluded`. An index value is first turned
    // into its entry's colour (black when beyond the table).
    int NearestIndexExcept(uint32_t colour, int excluded) const;
    // The inverse map's index for the colour's red, green and blue.
    uint8_t MapColour(uint32_t colour);
    const uint8_t* GetInverseMap();
    const uint16_t* Get15BitColours();

protected:
    virtual void BuildLogPalette();
    // A log palette block of `count` entries, version 0x300, entries zeroed.
    void AllocateLogPalette(int count);
    LOGPALETTE* MutableLogPalette() { return reinterpret_cast<LOGPALETTE*>(m_logPalette.get()); }

private:
    void TakeColours(const RGBQUAD* colours, int count);
    int Search(uint32_t rgb, int excluded) const;
    void BuildInverseMap();

    std::unique_ptr<RGBQUAD[]> m_colours;
    std::unique_ptr<uint8_t[]> m_logPalette;
    HPALETTE m_handle = nullptr;
    std::unique_ptr<uint8_t[]> m_inverseMap;
    std::unique_ptr<uint16_t[]> m_15BitColours;
    bool m_valid = false;
    int m_count = 0;
};
