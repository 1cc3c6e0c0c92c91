// Validates the input as a packed DIB, as the resource loader does (an old
// header widened first) and, when it passes, decodes it in place through
// TQMaskDIBBuffer: every pixel, a drawing through the GDI stand-in as image
// frames draw, a mask from its first pixel, a colour-range replacement and
// the turn to bottom-up rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "GfxLib/TQDIBSection.h"
#include "GfxLib/TQMaskDIBBuffer.h"
#include "GfxLib/TQPackedDib.h"

namespace {

// Keeps the walk over a valid but huge image short.
constexpr int64_t kMaxPixels = 1 << 20;

// Scaled into a small section, so that the cost follows the image only
// where the stand-in decodes runs.
void Draw(const TQMaskDIBBuffer& image) {
    TQDIBSection section(16, 16, 32, nullptr);
    if (!section.IsValid()) return;
    StretchDIBits(section.GetDC(), 0, 0, 16, 16, 0, 0, image.GetWidth(), std::abs(image.GetHeight()), image.GetBits(),
                  image.GetHeader(), DIB_RGB_COLORS, SRCCOPY);
}

void Decode(TQMaskDIBBuffer& image) {
    const int width = image.GetWidth(), rows = std::abs(image.GetHeight());
    if (int64_t(width) * rows > kMaxPixels) return;
    volatile uint32_t sink = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x) sink = sink + image.GetPixel(x, y);
    Draw(image);
    const uint32_t key = image.GetPixel(0, 0);
    TQMaskDIBBuffer mask;
    if (mask.Create(width, image.GetHeight(), 1, nullptr)) mask.BuildMask(image, key);
    image.ReplaceColourRange(key, int(key & 0x1F));
    image.MakeBottomUp();
}

// The block as the loader keeps it: widened when its header is an old one.
// The buffer works in place, so it gets a copy it may write.
std::vector<uint8_t> LoadedBlock(const uint8_t* data, size_t size) {
    const size_t widened = TQWidenedDibSize(data, size);
    if (widened == 0) return std::vector<uint8_t>(data, data + size);
    std::vector<uint8_t> block(widened);
    if (!TQWidenOldDibHeader(data, size, block.data())) std::abort();
    return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> block = LoadedBlock(data, size);
    TQPackedDibLayout layout;
    if (!TQGetPackedDibLayout(block.data(), block.size(), layout)) return 0;
    TQMaskDIBBuffer image;
    if (!image.Attach(block.data(), block.size())) std::abort();
    Decode(image);
    return 0;
}
