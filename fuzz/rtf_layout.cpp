// Lays out and draws what the reader makes of the input. The first byte
// chooses the wrapping width (0: none), the second the drawing scale; the
// rest is the rich text.
#include <cstddef>
#include <cstdint>

#include "GfxLib/TQDIBSection.h"
#include "GfxLib/TQGfxDC.h"
#include "richtext/TQRichText.h"

namespace {

constexpr int kSide = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int32_t width = data[0] == 0 ? TQRichText::kUnbounded : data[0] * 2;
    const double scale = 0.25 + data[1] / 128.0;
    TQRichText text;
    text.LoadRTF(reinterpret_cast<const char*>(data + 2), size - 2);
    text.SetLayoutSize(width, TQRichText::kUnbounded);
    text.GetTextHeight();
    text.GetTextWidth();
    TQDIBSection section(kSide, kSide, 24, nullptr);
    if (!section.IsValid()) return 0;
    TQGfxDC dc(section.GetDC(), nullptr);
    text.Draw(&dc, 0, 0, kSide, kSide, scale);
    return 0;
}
