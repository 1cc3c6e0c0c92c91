/*
 * Renders a show to numbered image files, and to a sound file if asked, by running the player
 * within this process. Parse checks the arguments, RenderEnvironment puts them into ZEL_ variables
 * and reloads the platform settings, and WinMain then plays the document while RenderProgress
 * watches as the observer. The settings must be in place before the player is created, and the old
 * ones return when Render ends. The result is 0 after a show, 1 when the document did not load and
 * 2 for wrong arguments or settings.
 */
#include "RenderCommand.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "GetDXVersion.h"
#include "ZELPlayerApp.h"
#include "ZELPlayerObserver.h"
#include "ZELPlayerStrings.h"
#include "ZELScreenSaverPlayerView.h"
#include "platform/Platform.h"

namespace zel {

namespace {

constexpr int kUsageExit = 2;
constexpr int kLoadExit = 1;

const char kUsage[] =
    "usage: zel render DOC --out DIR [--frames N] [--step MS] [--seed S] [--every K]\n"
    "                  [--screen WxHxBPP] [--modes LIST] [--wav OUT.wav]\n"
    "\n"
    "Plays DOC as the player does, on the headless display with a clock that\n"
    "moves MS milliseconds a frame (40) and the random generator seeded with S\n"
    "(1), for N frames (100), and writes every K-th frame (1) to\n"
    "DIR/frame-NNNNNN.png. The screen (1024x768x32) and its modes are those of\n"
    "ZEL_SCREEN and ZEL_MODES. With --wav, the show's sound is heard on the\n"
    "headless output in step with the frames and written to OUT.wav (16-bit\n"
    "PCM at the document's sound format); without it there is no sound.\n";

int Usage(const std::string& problem) {
    // The problem is empty when the caller has already printed what is wrong, as Render does for
    // faulty settings.
    if (!problem.empty()) std::cerr << "zel render: " << problem << "\n";
    std::cerr << kUsage;
    return kUsageExit;
}

// Numbers stay as text because they are handed on in environment variables. Only the frame count
// is converted, for the progress report.
struct Options {
    std::string document;
    std::string out;
    std::string frames = "100";
    std::string step = "40";
    std::string seed = "1";
    std::string every = "1";
    // Unset is not the same as empty here. Without a screen or modes the caller's own variables
    // stay in force, while without a WAV file its variable is removed.
    std::optional<std::string> screen;
    std::optional<std::string> modes;
    std::optional<std::string> wav;
};

bool IsCount(const std::string& text, unsigned long long max) {
    // At most ten digits, so that stoull cannot overflow. A sign or a space fails the digit test.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    unsigned long long value = std::stoull(text);
    return value >= 1 && value <= max;
}

// Empty when the arguments are good, else what is wrong with them.
std::string Parse(const std::vector<std::string_view>& args, Options& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string arg(args[i]);
        // Takes the next argument and moves i on to it, so that the loop does not read the value
        // as an option. When no argument follows it returns false and leaves i alone.
        auto value = [&](std::string& into) -> bool {
            if (i + 1 >= args.size()) return false;
            into = std::string(args[++i]);
            return true;
        };
        std::string text;
        if (arg == "--out") {
            if (!value(options.out)) return "--out needs a folder";
        } else if (arg == "--frames" || arg == "--step" || arg == "--seed" || arg == "--every") {
            if (!value(text)) return arg + " needs a number";
            const bool seed = arg == "--seed";
            // Only the seed may be 0, and it may go up to 4294967295. The others run from 1 to
            // 2147483647, so "--every 0" is refused.
            if (!(seed ? (text == "0" || IsCount(text, 0xFFFFFFFFull)) : IsCount(text, 0x7FFFFFFFull)))
                return arg + " " + text + " is not a number from " + (seed ? "0" : "1") + " up";
            (arg == "--frames" ? options.frames : arg == "--step" ? options.step : arg == "--seed" ? options.seed
                                                                                                   : options.every) =
                text;
        } else if (arg == "--screen") {
            // The form of the text is not checked here. Render prints the errors found in the
            // platform settings after they are reloaded.
            if (!value(text)) return "--screen needs WxHxBPP";
            options.screen = text;
        } else if (arg == "--wav") {
            if (!value(text)) return "--wav needs a file";
            options.wav = text;
        } else if (arg == "--modes") {
            if (!value(text)) return "--modes needs a list";
            options.modes = text;
        } else if (!arg.empty() && arg[0] == '-') {
            return "unknown option " + arg;
        } else if (options.document.empty()) {
            options.document = arg;
        } else {
            return "more than one document";
        }
    }
    if (options.document.empty()) return "no document";
    if (options.out.empty()) return "no --out folder";
    return "";
}

// Sets the player's settings for the render and puts the old ones back.
class RenderEnvironment {
public:
    explicit RenderEnvironment(const Options& o) {
        Set("ZEL_VIDEO", "headless");
        // The headless output is used only when the sound is to be kept. Without --wav the show
        // runs with no sound.
        Set("ZEL_AUDIO", o.wav ? "headless" : "none");
        Set("ZEL_WAV", o.wav);
        // For example, "--step 40" becomes "step:40", a clock that moves 40 ms a frame whatever
        // time the drawing takes.
        Set("ZEL_CLOCK", "step:" + o.step);
        Set("ZEL_SEED", o.seed);
        Set("ZEL_FRAMES", o.frames);
        Set("ZEL_DUMP", o.out);
        Set("ZEL_DUMP_EVERY", o.every);
        // Removed so that a value left in the caller's environment does not affect the render.
        Set("ZEL_INPUT", std::nullopt);
        if (o.screen) Set("ZEL_SCREEN", *o.screen);
        if (o.modes) Set("ZEL_MODES", *o.modes);
        // Called once, after the last variable has been set, so that the settings are read from
        // the complete set.
        platform::ReloadSettings();
    }
    ~RenderEnvironment() {
        // Undone in reverse order, so that if a name were ever set twice, its oldest value would
        // be the one left in the end.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) Restore(it->first, it->second);
        platform::ReloadSettings();
    }
    // A copy would put the old values back a second time when it is destroyed, perhaps in the
    // middle of a render.
    RenderEnvironment(const RenderEnvironment&) = delete;
    RenderEnvironment& operator=(const RenderEnvironment&) = delete;

private:
    void Set(const char* name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name);
        // The old value is copied into a string before the variable changes, because the pointer
        // from getenv may no longer be valid after setenv or unsetenv. A variable that did not
        // exist is saved as nullopt and removed again at the end.
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        Restore(name, value);
    }
    static void Restore(const std::string& name, const std::optional<std::string>& value) {
        // Also used by Set to write the new value. The 1 makes setenv replace a value that is
        // already there.
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// Counts the frames and reports progress about once a second of work.
class RenderProgress : public ZELPlayerObserver {
public:
    explicit RenderProgress(long frames) : m_total(frames) {}
    void DocumentLoaded(bool loaded, const std::string& failure) override {
        m_loaded = loaded;
        m_reason = failure;
    }
    void FrameDone(ZELScreenSaverPlayerView& view) override {
        ++m_frames;
        m_showTime = view.GetShowTime();
        m_sprites = view.GetSpriteCount();
        const auto now = Clock::now();
        // Tested only when a frame is done, so a frame that takes five seconds is followed by one
        // report and not five.
        if (now - m_lastReport >= std::chrono::seconds(1)) {
            m_lastReport = now;
            std::printf("zel render: frame %ld of %ld, show time %lu ms\n", m_frames, m_total,
                        static_cast<unsigned long>(m_showTime));
            // Flushed because stdout is usually buffered when it goes to a pipe or a file, and the
            // progress would otherwise show up late.
            std::fflush(stdout);
        }
    }
    void Summary() const {
        // Counts from the creation of this object, so the average includes starting the player and
        // loading the document. 100 frames in 2500 ms give 25.00 ms per frame.
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - m_start).count();
        std::printf("zel render: %ld frames, show time %lu ms, %d sprites alive, %.2f ms per frame\n", m_frames,
                    static_cast<unsigned long>(m_showTime), int(m_sprites), m_frames > 0 ? ms / double(m_frames) : 0.0);
    }
    bool Loaded() const { return m_loaded; }
    const std::string& Reason() const { return m_reason; }

private:
    using Clock = std::chrono::steady_clock;
    long m_total;
    long m_frames = 0;
    DWORD m_showTime = 0;
    int32_t m_sprites = 0;
    // Stays false if the player ends before it reports on the document, which Render then treats
    // as a failure.
    bool m_loaded = false;
    std::string m_reason;
    Clock::time_point m_start = Clock::now();
    Clock::time_point m_lastReport = Clock::now();
};

}  // namespace

int Render(const std::vector<std::string_view>& args) {
    Options options;
    const std::string problem = Parse(args, options);
    if (!problem.empty()) return Usage(problem);
    // Must be a named object: it has to last until Render returns, past the end of the player. A
    // temporary would put the old settings back at once.
    const RenderEnvironment environment(options);
    for (const std::string& error : platform::GetSettings().errors) std::cerr << "zel render: " << error << "\n";
    // Each error is already on stderr, so only the usage text is added.
    if (!platform::GetSettings().errors.empty()) return Usage("");

    // Parse has limited the text to 1 to 2147483647, which fits a long.
    RenderProgress progress(std::stol(options.frames));
    ZELInstallStringTable();
    {
        // The block makes sure the app is destroyed before platform::Shutdown is called.
        ZELPlayerApp app;
        // Attached before Initialise, so that the observer is in place from the start. It is
        // detached again before the app is destroyed.
        app.SetObserver(&progress);
        if (app.Initialise(GetDXVersion)) {
            // A copy, since WinMain takes a pointer to writable text. The name in options stays
            // intact for the message below.
            std::string path = options.document;
            WinMain(GetModuleHandle(nullptr), nullptr, path.data(), SW_SHOW);
        }
        app.SetObserver(nullptr);
    }
    platform::Shutdown();
    // WinMain's own result is not used. What the observer was told about loading decides between
    // failure and success.
    if (!progress.Loaded()) {
        // The player names the path in its reason; it gives none when it
        // refused to start before it tried the document.
        if (progress.Reason().empty()) std::cerr << "zel render: " << options.document << ": the player did not start\n";
        else std::cerr << "zel render: " << progress.Reason() << "\n";
        return kLoadExit;
    }
    progress.Summary();
    return 0;
}

}  // namespace zel
