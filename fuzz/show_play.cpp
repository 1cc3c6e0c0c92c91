// Loads the input as a document, with the product's behaviour kinds and the
// test-only one known, and plays it for a few seconds of show time on a
// small headless display: the sprite-set, behaviour, distribution,
// sound-table and timeline records, then the timeline's modes, the
// behaviours, the sprites and their frames.
#include <cstdint>
#include <cstdlib>

#include "DocumentFuzzTarget.h"
#include "ZELHiddenWindowView.h"
#include "ZELBehaviourFactory.h"
#include "ZELScreenSaver.h"
#include "ZELScreenSaverView.h"
#include "ZELTestBehaviour.h"
#include "platform/Platform.h"

namespace {

constexpr int kFrames = 40;
constexpr DWORD kStepMs = 150;

class FuzzView : public ZELHiddenWindowView {
public:
    FuzzView() : ZELHiddenWindowView("FuzzShowWindow", 320, 240) {}
};

void UseSmallHeadlessDisplay() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("ZEL_VIDEO", "headless", 1);
    setenv("ZEL_SCREEN", "640x480x32", 1);
    setenv("ZEL_CLOCK", "step:40", 1);
    setenv("ZEL_AUDIO", "none", 1);
    unsetenv("ZEL_DUMP");
    platform::ReloadSettings();
    ZELRegisterBehaviourKinds();
    ZELRegisterTestBehaviour();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UseSmallHeadlessDisplay();
    return fuzz_support::PlayLoadedDocument(data, size, [](ZELScreenSaver& document) {
        platform::crt::srand(1);
        FuzzView view;
        if (!view.Attach(&document)) return;
        platform::test::SetTime(0);
        view.Start();
        for (int frame = 1; frame <= kFrames && view.IsPlaying(); ++frame) {
            platform::test::SetTime(DWORD(frame) * kStepMs);
            try {
                view.FrameStep(false);
            } catch (...) {
                break;  // a lost display ends the show, as in the player
            }
        }
        view.Stop();
    });
}
