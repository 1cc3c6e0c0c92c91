/*
 * Keeps an owned copy of up to 256 colours and answers nearest-colour questions from it. The
 * constructors and SetDefault fill the table, and the derived forms are computed from it on
 * demand. GetHPalette takes its entries from GetLogPalette, which calls the virtual
 * BuildLogPalette when no block exists yet. MapColour reads the inverse map, whose building runs
 * one Search for each 15-bit code, so the first call is slow and later ones are a single lookup.
 */
#include "GfxLib/TQPalette.h"

#include <cstring>

#include "GfxLib/TQColour.h"
#include "GfxLib/TQDefaultPalette.h"

namespace {

// Far above the largest possible distance, 3 x 255 x 255 = 195075, so the first entry compared is
// accepted whatever its colour.
constexpr int kNoMatchDistance = 0x7FFFFFFF;
constexpr WORD kLogPaletteVersion = 0x300;
constexpr uint32_t kWhiteCode = 32767;

int Square(int v) { return v * v; }

}  // namespace

TQPalette::TQPalette() = default;

TQPalette::TQPalette(const RGBQUAD* colours, int count) {
    if (colours != nullptr && count >= 1 && count <= kTQMaxPaletteColours) TakeColours(colours, count);
}

TQPalette::TQPalette(const BITMAPINFO* header) {
    if (header == nullptr) return;
    const BITMAPINFOHEADER& h = header->bmiHeader;
    if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8) return;
    const uint32_t maximum = 1u << h.biBitCount;
    const uint32_t count = h.biClrUsed != 0 ? h.biClrUsed : maximum;
    // With biClrUsed 0 a 4-bit header takes 16 entries, and with 20 it is refused here. No buffer
    // size is passed in, so the caller must make sure that all `count` entries really follow the
    // header.
    if (count > maximum) return;
    // V4 and V5 headers are longer than 40 bytes; the table follows them.
    const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(header) + h.biSize);
    TakeColours(table, int(count));
}

TQPalette::~TQPalette() {
    // The palette owns the GDI handle. Callers of GetHPalette only borrow it and must not use it
    // after this object is gone.
    if (m_handle != nullptr) DeleteObject(m_handle);
}

void TQPalette::TakeColours(const RGBQUAD* colours, int count) {
    m_colours = std::make_unique<RGBQUAD[]>(count);
    std::memcpy(m_colours.get(), colours, sizeof(RGBQUAD) * count);
    m_count = count;
    m_valid = true;
}

void TQPalette::SetDefault() {
    m_colours = std::make_unique<RGBQUAD[]>(kTQDefaultPaletteSize);
    TQFillDefaultColourTable(m_colours.get());
    m_count = kTQDefaultPaletteSize;
    m_valid = true;
}

const RGBQUAD* TQPalette::GetColourTable() const { return m_valid ? m_colours.get() : nullptr; }

void TQPalette::AllocateLogPalette(int count) {
    // Four bytes for version and count, then four for each entry: 256 colours need 1028 bytes.
    const size_t bytes = 4 + 4 * size_t(count);
    m_logPalette = std::make_unique<uint8_t[]>(bytes);
    std::memset(m_logPalette.get(), 0, bytes);
    LOGPALETTE* log = MutableLogPalette();
    log->palVersion = kLogPaletteVersion;
    log->palNumEntries = WORD(count);
}

void TQPalette::BuildLogPalette() {
    AllocateLogPalette(m_count);
    // The channels are named one by one because RGBQUAD stores blue first and PALETTEENTRY red
    // first; a plain memory copy would swap them.
    PALETTEENTRY* entries = MutableLogPalette()->palPalEntry;
    for (int i = 0; i < m_count; ++i)
        entries[i] = PALETTEENTRY{m_colours[i].rgbRed, m_colours[i].rgbGreen, m_colours[i].rgbBlue, 0};
}

const LOGPALETTE* TQPalette::GetLogPalette() {
    if (!m_valid) return nullptr;
    if (!m_logPalette) BuildLogPalette();
    return MutableLogPalette();
}

HPALETTE TQPalette::GetHPalette() {
    if (!m_valid) return nullptr;
    // If CreatePalette fails, m_handle stays null and the next call tries again.
    if (m_handle == nullptr) m_handle = CreatePalette(GetLogPalette());
    return m_handle;
}

// Compares squared distances, which order the entries as true distances would without a square
// root. Passing -1 as `excluded` skips nothing, since no index equals it. The result is -1 when
// the palette is not valid or its only entry is the excluded one.
int TQPalette::Search(uint32_t rgb, int excluded) const {
    if (!m_valid) return -1;
    const int r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
    int best = kNoMatchDistance, result = -1;
    for (int i = 0; i < m_count; ++i) {
        if (i == excluded) continue;
        const RGBQUAD& e = m_colours[i];
        const int distance = Square(e.rgbBlue - b) + Square(e.rgbGreen - g) + Square(e.rgbRed - r);
        // "Less or equal": on a tie the later entry wins.
        if (distance <= best) {
            best = distance;
            result = i;
        }
    }
    return result;
}

int TQPalette::NearestIndex(uint32_t colour) const {
    if (TQIsPaletteIndex(colour)) return int(colour & 0xFF);
    return Search(colour, -1);
}

int TQPalette::NearestIndexExcept(uint32_t colour, int excluded) const {
    if (TQIsPaletteIndex(colour)) {
        const int index = int(colour & 0xFF);
        colour = (m_valid && index < m_count) ? TQColourOf(m_colours[index]) : RGB(0, 0, 0);
    }
    return Search(colour, excluded);
}

void TQPalette::BuildInverseMap() {
    m_inverseMap = std::make_unique<uint8_t[]>(kTQInverseMapSize);
    m_15BitColours = std::make_unique<uint16_t[]>(kTQMaxPaletteColours);
    std::memset(m_15BitColours.get(), 0, sizeof(uint16_t) * kTQMaxPaletteColours);
    for (uint32_t code = 0; code < kWhiteCode; ++code) {
        // Red comes from the low five bits, green from the middle five and blue from the top five.
        // Code 33 has red 1 and green 1, which gives RGB(8, 8, 0).
        const COLORREF colour = RGB(BYTE((code & 31) * 8), BYTE(((code >> 5) & 31) * 8), BYTE(((code >> 10) & 31) * 8));
        const int index = Search(colour, -1);
        // A palette that is not valid makes Search return -1; storing 0 instead keeps that from
        // becoming index 255.
        m_inverseMap[code] = uint8_t(index < 0 ? 0 : index);
    }
    // The top code stands for pure white, not (248, 248, 248).
    const int white = Search(RGB(255, 255, 255), -1);
    m_inverseMap[kWhiteCode] = uint8_t(white < 0 ? 0 : white);
    for (int i = 0; i < m_count; ++i) {
        const RGBQUAD& e = m_colours[i];
        m_15BitColours[i] = uint16_t(TQ15BitCode(e.rgbRed, e.rgbGreen, e.rgbBlue));
    }
}

const uint8_t* TQPalette::GetInverseMap() {
    if (!m_inverseMap) BuildInverseMap();
    return m_inverseMap.get();
}

const uint16_t* TQPalette::Get15BitColours() {
    // Both arrays are made together in BuildInverseMap, so testing the inverse map is enough for
    // this one too. Slots past the last palette entry hold 0.
    if (!m_inverseMap) BuildInverseMap();
    return m_15BitColours.get();
}

uint8_t TQPalette::MapColour(uint32_t colour) {
    return GetInverseMap()[TQ15BitCode(GetRValue(colour), GetGValue(colour), GetBValue(colour))];
}
