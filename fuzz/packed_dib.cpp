// Validates the input as a packed DIB and, when it passes, decodes it in
// place through TQMaskDIBBuffer: every pixel, a mask from its first pixel,
// a colour-range replacement and the turn to bottom-up rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "GfxLib/TQMaskDIBBuffer.h"
#include "GfxLib/TQPackedDib.h"

namespace {

// Keeps the walk over a valid but huge image short.
constexpr int64_t kMaxPixels = 1 << 20;

void Decode(TQMaskDIBBuffer& image) {
    const int width = image.GetWidth(), rows = std::abs(image.GetHeight());
    if (int64_t(width) * rows > kMaxPixels) return;
    volatile uint32_t sink = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x) sink = sink + image.GetPixel(x, y);
    const uint32_t key = image.GetPixel(0, 0);
    TQMaskDIBBuffer mask;
    if (mask.Create(width, image.GetHeight(), 1, nullptr)) mask.BuildMask(image, key);
    image.ReplaceColourRange(key, int(key & 0x1F));
    image.MakeBottomUp();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TQPackedDibLayout layout;
    if (!TQGetPackedDibLayout(data, size, layout)) return 0;
    // The buffer works in place, so it gets a copy it may write.
    std::vector<uint8_t> block(data, data + size);
    TQMaskDIBBuffer image;
    if (!image.Attach(block.data(), block.size())) std::abort();
    Decode(image);
    return 0;
}
