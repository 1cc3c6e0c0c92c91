// The per-frame hook, presentation, the display probe and shutdown: the
// parts of Platform.h that drive the backend.
#include "core/ViewFrames.h"

#include <atomic>

#include "audio/OutputDevice.h"
#include "core/Clock.h"
#include "core/Desktop.h"
#include "ddraw/Presenter.h"

namespace platform {
namespace {

std::atomic<long> g_viewFrames{0};
std::atomic<long> g_presented{0};
std::atomic<bool> g_frameLimitPosted{false};

// The key press that ends a ZEL_FRAMES run; it goes the normal input way so
// that the program tidies up as after a real key.
void PostFrameLimitKey() {
    if (g_frameLimitPosted) return;
    HWND target = core::InputTargetWindow();
    if (!target) return;  // tried again on the next frame
    constexpr LPARAM kEscapeKeyData = 0x00010001;  // repeat 1, scan code 1
    if (PostMessage(target, WM_KEYDOWN, VK_ESCAPE, kEscapeKeyData)) g_frameLimitPosted = true;
}

}  // namespace

namespace core {

void ResetViewFrames() {
    g_viewFrames = 0;
    g_presented = 0;
    g_frameLimitPosted = false;
}

}  // namespace core

// Due scripted input is delivered by the next PeekMessage or GetMessage,
// which the message loop makes right after every frame; delivering it here
// could destroy the window in the middle of the frame.
void OnViewFrame() {
    long frame = ++g_viewFrames;
    if (frame > 1) core::StepClock();
    audio::AdvanceToClock();
    ddraw::ViewFrameBegins(frame);
    long limit = GetSettings().frames;
    if (limit > 0 && frame >= limit) PostFrameLimitKey();
}

long ViewFrameCount() { return g_viewFrames; }

void Present(const uint32_t* pixels, int width, int height, int pitch) {
    if (!pixels || width <= 0 || height <= 0 || int64_t(pitch) < int64_t(width) * 4) return;
    long index = g_presented++;
    core::StartedDisplayDriver().present(pixels, width, height, pitch, index);
}

void Refresh(const uint32_t* pixels, int width, int height, int pitch) {
    if (!pixels || width <= 0 || height <= 0 || int64_t(pitch) < int64_t(width) * 4) return;
    core::StartedDisplayDriver().present(pixels, width, height, pitch, -1);
}

void EndViewFrame() {
    long index = g_presented++;
    bool changed = ddraw::TakeShownChanged();
    const core::DisplayDriver& driver = core::StartedDisplayDriver();
    bool presented = false;
    if (driver.wantsFrame(index, changed)) {
        if (const test::PresentedPicture* picture = ddraw::ConvertShown()) {
            const ddraw::RowRange rows = ddraw::ShownRows();
            if (driver.presentRows)
                driver.presentRows(picture->pixels.data(), picture->width, picture->height, picture->width * 4,
                                   rows.top, rows.bottom);
            else
                driver.present(picture->pixels.data(), picture->width, picture->height, picture->width * 4, index);
            presented = true;
        }
    }
    if (driver.frameShown) driver.frameShown(presented);
}

long PresentedFrameCount() { return g_presented; }

bool ProbeDisplay() {
    if (core::DisplayAvailable()) return true;
    core::ReportNoDisplay();
    return false;
}

void Shutdown() {
    audio::ShutdownOutput();
    core::StopDisplayDriver();
    core::ForgetDisplayWindow();
}

}  // namespace platform
