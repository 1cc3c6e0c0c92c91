// Hearing a show end to end: its document played on a headless display in
// 40 ms frames, with what the sound output captured handed back, so that a
// test of the show's sound compares samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PlayFixtures.h"

namespace play_test {

// Plays the document `show` for `ms` in 40 ms frames, muted from `muteAt`
// on (never when 0), and returns what was heard. The caller puts the clock
// in steps of 40 ms, with any other settings its show needs.
inline std::vector<int16_t> HearShow(const std::vector<uint8_t>& show, uint32_t ms, uint32_t muteAt = 0) {
    editor_test::Display display("640x480x32", "");
    const std::string path = display.Dir().File("show.scr");
    testing_support::WriteBytes(path, show);
    {
        PlayApp app;
        EXPECT_TRUE(app.Load(path));
        editor_test::TestView view;
        EXPECT_TRUE(view.Attach(app.GetScreenSaver()));
        view.Start();
        for (uint32_t t = 40; t <= ms; t += 40) {
            platform::test::SetTime(t);
            if (muteAt && t == muteAt) view.SetMute(true);
            view.FrameStep(false);
            // Played buffers come back as posted messages, as in the player's loop.
            MSG msg;
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        }
        view.Stop();
    }
    return platform::test::CapturedSamples();
}

}  // namespace play_test
