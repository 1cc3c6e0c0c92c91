/*
 * Converts surface pixels to 0x00RRGGBB and keeps the result in one static picture, which two
 * routes share. PresentBuffer converts at once and passes the picture to the platform. A flip only
 * records the front surface through NoteFlipped; ConvertShown does the work when asked and reuses
 * the picture while its converted flag stands. The recorded surface is a plain pointer, so a
 * surface must go through ForgetShown before it dies.
 */
#include "ddraw/Presenter.h"

#include "ddraw/Surface.h"
#include "gdi/Surface.h"
#include "platform/Platform.h"

namespace platform::ddraw {

namespace {

test::PresentedPicture& LastPicture() {
    static test::PresentedPicture picture;
    return picture;
}

struct Shown {
    Surface* front = nullptr;  // not owned
    bool changed = false;      // flipped since the display last took it
    bool converted = false;    // LastPicture holds the front as it is
};

Shown& ShownFront() {
    static Shown shown;
    return shown;
}

// A 5- or 6-bit channel widened by repeating its top bits, so white stays white.
uint32_t Widen(uint32_t value, int bits) { return bits == 5 ? (value << 3) | (value >> 2) : (value << 2) | (value >> 4); }

void Row8(const uint8_t* s, int width, const std::array<uint32_t, 256>& colours, uint32_t* d) {
    for (int x = 0; x < width; ++x) d[x] = colours[s[x]];
}

// Green6 picks 5-6-5 over 5-5-5 at compile time. The 5-6-5 pixel 0xF81F splits into red 31, green
// 0 and blue 31, which widen to 0xFF00FF.
template <bool Green6>
void Row16(const uint8_t* s, int width, uint32_t* d) {
    const uint16_t* p = reinterpret_cast<const uint16_t*>(s);
    for (int x = 0; x < width; ++x) {
        uint32_t v = p[x];
        uint32_t r = Green6 ? v >> 11 : (v >> 10) & 31;
        uint32_t g = Green6 ? Widen((v >> 5) & 63, 6) : Widen((v >> 5) & 31, 5);
        d[x] = Widen(r, 5) << 16 | g << 8 | Widen(v & 31, 5);
    }
}

// Bytes lie blue, green, red in memory: 10 20 30 in hex becomes 0x302010.
void Row24(const uint8_t* s, int width, uint32_t* d) {
    for (int x = 0; x < width; ++x, s += 3) d[x] = uint32_t(s[2]) << 16 | uint32_t(s[1]) << 8 | s[0];
}

void Row32(const uint8_t* s, int width, uint32_t* d) {
    const uint32_t* p = reinterpret_cast<const uint32_t*>(s);
    for (int x = 0; x < width; ++x) d[x] = p[x] & 0x00FFFFFFu;
}

}  // namespace

const std::array<PALETTEENTRY, 256>& DefaultPalette() {
    static const std::array<PALETTEENTRY, 256> palette = [] {
        std::array<PALETTEENTRY, 256> entries{};
        std::vector<RGBQUAD> table = gdi::DefaultColourTable(8);
        // The two structures order their channels differently, so each is copied by name; entries
        // past the end of a shorter table stay zero, which is black.
        for (size_t i = 0; i < entries.size() && i < table.size(); ++i)
            entries[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
        return entries;
    }();
    return palette;
}

void ConvertToXrgb(const PixelBuffer& buffer, const std::array<PALETTEENTRY, 256>& palette,
                   std::vector<uint32_t>& out) {
    int width = buffer.Width();
    out.resize(size_t(width) * size_t(buffer.Height()));
    std::array<uint32_t, 256> colours;
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = uint32_t(palette[i].peRed) << 16 | uint32_t(palette[i].peGreen) << 8 | palette[i].peBlue;
    const PixelFormat& format = buffer.Format();
    for (int y = 0; y < buffer.Height(); ++y) {
        const uint8_t* s = buffer.Row(y);
        // Output rows are packed without padding, whereas source rows start a pitch apart.
        uint32_t* d = out.data() + size_t(y) * size_t(width);
        switch (format.bitsPerPixel) {
        case 8: Row8(s, width, colours, d); break;
        case 16: format.greenMask == 0x07E0 ? Row16<true>(s, width, d) : Row16<false>(s, width, d); break;
        case 24: Row24(s, width, d); break;
        default: Row32(s, width, d); break;
        }
    }
}

void PresentBuffer(const PixelBuffer& buffer, const std::array<PALETTEENTRY, 256>& palette, bool refresh) {
    test::PresentedPicture& picture = LastPicture();
    // The shared picture is about to be overwritten, so ConvertShown must not take it for the
    // shown front any more.
    ShownFront().converted = false;
    ConvertToXrgb(buffer, palette, picture.pixels);
    picture.width = buffer.Width();
    picture.height = buffer.Height();
    if (refresh)
        platform::Refresh(picture.pixels.data(), picture.width, picture.height, picture.width * 4);
    else
        platform::Present(picture.pixels.data(), picture.width, picture.height, picture.width * 4);
}

void NoteFlipped(Surface* front) {
    Shown& shown = ShownFront();
    shown.front = front;
    shown.changed = true;
    shown.converted = false;
}

void ForgetShown(Surface* surface) {
    Shown& shown = ShownFront();
    // Every dying surface comes through here, so one that is not the shown front must leave the
    // record alone. A match also drops a flip not yet taken.
    if (shown.front == surface) shown = Shown{};
}

// Two flips between calls count as one change.
bool TakeShownChanged() {
    Shown& shown = ShownFront();
    bool changed = shown.changed;
    shown.changed = false;
    return changed;
}

void ViewFrameBegins(long frame) {
    if (Surface* front = ShownFront().front) front->ViewFrameBegins(frame);
}

const test::PresentedPicture* ConvertShown() {
    Shown& shown = ShownFront();
    if (shown.front == nullptr) return nullptr;
    test::PresentedPicture& picture = LastPicture();
    if (!shown.converted) {
        shown.front->ConvertFront(picture);
        shown.converted = true;
    }
    return &picture;
}

}  // namespace platform::ddraw

namespace platform::test {
// With no shown chain this gives whatever PresentBuffer or an earlier conversion left.
const PresentedPicture& LastDirectDrawPicture() {
    // A flip converts nothing; the picture is made when it is looked at.
    ddraw::ConvertShown();
    return ddraw::LastPicture();
}
}  // namespace platform::test
