// Loads the input as a document and draws its layers the way the view does:
// the background's fill into small surfaces at 32, 16 and 8 bits, then the
// foreground at the placement it asks for, with the images read from the
// document's own folders.
#include <cstdint>

#include "GfxLib/TQDIBSurface.h"
#include "GfxLib/TQPalette.h"
#include "DocumentFuzzTarget.h"
#include "ZELBackground.h"
#include "ZELForeground.h"
#include "ZELScreenSaver.h"
#include "ZELScreenSaverView.h"

namespace {

constexpr RECT kPicture{0, 0, 64, 48};

void DrawLayers(ZELScreenSaver& document, int bitsPerPixel, TQPalette* palette) {
    TQDIBSurface surface(nullptr, nullptr);
    surface.SetBitsPerPixel(bitsPerPixel);
    if (!surface.Initialise(kPicture)) return;
    if (ZELBackground* background = document.GetBackground()) background->Draw(surface, kPicture, nullptr, 0);
    ZELForeground* foreground = document.GetForeground();
    if (foreground == nullptr || !foreground->IsEnabled()) return;
    SIZE image{0, 0};
    foreground->GetImageSize(image);
    int width = 0, height = 0;
    document.GetDisplaySize(&width, &height);
    const ZELScreenSaverView::ForegroundPlacement placement = ZELScreenSaverView::PlaceForeground(
        foreground->placementMode, foreground->anchor, kPicture, image, SIZE{width, height});
    // Tiles past a few are the same drawing again.
    int drawn = 0;
    for (const RECT& area : placement.areas) {
        if (++drawn > 16) break;
        foreground->Draw(surface, area, palette);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz_support::PlayLoadedDocument(data, size, [](ZELScreenSaver& document) {
        TQPalette palette;
        palette.SetDefault();
        for (int bits : {32, 16, 8}) DrawLayers(document, bits, &palette);
    });
}
