// Loads the input as a document and draws its layers the way the view does:
// the background's fill into small surfaces at 32, 16 and 8 bits, then the
// foreground at the placement it asks for, with the images read from the
// document's own folders.
#include <cstdint>
#include <string>

#include "GfxLib/TQDIBSurface.h"
#include "GfxLib/TQPalette.h"
#include "MemoryDocument.h"
#include "ZELApp.h"
#include "ZELBackground.h"
#include "ZELForeground.h"
#include "ZELResourceManager.h"
#include "ZELScreenSaver.h"
#include "ZELScreenSaverView.h"
#include "foundation/TQUpdateTargetList.h"

namespace {

constexpr RECT kPicture{0, 0, 64, 48};

class FuzzApp : public ZELApp {
public:
    FuzzApp() { TQRegisterApp(this); }
    ~FuzzApp() override { TQRegisterApp(nullptr); }
    HINSTANCE GetInstance() override { return nullptr; }
    TQUpdateTargetList* GetUpdateTargets() override { return &m_targets; }
    TQSoundObserver* GetSoundObserver() override { return nullptr; }
    ZELScreenSaver* GetScreenSaver() override { return m_document; }
    ZELResourceManager* GetResourceManager() override { return &m_resources; }
    void Use(ZELScreenSaver* document, const std::string& path) {
        m_document = document;
        m_resources.SetDocumentFile(path.c_str(), 0, -1);
    }

private:
    TQUpdateTargetList m_targets;
    ZELResourceManager m_resources;
    ZELScreenSaver* m_document = nullptr;
};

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
    MemoryDocument file(data, size);
    if (!file.IsOpen()) return 0;
    FuzzApp app;
    ZELScreenSaver document("", "");
    if (document.Load(file.Path().c_str(), 0, -1) != 0) return 0;
    app.Use(&document, file.Path());
    TQPalette palette;
    palette.SetDefault();
    for (int bits : {32, 16, 8}) DrawLayers(document, bits, &palette);
    app.Use(nullptr, file.Path());
    return 0;
}
