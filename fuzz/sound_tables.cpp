// Loads the input as a document and plays its sound tables through the
// view's sound player on the headless output: the background's entry and
// every entry of every sprite set's table, each then stopped, with the
// clock moved on between so that the mixer and the channels run.
#include <cstdint>
#include <cstdlib>

#include "DocumentFuzzTarget.h"
#include "ZELBackground.h"
#include "ZELBehaviour.h"
#include "ZELBehaviourSounds.h"
#include "ZELScreenSaver.h"
#include "ZELSpriteSet.h"
#include "ZELTestBehaviour.h"
#include "platform/Platform.h"

namespace {

void Settle() {
    platform::test::SetTime(timeGetTime() + 40);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

void PlayEntry(ZELBehaviourSounds& player, ZELBehaviourSoundsDataItem* entry) {
    player.Play(entry);
    Settle();
    player.Stop(entry);
}

void PlayTables(ZELScreenSaver& document) {
    ZELBehaviourSounds player;
    WAVEFORMATEX format{};
    document.GetSoundFormat(&format);
    player.SetOutputFormat(format);
    if (ZELBackground* background = document.GetBackground()) PlayEntry(player, &background->backgroundSound);
    for (int32_t s = 0; s < document.GetSpriteSetCount(); ++s) {
        ZELSpriteSet* set = document.GetSpriteSet(s);
        ZELBehaviour* behaviour = set ? set->GetBehaviour() : nullptr;
        if (!behaviour) continue;
        ZELBehaviourSoundsData& table = behaviour->GetSounds();
        for (int32_t i = 0; i < table.GetCount() && i < 16; ++i) PlayEntry(player, table.GetEntry(i));
    }
    Settle();
    player.StopAll();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ZELRegisterTestBehaviour();  // sets of the test kind keep their tables
    setenv("ZEL_VIDEO", "headless", 1);
    setenv("ZEL_AUDIO", "headless", 1);
    setenv("ZEL_CLOCK", "step:40", 1);
    platform::ReloadSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz_support::PlayLoadedDocument(data, size, PlayTables);
}
