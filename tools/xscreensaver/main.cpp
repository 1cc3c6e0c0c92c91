// zel-xscreensaver: the XScreenSaver hack. It plays a document, or one
// picked from a folder, in the window the daemon gives it (or one of its
// own), and never changes the display mode or grabs the keyboard or pointer.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "Cycle.h"
#include "DocumentPick.h"
#include "HackOptions.h"
#include "ShowRun.h"
#include "VirtualRoot.h"

namespace {

constexpr const char* kProgram = "zel-xscreensaver";

int Fail(const std::string& problem) {
    std::fprintf(stderr, "%s: %s\n", kProgram, problem.c_str());
    return 1;
}

std::string g_documentPath;

std::string PickOrSay() {
    static std::mt19937 generator{std::random_device{}()};
    std::string problem;
    std::string document = hack::PickDocument(g_documentPath, generator, &problem);
    if (document.empty()) Fail(problem);
    return document;
}

std::string Hex(unsigned long id) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

// The options every run of a cycle gets: the same window, the same flags.
std::vector<std::string> RunArguments(const hack::Options& o, const std::optional<unsigned long>& window) {
    std::vector<std::string> args;
    if (window) args = {"-window-id", Hex(*window)};
    else args = {"-window"};
    if (o.fps) args.push_back("-fps");
    if (o.mute) args.push_back("-mute");
    return args;
}

void SetUpEnvironment(const hack::Options& o, const std::optional<unsigned long>& window) {
    zel::SetVariable("ZEL_VIDEO", "sdl");
    zel::SetVariable("ZEL_WINDOW", window ? nullptr : "800x600");
    zel::SetVariable("ZEL_WINDOW_ID", window ? Hex(*window).c_str() : nullptr);
    zel::SetVariable("ZEL_FPS", o.fps ? "1" : "0");
    if (o.mute) zel::SetVariable("ZEL_AUDIO", "none");
}

}  // namespace

int main(int argc, char** argv) {
    hack::Options options;
    const std::string problem = hack::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options);
    if (!problem.empty()) return Fail(problem);
    const std::optional<unsigned long> window =
        hack::ChooseWindow(options, std::getenv("XSCREENSAVER_WINDOW"), &hack::FindVirtualRoot);
    if (window && *window == 0) return Fail("cannot open the X display to find its root window");
    if (!window && options.window != hack::WindowChoice::OwnWindow && options.window != hack::WindowChoice::Unset)
        return Fail("XSCREENSAVER_WINDOW is not a window id");
    g_documentPath = options.document.empty() ? ZEL_EXAMPLES_DIR : options.document;
    if (options.cycleSeconds > 0)
        return hack::RunCycle(argv[0], RunArguments(options, window), options.cycleSeconds, &PickOrSay);
    const std::string document = PickOrSay();
    if (document.empty()) return 1;
    SetUpEnvironment(options, window);
    zel::EndShowOnSignals();
    return zel::PlayDocument(document, kProgram);
}
