// The settings parser: defaults, every variable, and malformed values that
// keep the default and say why.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "platform/Platform.h"

namespace {

using platform::AudioKind;
using platform::InputEvent;
using platform::Settings;
using platform::VideoKind;

// ParseSettings takes a plain function; the table of a case is reached
// through this pointer while it parses.
const std::map<std::string, std::string>* g_variables = nullptr;

// Null stands for a variable that isn't set and "" for one set to nothing, the same difference
// `getenv` makes. The returned pointer aims into the map's own string, so it is good only while
// the table lives.
const char* FromTable(const char* name) {
    auto it = g_variables->find(name);
    return it == g_variables->end() ? nullptr : it->second.c_str();
}

// The table may be a temporary: it lasts until the full expression that calls `Parse` ends, which
// covers the parsing. The pointer is cleared afterwards so that it never outlives the table, and a
// lookup outside `Parse` would dereference null.
Settings Parse(const std::map<std::string, std::string>& variables) {
    g_variables = &variables;
    Settings s = platform::ParseSettings(FromTable);
    g_variables = nullptr;
    return s;
}

TEST(Settings, DefaultsWithNothingSet) {
    Settings s = Parse({});
    EXPECT_EQ(s.video, VideoKind::Sdl);
    EXPECT_EQ(s.screenWidth, 1024);
    EXPECT_EQ(s.screenHeight, 768);
    EXPECT_EQ(s.screenBpp, 32);
    EXPECT_TRUE(s.realClock);
    EXPECT_FALSE(s.hasSeed);
    EXPECT_EQ(s.frames, -1);
    EXPECT_EQ(s.audio, AudioKind::Sdl);
    EXPECT_TRUE(s.input.empty());
    EXPECT_EQ(s.dumpEvery, 1);
    // Neither `XDG_CONFIG_HOME` nor `HOME` is in the table, so there is no directory to build a
    // default path from and the name stays empty.
    EXPECT_TRUE(s.registryFile.empty());
    EXPECT_TRUE(s.errors.empty());
}

// One row of the table test. `check` looks just at the fields the row is about, while the loop at
// the end compares the error list, so a row can't pass with an unexpected complaint.
struct Case {
    const char* name;
    std::map<std::string, std::string> variables;
    std::function<void(const Settings&)> check;
    const char* error;  // a part of the one expected error line, or null for none
};

TEST(Settings, EachVariableAndItsMalformedValues) {
    const Case cases[] = {
        {"headless has a 40 ms step clock", {{"ZEL_VIDEO", "headless"}},
         [](const Settings& s) {
             // The video kind also moves the clock's default: real time with `sdl`, steps of 40 ms
             // when headless. The clock variable isn't set here, so these values come from the
             // video choice alone.
             EXPECT_EQ(s.video, VideoKind::Headless);
             EXPECT_FALSE(s.realClock);
             EXPECT_EQ(s.clockStepMs, 40u);
         },
         nullptr},
        {"unknown video", {{"ZEL_VIDEO", "x11"}}, [](const Settings& s) { EXPECT_EQ(s.video, VideoKind::Sdl); },
         "ZEL_VIDEO"},
        {"empty means unset", {{"ZEL_VIDEO", ""}}, [](const Settings& s) { EXPECT_EQ(s.video, VideoKind::Sdl); },
         nullptr},
        {"screen", {{"ZEL_SCREEN", "640x480x8"}},
         [](const Settings& s) {
             // The three parts are width, height and depth. The rows below show that the value
             // counts as a whole: a missing part, a zero, a depth of 15 or trailing text leaves
             // the default in the field checked and gives one error.
             EXPECT_EQ(s.screenWidth, 640);
             EXPECT_EQ(s.screenHeight, 480);
             EXPECT_EQ(s.screenBpp, 8);
         },
         nullptr},
        {"screen depth not offered", {{"ZEL_SCREEN", "640x480x15"}},
         [](const Settings& s) { EXPECT_EQ(s.screenBpp, 32); }, "ZEL_SCREEN"},
        {"screen with two parts", {{"ZEL_SCREEN", "640x480"}},
         [](const Settings& s) { EXPECT_EQ(s.screenWidth, 1024); }, "ZEL_SCREEN"},
        {"screen of zero width", {{"ZEL_SCREEN", "0x480x32"}},
         [](const Settings& s) { EXPECT_EQ(s.screenWidth, 1024); }, "ZEL_SCREEN"},
        {"screen with trailing text", {{"ZEL_SCREEN", "640x480x32x"}},
         [](const Settings& s) { EXPECT_EQ(s.screenHeight, 768); }, "ZEL_SCREEN"},
        {"step clock with sdl", {{"ZEL_CLOCK", "step:16"}},
         [](const Settings& s) {
             // An explicit clock overrides the default that goes with the video kind, in both
             // directions: steps of 16 ms with `sdl` here, real time when headless in the next
             // row.
             EXPECT_FALSE(s.realClock);
             EXPECT_EQ(s.clockStepMs, 16u);
         },
         nullptr},
        {"real clock headless", {{"ZEL_VIDEO", "headless"}, {"ZEL_CLOCK", "real"}},
         [](const Settings& s) { EXPECT_TRUE(s.realClock); }, nullptr},
        {"step without a number", {{"ZEL_VIDEO", "headless"}, {"ZEL_CLOCK", "step:"}},
         [](const Settings& s) {
             // A malformed clock falls back to the default of the chosen video kind, not to one
             // fixed value: still 40 ms steps when headless, but real time for "step:-5" with
             // `sdl`. The video kind therefore has to be settled before the clock.
             EXPECT_FALSE(s.realClock);
             EXPECT_EQ(s.clockStepMs, 40u);
         },
         "ZEL_CLOCK"},
        {"negative step", {{"ZEL_CLOCK", "step:-5"}}, [](const Settings& s) { EXPECT_TRUE(s.realClock); },
         "ZEL_CLOCK"},
        {"largest seed", {{"ZEL_SEED", "4294967295"}},
         [](const Settings& s) {
             // 4294967295 is 2^32 - 1, the largest 32-bit value. The next row goes one higher and
             // must be refused; wrapping would quietly give seed 0. A leading sign is refused as
             // well, even on a number that fits.
             EXPECT_TRUE(s.hasSeed);
             EXPECT_EQ(s.seed, 4294967295u);
         },
         nullptr},
        {"seed too large", {{"ZEL_SEED", "4294967296"}}, [](const Settings& s) { EXPECT_FALSE(s.hasSeed); },
         "ZEL_SEED"},
        {"seed with a sign", {{"ZEL_SEED", "+5"}}, [](const Settings& s) { EXPECT_FALSE(s.hasSeed); }, "ZEL_SEED"},
        {"frames", {{"ZEL_FRAMES", "250"}}, [](const Settings& s) { EXPECT_EQ(s.frames, 250); }, nullptr},
        {"zero frames", {{"ZEL_FRAMES", "0"}}, [](const Settings& s) { EXPECT_EQ(s.frames, -1); }, "ZEL_FRAMES"},
        {"audio none", {{"ZEL_AUDIO", "none"}}, [](const Settings& s) { EXPECT_EQ(s.audio, AudioKind::None); },
         nullptr},
        {"audio unknown", {{"ZEL_AUDIO", "alsa"}}, [](const Settings& s) { EXPECT_EQ(s.audio, AudioKind::Sdl); },
         "ZEL_AUDIO"},
        {"headless video is heard headless", {{"ZEL_VIDEO", "headless"}},
         [](const Settings& s) { EXPECT_EQ(s.audio, AudioKind::Headless); }, nullptr},
        {"headless video with sdl audio", {{"ZEL_VIDEO", "headless"}, {"ZEL_AUDIO", "sdl"}},
         [](const Settings& s) { EXPECT_EQ(s.audio, AudioKind::Sdl); }, nullptr},
        {"capture", {{"ZEL_WAV", "/tmp/show.wav"}}, [](const Settings& s) { EXPECT_EQ(s.wavFile, "/tmp/show.wav"); },
         nullptr},
        {"dump every", {{"ZEL_DUMP", "/tmp/frames"}, {"ZEL_DUMP_EVERY", "5"}},
         [](const Settings& s) {
             // The interval has a default of 1, and a zero in the next row keeps that default with
             // an error. The interval is checked there even though no dump directory is set.
             EXPECT_EQ(s.dumpDir, "/tmp/frames");
             EXPECT_EQ(s.dumpEvery, 5);
         },
         nullptr},
        {"dump every zero", {{"ZEL_DUMP_EVERY", "0"}}, [](const Settings& s) { EXPECT_EQ(s.dumpEvery, 1); },
         "ZEL_DUMP_EVERY"},
        {"registry named", {{"ZEL_REGISTRY", "/etc/r.reg"}, {"XDG_CONFIG_HOME", "/x"}},
         [](const Settings& s) { EXPECT_EQ(s.registryFile, "/etc/r.reg"); }, nullptr},
        {"registry from XDG", {{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/u"}},
         [](const Settings& s) { EXPECT_EQ(s.registryFile, "/cfg/zelplayer/registry.reg"); }, nullptr},
        {"relative XDG is ignored", {{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/home/u"}},
         [](const Settings& s) { EXPECT_EQ(s.registryFile, "/home/u/.config/zelplayer/registry.reg"); }, nullptr},
        {"debug file", {{"ZEL_DEBUG_FILE", "/tmp/debug.txt"}},
         [](const Settings& s) { EXPECT_EQ(s.debugFile, "/tmp/debug.txt"); }, nullptr},
        {"diagnostics on", {{"ZEL_DEBUG", "1"}}, [](const Settings& s) { EXPECT_TRUE(s.debug); }, nullptr},
        {"diagnostics off with 0", {{"ZEL_DEBUG", "0"}}, [](const Settings& s) { EXPECT_FALSE(s.debug); },
         nullptr},
        {"soundfont", {{"ZEL_SOUNDFONT", "/sf/x.sf2"}},
         [](const Settings& s) { EXPECT_EQ(s.soundFont, "/sf/x.sf2"); }, nullptr},
    };
    // The rows share one test body, so `SCOPED_TRACE` puts the row's name into a failure. The
    // `ASSERT` returns from the whole test: a row with the wrong number of errors also stops the
    // rows after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s = Parse(c.variables);
        c.check(s);
        if (c.error) {
            // Must come before `errors[0]` is read. Exactly one line is wanted, so a value that is
            // reported twice fails too.
            ASSERT_EQ(s.errors.size(), 1u);
            EXPECT_NE(s.errors[0].find(c.error), std::string::npos) << s.errors[0];
        } else {
            EXPECT_TRUE(s.errors.empty()) << (s.errors.empty() ? "" : s.errors[0]);
        }
    }
}

TEST(Settings, InputScriptIsSortedStablyByTime) {
    // Times are out of order on purpose, and two of them repeat. The blank before "100:move" is
    // part of the test: space around an item is allowed.
    Settings s = Parse({{"ZEL_INPUT", "500:key, 100:move,100:syskey,0:lbutton,100:rbutton,7:mbutton,9:close,"
                                      "9:displaychange"}});
    ASSERT_TRUE(s.errors.empty());
    using K = InputEvent::Kind;
    std::vector<std::pair<uint32_t, K>> got;
    for (const InputEvent& e : s.input) got.emplace_back(e.atMs, e.kind);
    // Events with equal times keep their order in the script: move, syskey, rbutton at 100 and
    // close before displaychange at 9. A plain `std::sort` by time gives no such promise, so
    // replacing a stable sort could reorder them.
    EXPECT_EQ(got, (std::vector<std::pair<uint32_t, K>>{{0, K::LButton},
                                                         {7, K::MButton},
                                                         {9, K::Close},
                                                         {9, K::DisplayChange},
                                                         {100, K::Move},
                                                         {100, K::SysKey},
                                                         {100, K::RButton},
                                                         {500, K::Key}}));
}

TEST(Settings, OneBadInputItemRejectsTheScript) {
    // In turn: an unknown kind after a good item, an empty item between commas, no time, a
    // negative time, and a time without a kind.
    for (const char* script : {"100:key,200:jump", "100:key,,200:move", "key", "-5:key", "100:"}) {
        SCOPED_TRACE(script);
        Settings s = Parse({{"ZEL_INPUT", script}});
        // The script is taken whole or not at all. In the first one "100:key" is fine, yet it must
        // be dropped along with "200:jump", and the variable still gives a single error.
        EXPECT_TRUE(s.input.empty());
        ASSERT_EQ(s.errors.size(), 1u);
        EXPECT_NE(s.errors[0].find("ZEL_INPUT"), std::string::npos);
    }
}

TEST(Settings, EveryMalformedValueIsReported) {
    Settings s = Parse({{"ZEL_VIDEO", "?"}, {"ZEL_SCREEN", "?"}, {"ZEL_CLOCK", "?"}, {"ZEL_SEED", "?"},
                        {"ZEL_FRAMES", "?"}, {"ZEL_AUDIO", "?"}, {"ZEL_INPUT", "?"}, {"ZEL_DUMP_EVERY", "?"}});
    // Eight variables are set and each adds one line, so the parser has to go on after a bad value
    // instead of stopping at the first.
    EXPECT_EQ(s.errors.size(), 8u);
}

}  // namespace
