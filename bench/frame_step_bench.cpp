// The frame step of a moving scene: 10, 100 and 1,000 sprites of 32 x 32
// keyed cells moving inside a 256 x 256 region of an 800 x 600 x 16 screen,
// placed by the test-only kind. Each iteration is one frame step; in the
// same iteration the same cells are blitted with their key at the same
// places, and step_vs_blits is the ratio of the two times. A frame with one
// sprite is set against a full-screen repaint.
#include <benchmark/benchmark.h>

#include <chrono>
#include <unistd.h>

#include "GfxLib/TQDXBuffer.h"
#include "GfxLib/TQDXSurface.h"
#include "ShowBench.h"
#include "ZELSprite.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace show_bench;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

docwriter::TestKind Moving(int count) {
    docwriter::TestKind kind;
    kind.right = 256;
    kind.bottom = 256;
    uint32_t state = 99;
    for (int i = 0; i < count; ++i) {
        docwriter::TestPlacement p;
        state = state * 1103515245u + 12345u;
        p.x = int32_t((state >> 8) % 256);
        state = state * 1103515245u + 12345u;
        p.y = int32_t((state >> 8) % 256);
        p.xSpeed = 40 + i % 60;
        p.ySpeed = 30 + i % 45;
        kind.placements.push_back(p);
    }
    return kind;
}

class MovingShow {
public:
    explicit MovingShow(int sprites) {
        UseHeadlessScreen("800x600x16");
        docwriter::Actor actor;
        actor.frames.push_back(Disc(32, 0x00C0FF));
        m_path = WriteShow("moving", 800, 600, 16, {PlacedSet({actor}, Moving(sprites))});
        if (!m_app.Load(m_path) || !m_view.Attach(m_app.document.get())) std::abort();
        platform::test::SetTime(0);
        m_view.Start();
        Step();
        // The reference blits land on a buffer of the screen's format.
        m_target = std::make_unique<TQDXBuffer>(m_view.GetSession());
        auto* root = dynamic_cast<TQDXSurface*>(m_view.GetRoot());
        if (root == nullptr || !m_target->Create(root, 0, 0, 800, 600)) std::abort();
    }
    ~MovingShow() {
        m_view.Stop();
        unlink(m_path.c_str());
    }
    void Step() {
        m_time += 40;
        platform::test::SetTime(m_time);
        m_view.FrameStep(false);
    }
    // The sprites' cells blitted with their key where the sprites are.
    void BlitCells() {
        IDirectDrawSurface2* target = m_target->GetSurface();
        for (ZELSprite* sprite : m_view.GetSprites(0)) {
            RECT cell = sprite->GetRect();
            const RECT& at = sprite->GetClipRect();
            if (at.left < 0 || at.top < 0 || at.left + 32 > 800 || at.top + 32 > 600) continue;
            target->BltFast(DWORD(at.left), DWORD(at.top), sprite->GetBuffer()->GetSurface(), &cell,
                            DDBLTFAST_SRCCOLORKEY);
        }
    }
    ZELScreenSaverView& View() { return m_view; }

private:
    std::string m_path;
    BenchApp m_app;
    BenchView m_view;
    std::unique_ptr<TQDXBuffer> m_target;
    DWORD m_time = 0;
};

void FrameStep(benchmark::State& state) {
    MovingShow show(int(state.range(0)));
    double steps = 0, blits = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        show.Step();
        const double step = Seconds(start);
        start = Clock::now();
        show.BlitCells();
        blits += Seconds(start);
        steps += step;
        state.SetIterationTime(step);
    }
    state.counters["step_ms"] = steps / double(state.iterations()) * 1e3;
    state.counters["blits_ms"] = blits / double(state.iterations()) * 1e3;
    state.counters["step_vs_blits"] = steps / blits;
    state.SetLabel(std::to_string(state.range(0)) + " sprites");
}
BENCHMARK(FrameStep)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime();

// One sprite moving, and the same show with the whole screen drawn again
// every frame: a flip chain brings its other buffer up to date too, so a
// repaint costs two frames' worth and the single steps are timed apart.
void OneSpriteStep(benchmark::State& state) {
    MovingShow show(1);
    for (int i = 0; i < 3; ++i) show.Step();
    for (auto _ : state) show.Step();
}
BENCHMARK(OneSpriteStep)->Unit(benchmark::kMicrosecond);

void FullRepaintStep(benchmark::State& state) {
    MovingShow show(1);
    for (auto _ : state) {
        show.View().InvalidateDisplay(RECT{0, 0, 800, 600});
        show.Step();
    }
}
BENCHMARK(FullRepaintStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
