// Reads the actor record in folder 20 of the input container, as a sprite
// set reads each of its actors, then does what sprites and the frame buffer
// do with it: times and places its frames, copies it, and draws every frame
// side by side at 24 and 8 bits on the key colour, with the images read
// from the input's own folders.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GfxLib/TQDIBSection.h"
#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQPalette.h"
#include "MemoryDocument.h"
#include "TQFILE/TQFileException.h"
#include "TQFILE/TQWin32File.h"
#include "TQFILE/ZELFile.h"
#include "ZELApp.h"
#include "ZELRecordReader.h"
#include "ZELResourceManager.h"
#include "foundation/TQUpdateTargetList.h"
#include "scene/ZELActor.h"
#include "scene/ZELActorFrame.h"

namespace {

constexpr int32_t kActorFolder = 20;
constexpr uint32_t kKey = 0x00FF00FF;
// Strips past this size are what the frame buffer refuses; smaller ones
// keep each input quick.
constexpr int32_t kLargestStrip = 512;

class FuzzApp : public ZELApp {
public:
    explicit FuzzApp(const std::string& path) {
        TQRegisterApp(this);
        m_resources.SetDocumentFile(path.c_str(), 0, -1);
    }
    ~FuzzApp() override { TQRegisterApp(nullptr); }
    HINSTANCE GetInstance() override { return nullptr; }
    TQUpdateTargetList* GetUpdateTargets() override { return &m_targets; }
    TQSoundObserver* GetSoundObserver() override { return nullptr; }
    ZELScreenSaver* GetScreenSaver() override { return nullptr; }
    ZELResourceManager* GetResourceManager() override { return &m_resources; }

private:
    TQUpdateTargetList m_targets;
    ZELResourceManager m_resources;
};

void DrawStrip(ZELActor& actor, int bitCount, TQPalette* palette) {
    std::vector<SIZE> sizes;
    int64_t width = 0;
    int32_t height = 0;
    for (auto* node = actor.GetFrames().GetFirst(); node != nullptr; node = node->next) {
        SIZE size{0, 0};
        node->value->GetSize(size, nullptr);
        sizes.push_back(size);
        width += std::max<LONG>(size.cx, 0);
        height = std::max<int32_t>(height, size.cy);
    }
    if (width <= 0 || height <= 0 || width > kLargestStrip || height > kLargestStrip) return;
    TQDIBSection strip(int(width), height, bitCount, palette);
    if (!strip.IsValid()) return;
    TQGfxDC dc(strip.GetDC(), nullptr);
    dc.FillRect(RECT{0, 0, int(width), height}, kKey);
    int32_t x = 0;
    size_t index = 0;
    for (auto* node = actor.GetFrames().GetFirst(); node != nullptr; node = node->next, ++index) {
        const SIZE size = sizes[index];
        node->value->Draw(dc, 1.0, x, 0, RECT{x, 0, x + size.cx, size.cy}, kKey, 0, palette);
        x += size.cx;
    }
}

void Exercise(ZELActor& actor, TQPalette& palette) {
    actor.PrepareFrames(nullptr);
    RECT rect{0, 0, -1, -1};
    SIZE size{0, 0};
    actor.GetBounds(rect, size);
    for (int32_t time : {0, 1, 999, -7, INT32_MAX, INT32_MIN}) {
        const int32_t index = actor.GetFrameIndexForTime(time);
        actor.GetCentredFrameRect(index, rect);
    }
    actor.ChooseLifetime();
    std::unique_ptr<ZELActor> copy(actor.Clone());
    copy->PrepareFrames(nullptr);
    DrawStrip(actor, 24, &palette);
    DrawStrip(*copy, 8, &palette);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryDocument file(data, size);
    if (!file.IsOpen()) return 0;
    FuzzApp app(file.Path());
    ZELCompileFile container(new TQWin32File(file.Path().c_str()));
    if (!container.Open(false, false)) return 0;
    ZELActor actor;
    try {
        ZELKeyedFolder folder(container, kActorFolder);
        actor.Load(container);
    } catch (const TQFileException&) {
    }
    container.Close();
    TQPalette palette;
    palette.SetDefault();
    Exercise(actor, palette);
    return 0;
}
