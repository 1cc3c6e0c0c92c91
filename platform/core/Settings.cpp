// The environment variables that configure the player. Parsing is pure so
// that every malformed value can be tested; a bad value keeps its default
// and leaves one line in `errors` for the program to show.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>

#include "core/Clock.h"
#include "core/LibraryNoise.h"
#include "core/Registry.h"
#include "core/ViewFrames.h"
#include "platform/Platform.h"

namespace platform {
namespace {

using Getter = const char* (*)(const char*);

// An unset and an empty variable mean the same, so `ZEL_X= zelplayer` works.
const char* Lookup(Getter get, const char* name) {
    const char* value = get(name);
    return value && *value ? value : nullptr;
}

// Decimal digits only (no sign, no spaces), within [min, max].
bool ParseNumber(std::string_view text, unsigned long long min, unsigned long long max,
                 unsigned long long* out) {
    // 20 digits is the length of the largest 64-bit value. Leading zeros count towards it.
    if (text.empty() || text.size() > 20) return false;
    unsigned long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        unsigned digit = unsigned(c - '0');
        // Tests the next step before taking it, so value never passes max or overflows. With max
        // 16384, value 1638 and digit 5, (16384 - 5) / 10 is 1637, so 16385 is refused. The
        // subtraction is unsigned, so max must be at least 9.
        if (value > (max - digit) / 10) return false;
        value = value * 10 + digit;
    }
    // The lower bound can be tested only once all digits are read, since the leading digits of a
    // valid number may be below it.
    if (value < min) return false;
    *out = value;
    return true;
}

std::string Quote(const char* value) { return std::string("\"") + value + "\""; }

void ParseVideo(Getter get, Settings& s) {
    const char* value = Lookup(get, "ZEL_VIDEO");
    if (!value) return;
    std::string_view v(value);
    if (v == "sdl") s.video = VideoKind::Sdl;
    else if (v == "headless") s.video = VideoKind::Headless;
    else s.errors.push_back("ZEL_VIDEO: " + Quote(value) + " is neither sdl nor headless; using sdl");
}

bool SplitScreen(std::string_view v, unsigned long long parts[3]) {
    // The first two rounds cut at the next x and the third takes all that is left. "640x480x16"
    // gives 640, 480 and 16; "640x480" fails in the second round for want of an x, and
    // "640x480x16x2" fails in the third because "16x2" is not a number.
    for (int i = 0; i < 3; ++i) {
        size_t x = i < 2 ? v.find('x') : v.size();
        if (x == std::string_view::npos) return false;
        if (!ParseNumber(v.substr(0, x), 1, 16384, &parts[i])) return false;
        v = i < 2 ? v.substr(x + 1) : std::string_view();
    }
    return true;
}

void ParseScreen(Getter get, Settings& s) {
    const char* value = Lookup(get, "ZEL_SCREEN");
    if (!value) return;
    unsigned long long parts[3];
    bool ok = SplitScreen(value, parts);
    // SplitScreen holds the depth only to the range of the sides, so the exact depths are checked
    // here. Testing ok first avoids reading parts that a failed split never filled.
    if (ok && parts[2] != 8 && parts[2] != 16 && parts[2] != 24 && parts[2] != 32) ok = false;
    if (!ok) {
        s.errors.push_back("ZEL_SCREEN: " + Quote(value) +
                           " is not WIDTHxHEIGHTxBPP (sides 1 to 16384, BPP 8, 16, 24 or 32); using " +
                           std::to_string(s.screenWidth) + "x" + std::to_string(s.screenHeight) +
                           "x" + std::to_string(s.screenBpp));
        return;
    }
    // All three are set together, so a bad value leaves the whole default mode in place, as the
    // message says.
    s.screenWidth = int(parts[0]);
    s.screenHeight = int(parts[1]);
    s.screenBpp = int(parts[2]);
}

// The default clock depends on the backend: real for a real display,
// a 40 ms step for a repeatable headless run.
void ParseClock(Getter get, Settings& s) {
    // Reads s.video, so ParseVideo must have run before. Both defaults are set before the lookup,
    // which lets an unset or malformed variable simply keep them.
    s.realClock = s.video == VideoKind::Sdl;
    s.clockStepMs = 40;
    const char* value = Lookup(get, "ZEL_CLOCK");
    if (!value) return;
    std::string_view v(value);
    unsigned long long step = 0;
    if (v == "real") {
        s.realClock = true;
    } else if (v.substr(0, 5) == "step:" && ParseNumber(v.substr(5), 0, 0xFFFFFFFFull, &step)) {
        // An explicit step replaces the real clock even with the sdl backend. A step of 0 is
        // accepted.
        s.realClock = false;
        s.clockStepMs = uint32_t(step);
    } else {
        s.errors.push_back("ZEL_CLOCK: " + Quote(value) + " is neither real nor step:MS; using " +
                           (s.realClock ? std::string("real") : "step:40"));
    }
}

void ParseSeed(Getter get, Settings& s) {
    const char* value = Lookup(get, "ZEL_SEED");
    if (!value) return;
    unsigned long long seed = 0;
    if (!ParseNumber(value, 0, 0xFFFFFFFFull, &seed)) {
        s.errors.push_back("ZEL_SEED: " + Quote(value) +
                           " is not a number from 0 to 4294967295; seeding with the time");
        return;
    }
    // The separate flag is what tells a chosen seed of 0 from no seed at all.
    s.hasSeed = true;
    s.seed = uint32_t(seed);
}

void ParseFrames(Getter get, Settings& s) {
    const char* value = Lookup(get, "ZEL_FRAMES");
    if (!value) return;
    unsigned long long frames = 0;
    // The upper bound fits a signed 32-bit long, so the cast below keeps the value on every
    // platform. Zero is refused; leaving the variable unset is how to have no limit.
    if (!ParseNumber(value, 1, 0x7FFFFFFFull, &frames)) {
        s.errors.push_back("ZEL_FRAMES: " + Quote(value) +
                           " is not a number from 1 to 2147483647; no frame limit");
        return;
    }
    s.frames = long(frames);
}

// A headless show is heard headless too, unless asked otherwise, so that
// its sound is as repeatable as its pictures.
void ParseAudio(Getter get, Settings& s) {
    // Like the clock, this default depends on s.video and needs ParseVideo to have run.
    s.audio = s.video == VideoKind::Headless ? AudioKind::Headless : AudioKind::Sdl;
    // Recorded whichever audio kind ends up chosen, and even if ZEL_AUDIO is malformed.
    if (const char* wav = Lookup(get, "ZEL_WAV")) s.wavFile = wav;
    const char* value = Lookup(get, "ZEL_AUDIO");
    if (!value) return;
    std::string_view v(value);
    if (v == "sdl") s.audio = AudioKind::Sdl;
    else if (v == "headless") s.audio = AudioKind::Headless;
    else if (v == "none") s.audio = AudioKind::None;
    else
        s.errors.push_back("ZEL_AUDIO: " + Quote(value) + " is not sdl, headless or none; using " +
                           (s.audio == AudioKind::Headless ? "headless" : "sdl"));
}

bool ParseInputKind(std::string_view name, InputEvent::Kind* kind) {
    static const struct {
        const char* name;
        InputEvent::Kind kind;
    } kKinds[] = {
        {"move", InputEvent::Kind::Move},       {"key", InputEvent::Kind::Key},
        {"syskey", InputEvent::Kind::SysKey},   {"lbutton", InputEvent::Kind::LButton},
        {"rbutton", InputEvent::Kind::RButton}, {"mbutton", InputEvent::Kind::MButton},
        {"close", InputEvent::Kind::Close},     {"displaychange", InputEvent::Kind::DisplayChange},
    };
    // Names must match exactly, in lower case. *kind is written only on a match.
    for (const auto& k : kKinds) {
        if (name == k.name) {
            *kind = k.kind;
            return true;
        }
    }
    return false;
}

std::string_view Trim(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    return v;
}

// One bad item rejects the whole script: a half-applied script would test
// something other than what was asked for.
void ParseInput(Getter get, Settings& s) {
    const char* value = Lookup(get, "ZEL_INPUT");
    if (!value) return;
    std::vector<InputEvent> events;
    std::string_view rest(value);
    // Takes one item per round up to the next comma. An empty item has no colon and fails, so a
    // trailing comma, as in "100:key,", rejects the script too.
    while (true) {
        size_t comma = rest.find(',');
        std::string_view item = Trim(rest.substr(0, comma));
        size_t colon = item.find(':');
        unsigned long long at = 0;
        InputEvent event;
        if (colon == std::string_view::npos || !ParseNumber(Trim(item.substr(0, colon)), 0, 0xFFFFFFFFull, &at) ||
            !ParseInputKind(Trim(item.substr(colon + 1)), &event.kind)) {
            s.errors.push_back("ZEL_INPUT: item \"" + std::string(item) +
                               "\" is not MS:EVENT (EVENT move, key, syskey, lbutton, rbutton, mbutton, "
                               "close or displaychange); no scripted input");
            return;
        }
        event.atMs = uint32_t(at);
        events.push_back(event);
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }
    // Items may be given in any order: "100:key,50:move" plays the move first. The sort must be
    // stable so that events with the same time keep the order they were written in.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.atMs < b.atMs; });
    // Assigned only after every item has parsed; the early return above leaves s.input untouched.
    s.input = std::move(events);
}

void ParseDump(Getter get, Settings& s) {
    // The folder and the interval are independent, so a bad interval does not cancel the folder.
    if (const char* dir = Lookup(get, "ZEL_DUMP")) s.dumpDir = dir;
    const char* every = Lookup(get, "ZEL_DUMP_EVERY");
    if (!every) return;
    unsigned long long k = 0;
    if (!ParseNumber(every, 1, 0x7FFFFFFFull, &k)) {
        s.errors.push_back("ZEL_DUMP_EVERY: " + Quote(every) +
                           " is not a number from 1 to 2147483647; dumping every frame");
        return;
    }
    s.dumpEvery = int(k);
}

void ParseVsync(Getter get, Settings& s) {
    const char* value = Lookup(get, "ZEL_VSYNC");
    if (!value) return;
    std::string_view v(value);
    if (v == "1") s.vsync = true;
    else if (v == "0") s.vsync = false;
    else s.errors.push_back("ZEL_VSYNC: " + Quote(value) + " is not 0 or 1; waiting for the refresh");
}

// ZEL_REGISTRY, else the XDG configuration folder (which must be absolute to
// count), else ~/.config. Without a home there is no file: an empty registry.
void ParseFiles(Getter get, Settings& s) {
    if (const char* reg = Lookup(get, "ZEL_REGISTRY")) {
        s.registryFile = reg;
    } else if (const char* xdg = Lookup(get, "XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
        s.registryFile = std::string(xdg) + "/zelplayer/registry.reg";
    } else if (const char* home = Lookup(get, "HOME")) {
        s.registryFile = std::string(home) + "/.config/zelplayer/registry.reg";
    }
    // Outside the chain above, so it applies wherever the registry file was found.
    if (const char* debug = Lookup(get, "ZEL_DEBUG_FILE")) s.debugFile = debug;
}

void ParseDebug(Getter get, Settings& s) {
    const char* value = Lookup(get, "ZEL_DEBUG");
    if (!value) return;
    std::string_view v(value);
    if (v == "1") s.debug = true;
    else if (v == "0") s.debug = false;
    else s.errors.push_back("ZEL_DEBUG: " + Quote(value) + " is neither 0 nor 1; diagnostics stay off");
}

// A window of its own needs a size; a foreign window id wins over both.
void ParseWindow(Getter get, Settings& s) {
    // Handled before ZEL_WINDOW_ID so that a valid id can override it; a bad id leaves the choice
    // made here standing.
    if (const char* value = Lookup(get, "ZEL_WINDOW")) {
        unsigned long long parts[2];
        std::string_view v(value);
        size_t x = v.find('x');
        if (v == "fullscreen") {
            s.window = WindowKind::FullScreen;
        } else if (x != std::string_view::npos && ParseNumber(v.substr(0, x), 1, 16384, &parts[0]) &&
                   ParseNumber(v.substr(x + 1), 1, 16384, &parts[1])) {
            s.window = WindowKind::Window;
            // Reached only when both sides have parsed, so a half-valid size such as "800x"
            // changes nothing.
            s.windowWidth = int(parts[0]);
            s.windowHeight = int(parts[1]);
        } else {
            s.errors.push_back("ZEL_WINDOW: " + Quote(value) +
                               " is neither fullscreen nor WIDTHxHEIGHT (sides 1 to 16384); using fullscreen");
        }
    }
    const char* id = Lookup(get, "ZEL_WINDOW_ID");
    if (!id) return;
    std::string_view v(id);
    unsigned long long value = 0;
    bool ok = false;
    if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
        // At most 10 characters means 0x and up to 8 digits, which fits 32 bits. Together with the
        // digit test this keeps std::stoull from throwing on the next line. For example, 0x3a00007
        // gives 60817415.
        ok = v.size() <= 10 && v.substr(2).find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
        if (ok) value = std::stoull(std::string(v.substr(2)), nullptr, 16);
    } else {
        ok = ParseNumber(v, 1, 0xFFFFFFFFull, &value);
    }
    // The decimal branch already refuses 0 through its minimum; the test for 0 is there for the
    // hex form, such as 0x0.
    if (!ok || value == 0) {
        s.errors.push_back("ZEL_WINDOW_ID: " + Quote(id) + " is not a window id (0xHEX or decimal); ignored");
        return;
    }
    // Replaces a kind set by ZEL_WINDOW, though the width and height stored for it stay as they
    // were.
    s.window = WindowKind::Foreign;
    s.foreignWindow = static_cast<unsigned long>(value);
}

void ParseScale(Getter get, Settings& s) {
    const char* value = Lookup(get, "ZEL_SCALE");
    if (!value) return;
    std::string_view v(value);
    if (v == "fit") s.scale = ScaleKind::Fit;
    else if (v == "integer") s.scale = ScaleKind::Integer;
    else if (v == "stretch") s.scale = ScaleKind::Stretch;
    else s.errors.push_back("ZEL_SCALE: " + Quote(value) + " is not fit, integer or stretch; using fit");
}

void ParseFps(Getter get, Settings& s) {
    const char* value = Lookup(get, "ZEL_FPS");
    if (!value) return;
    std::string_view v(value);
    if (v == "1") s.fpsOverlay = true;
    else if (v == "0") s.fpsOverlay = false;
    else s.errors.push_back("ZEL_FPS: " + Quote(value) + " is neither 0 nor 1; no frame rate shown");
}

void ParseSoundFont(Getter get, Settings& s) {
    if (const char* path = Lookup(get, "ZEL_SOUNDFONT")) s.soundFont = path;
}

const char* FromEnvironment(const char* name) { return std::getenv(name); }

std::mutex& SettingsMutex() {
    // Function-local statics here and in the next two functions are built on first use, so a call
    // from another file's static initializer does not depend on link order.
    static std::mutex mutex;
    return mutex;
}

Settings& CurrentSettings() {
    static Settings settings;
    return settings;
}

bool& SettingsParsed() {
    static bool parsed = false;
    return parsed;
}

// The caller holds SettingsMutex. The settings are stored and marked as parsed first, and the
// clock and the noise filter are then set from the stored copy. Nothing called from here may call
// GetSettings, since std::mutex cannot be locked again by the thread that holds it.
void Install(Settings parsed) {
    CurrentSettings() = std::move(parsed);
    SettingsParsed() = true;
    core::UseClock(CurrentSettings().realClock, CurrentSettings().clockStepMs);
    core::QuietLibraryNoise(CurrentSettings().debug);
}

}  // namespace

// Works only through `get` and the result, touching no shared state, so a test can pass its own
// lookup function. ParseVideo has to come before ParseClock and ParseAudio, whose defaults depend
// on the backend. The messages in s.errors follow the order of these calls.
Settings ParseSettings(const char* (*get)(const char* name)) {
    Settings s;
    ParseVideo(get, s);
    ParseScreen(get, s);
    ParseClock(get, s);
    ParseSeed(get, s);
    ParseFrames(get, s);
    ParseAudio(get, s);
    ParseInput(get, s);
    ParseDump(get, s);
    ParseVsync(get, s);
    ParseFiles(get, s);
    ParseDebug(get, s);
    ParseWindow(get, s);
    ParseScale(get, s);
    ParseFps(get, s);
    ParseSoundFont(get, s);
    return s;
}

const Settings& GetSettings() {
    std::lock_guard<std::mutex> lock(SettingsMutex());
    // The first caller reads the environment while holding the lock, so threads that arrive
    // together wait for that result instead of parsing again. Later changes to the environment
    // show only after ReloadSettings.
    if (!SettingsParsed()) Install(ParseSettings(FromEnvironment));
    return CurrentSettings();
}

// A reload is a fresh start for everything the settings feed: the backend is
// released (and chosen again on next use), the clocks and frame counters
// restart, and the registry is read again from its file.
void ReloadSettings() {
    // Runs before the settings lock is taken, while the old settings are still installed.
    Shutdown();
    {
        std::lock_guard<std::mutex> lock(SettingsMutex());
        Install(ParseSettings(FromEnvironment));
    }
    core::ResetViewFrames();
    // Must stay outside the block above. TreeLocked takes the settings mutex while holding the
    // registry's, so taking the registry's mutex under the settings lock could deadlock with a
    // thread that is loading the registry. Coming after Install, it also makes the next load use
    // the new registryFile.
    core::ForgetRegistry();
}

}  // namespace platform
