// Start-up: a document loaded and every actor of its sprite sets registered
// with the frame buffer (each distinct actor's frames pre-rendered into its
// strip), and the pre-render of one actor of 100 frames.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include "GfxLib/TQDXSurface.h"
#include "ShowBench.h"
#include "ZELActor.h"
#include "ZELFrameBuffer.h"
#include "ZELSpriteSet.h"

namespace {

using namespace show_bench;

// Eight sets of four actors of one to four shape frames each, every kind of
// shape among them: a show of the size the demo would be with sprites.
std::string EightSets() {
    std::vector<docwriter::SpriteSet> sets;
    for (int s = 0; s < 8; ++s) {
        std::vector<docwriter::Actor> actors;
        for (int a = 0; a < 4; ++a) {
            docwriter::Actor actor;
            for (int f = 0; f <= a; ++f) actor.frames.push_back(Disc(24 + 8 * f, 0x102030 * (s + a + 1), (s + f) % 6));
            actors.push_back(actor);
        }
        sets.push_back(PlacedSet(actors, docwriter::TestKind{}));
    }
    return WriteShow("eight-sets", 800, 600, 16, sets);
}

void RegisterAll(ZELScreenSaver& document, ZELFrameBuffer* frameBuffer) {
    for (int32_t s = 0; s < document.GetSpriteSetCount(); ++s) {
        ZELSpriteSet* set = document.GetSpriteSet(s);
        for (int32_t a = 0; a < set->GetActorCount(); ++a) set->GetActor(a)->EnsureFrameBufferSlot(frameBuffer);
    }
}

void LoadAndPreRender(benchmark::State& state) {
    UseHeadlessScreen("800x600x16");
    const std::string path = EightSets();
    BenchView view;
    for (auto _ : state) {
        BenchApp app;
        if (!app.Load(path) || !view.Attach(app.document.get())) std::abort();
        RegisterAll(*app.document, view.GetFrameBuffer());
        view.Attach(nullptr);
    }
    unlink(path.c_str());
}
BENCHMARK(LoadAndPreRender)->Unit(benchmark::kMillisecond);

void PreRenderHundredFrames(benchmark::State& state) {
    UseHeadlessScreen("800x600x16");
    docwriter::Actor hundred;
    for (int f = 0; f < 100; ++f) hundred.frames.push_back(Disc(32 + f % 32, 0x050A0F * (f + 1), f % 6));
    const std::string path = WriteShow("hundred", 800, 600, 16, {PlacedSet({hundred}, docwriter::TestKind{})});
    BenchApp app;
    BenchView view;
    if (!app.Load(path) || !view.Attach(app.document.get())) std::abort();
    ZELActor* actor = app.document->GetSpriteSet(0)->GetActor(0);
    auto* root = dynamic_cast<TQDXSurface*>(view.GetRoot());
    for (auto _ : state) {
        ZELFrameBuffer frameBuffer(view.GetSession(), root);
        benchmark::DoNotOptimize(frameBuffer.RegisterActor(actor));
    }
    view.Attach(nullptr);
    unlink(path.c_str());
}
BENCHMARK(PreRenderHundredFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
