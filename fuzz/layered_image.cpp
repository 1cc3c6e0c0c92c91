// Parses the input as a layered-image stream and, when it loads, selects
// every frame forwards, then backwards (through the key frames), then the
// first again, and rebuilds the mask from the first pixel's colour.
#include <cstddef>
#include <cstdint>

#include "GfxLib/layered/TQLayeredImage.h"

namespace {

// Keeps an input with many frames of large chunks short: at most 64
// frames, and fewer for large pictures, since every selection rebuilds a
// mask over the whole picture.
constexpr int kMostFrames = 64;
constexpr int64_t kPixelBudget = int64_t(1) << 22;

int FramesToWalk(const TQLayeredImage& image) {
    const int64_t pixels = int64_t(image.Target().Width()) * image.Target().Height();
    const int64_t affordable = pixels > 0 ? kPixelBudget / pixels : kMostFrames;
    const int64_t most = affordable < 1 ? 1 : (affordable < kMostFrames ? affordable : kMostFrames);
    return image.FrameCount() < most ? image.FrameCount() : int(most);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (bool colourKey : {false, true}) {
        TQLayeredImage image(colourKey);
        if (!image.Load(data, size)) return 0;
        const int frames = FramesToWalk(image);
        for (int i = 0; i < frames; ++i) image.SelectFrame(i);
        for (int i = frames - 1; i >= 0; --i) image.SelectFrame(i);
        image.SelectFrame(0);
        const uint8_t* first = image.Target().PixelRow(0);
        image.Target().MaskFromColour(uint32_t(first[0] | first[0] << 8), first[0] & 0x0F);
    }
    return 0;
}
